#include "storage/resources/YResourceWriteTask.h"

#include <limits>
#include <utility>

#include "foundation/streams/StreamHelpers.h"
#include "foundation/threads/YLocker.h"
#include "storage/resources/ResourcePacking.h"

YResourceWriteTask::YResourceWriteTask(YXMLItem& item, std::unique_ptr<YStream> source, std::int32_t flags,
                                       YStream& output, YCriticalSection& lock, std::int64_t basePosition)
    : item(item), source(std::move(source)), flags(flags), output(output), lock(lock), basePosition(basePosition) {}

void YResourceWriteTask::Execute(YWorkerPool&, YWorkerThread&) {
  const std::int64_t size = CopyPacked(*source, packed, (flags & kResourceEntriesCompressed) != 0, flags);
  source.reset();
  {
    YLocker locked(&lock);
    const std::int64_t start = output.GetPosition();
    packed.Seek(0, 0);
    CopyStream(packed, output, std::numeric_limits<std::int64_t>::max());
    SetEntryPlace(item, start - basePosition, size);
  }
  packed.FreeBuffer();
}
