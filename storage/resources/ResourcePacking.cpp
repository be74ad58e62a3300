#include "storage/resources/ResourcePacking.h"

#include <limits>

#include "foundation/streams/StreamHelpers.h"
#include "storage/streams/YBZIP2Stream.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kSetting = 100;
constexpr std::int64_t kEverything = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::int64_t CopyPacked(YStream& source, YStream& target, bool compress, std::int32_t flags) {
  if (!compress) return CopyStream(source, target, kEverything);
  if ((flags & kResourceBZIP2) != 0) {
    YBZIP2Stream bzip2;
    bzip2.Open(&target, true, kSetting);
    const std::int64_t copied = CopyStream(source, bzip2, kEverything);
    bzip2.Finish();
    bzip2.Close();
    return copied;
  }
  YZLIBStream zlib;
  zlib.Open(&target, true, kSetting);
  zlib.SetTransformEnabled((flags & kResourceTransform) != 0);
  const std::int64_t copied = CopyStream(source, zlib, kEverything);
  zlib.Finish();
  zlib.Close();
  return copied;
}

void SetEntryPlace(YXMLItem& item, std::int64_t start, std::int64_t size) {
  YVariant value;
  value.SetInt64(start);
  item.SetAttribute("filestart", value);
  value.SetInt64(size);
  item.SetAttribute("filesize", value);
}
