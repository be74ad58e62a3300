// YBX values come from stored state chunks, presets and resource libraries: any bytes must read as
// values or raise a YException, never read outside the block. A value read back must write and
// read again to the same bytes (texts, which the UTF-8 codec may normalise, must at least read
// back), and its conversions and comparisons must never fail.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YWriteBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/values/YVariant.h"

namespace {

// Inflating a hostile buffer is bounded, so a small compressed block cannot take all memory.
constexpr std::int64_t kInflateLimit = 1 << 20;

std::string YBXOf(const YVariant& v) {
  YMemoryStream stream;
  {
    YWriteBuffer writer(stream);
    v.WriteYBXValue(writer);
  }
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

void CheckRoundTrip(const YVariant& v) {
  const std::string bytes = YBXOf(v);
  YBuffer block;
  block.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  YVariant back;
  if (back.ReadYBXValue(block, 0) != static_cast<std::int64_t>(bytes.size())) std::abort();
  if (v.GetType() != YVariant::String && YBXOf(back) != bytes) std::abort();
}

void Exercise(const YVariant& v, const YVariant& previous) {
  (void)v.AsBool();
  (void)v.AsInt16();
  (void)v.AsInt32();
  (void)v.AsInt64();
  (void)v.AsFloat();
  (void)v.AsDouble();
  (void)v.AsString();
  (void)v.IsEmpty();
  (void)v.Compare(previous);
  (void)previous.Compare(v);
  if (v.GetType() == YVariant::Buffer || v.GetType() == YVariant::String) {
    try {
      YMemoryStream sink;
      if (v.WriteBufferToStream(sink, true, true, kInflateLimit) > kInflateLimit) std::abort();
    } catch (const YException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YBuffer block;
  block.Attach(data, static_cast<std::int64_t>(size));
  YVariant previous;
  std::int64_t offset = 0;
  while (offset < static_cast<std::int64_t>(size)) {
    YVariant v;
    try {
      const std::int64_t next = v.ReadYBXValue(block, offset);
      if (next <= offset || next > static_cast<std::int64_t>(size)) std::abort();
      offset = next;
    } catch (const YException&) {
      // A bad value ends the block as it ends a tree; its neighbour starts one byte on.
      ++offset;
      continue;
    }
    CheckRoundTrip(v);
    Exercise(v, previous);
    previous = v;
  }
  return 0;
}
