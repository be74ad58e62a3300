#pragma once

#include <cstdint>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YTask.h"

class YXMLItem;

// One entry of a large resource library written on the worker pool: the source is compressed into
// the task's own memory stream without a lock, then appended to the shared output, and the item
// given its place, under the writer's lock. Entries so lie in the order their tasks reached the
// lock. A failure stays in the task's error text for the writer to report.
class YResourceWriteTask final : public YTask {
 public:
  YResourceWriteTask(YXMLItem& item, std::unique_ptr<YStream> source, std::int32_t flags, YStream& output,
                     YCriticalSection& lock, std::int64_t basePosition);

  void Execute(YWorkerPool& pool, YWorkerThread& worker) override;

  YXMLItem& GetItem() const { return item; }

 private:
  YXMLItem& item;
  std::unique_ptr<YStream> source;
  std::int32_t flags;
  YStream& output;
  YCriticalSection& lock;
  std::int64_t basePosition;
  YMemoryStream packed;
};
