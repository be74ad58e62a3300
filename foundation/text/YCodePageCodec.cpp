/*
 * Converts between single-byte code pages and UTF-16 text, with one codec for each entry of
 * kCodePages. Decoding maps each byte through UnitOf; encoding needs the opposite direction, a
 * reverse map that is built at first use and can be released again. mapLock guards that map and
 * its built flag.
 */
#include "foundation/text/YCodePageCodec.h"

#include <utility>

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/AppendGenerated.h"
#include "foundation/threads/YLocker.h"

namespace {

template <std::size_t... Index>
const YCodePageCodec* CodePageCodecs(std::index_sequence<Index...>) {
  // Built at the first call in the order of kCodePages, so an index means the same in both arrays.
  static const YCodePageCodec codecs[] = {YCodePageCodec(kCodePages[Index])...};
  return codecs;
}

}  // namespace

const YCodePageCodec& YCodePageCodec::Get(std::int32_t index) {
  // The index must lie from 0 to kCodePageCount - 1.
  return CodePageCodecs(std::make_index_sequence<kCodePageCount>())[index];
}

YCodePageCodec::YCodePageCodec(const CodePageData& record) : record(record) {}

YCodePageCodec::~YCodePageCodec() = default;

// The caller must hold mapLock for as long as it uses the returned map, because ReleaseReverseMap
// can empty it.
const YCodePageCodec::ReverseMap& YCodePageCodec::BuiltReverseMap() const {
  if (!reverseMapBuilt) {
    reverseMap.Clear(false, true);
    for (std::int32_t index = 0; index < 128; ++index) {
      // Table entry 0 belongs to byte 0x80 and entry 127 to 0xFF. ASCII is left out because ByteOf
      // answers it without the map.
      reverseMap.Insert(record.table[index], static_cast<std::uint8_t>(0x80 + index));
    }
    reverseMapBuilt = true;
  }
  return reverseMap;
}

std::int32_t YCodePageCodec::ByteOf(const ReverseMap& map, char16_t unit) {
  if (unit < 0x80) return unit;
  const std::uint8_t* byte = map.Find(unit);
  return byte != nullptr ? *byte : -1;
}

std::int32_t YCodePageCodec::FindByte(char16_t unit) const {
  if (unit < 0x80) return unit;
  YLocker locker(&mapLock);
  return ByteOf(BuiltReverseMap(), unit);
}

void YCodePageCodec::ReleaseReverseMap() const {
  YLocker locker(&mapLock);
  reverseMap.Clear(false, true);
  reverseMapBuilt = false;
}

bool YCodePageCodec::HasReverseMap() const {
  YLocker locker(&mapLock);
  return reverseMapBuilt;
}

YString YCodePageCodec::Decode(const YBuffer& bytes) const {
  const std::uint8_t* data = bytes.GetData();
  const std::int64_t size = bytes.GetSize();
  std::int64_t length = 0;
  // A zero byte ends the text.
  while (length < size && data[length] != 0) ++length;
  YString text;
  if (length == 0) return text;
  AppendGenerated(text, length, [this, data](std::int32_t i) { return UnitOf(data[i]); });
  return text;
}

YBuffer YCodePageCodec::Encode(const YString& text, bool terminate) const {
  const std::int32_t length = text.GetLength();
  YBuffer bytes;
  // Room for one byte per unit plus the terminator; the size is cut at the end to what was
  // written.
  bytes.SetSize(static_cast<std::int64_t>(length) + 1);
  std::uint8_t* out = bytes.GetData();
  std::int64_t written = 0;
  YLocker locker(&mapLock);
  const ReverseMap& map = BuiltReverseMap();
  for (std::int32_t i = 0; i < length; ++i) {
    // ByteOf rather than FindByte, which would take mapLock again while it is held here.
    const std::int32_t byte = ByteOf(map, text[i]);
    if (byte >= 0) out[written++] = static_cast<std::uint8_t>(byte);
  }
  if (terminate) out[written++] = 0;
  bytes.SetSize(written);
  return bytes;
}

bool YCodePageCodec::ReadLine(YTextReader& reader, YString& line) const {
  return GatherLine(reader, line, [this](YTextReader& source, char16_t* units) {
    units[0] = UnitOf(source.NextByte());
    return 1;
  });
}

void YCodePageCodec::Write(YWriteBuffer& out, const YString& text) const {
  // Units one by one: the buffer may empty itself into its target, which must not run under the
  // map's lock.
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    const std::int32_t byte = FindByte(text[i]);
    // A unit the code page lacks gives -1 and is left out; no terminator is written.
    if (byte >= 0) out.PutByte(static_cast<std::uint8_t>(byte));
  }
}
