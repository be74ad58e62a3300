#include "foundation/text/YCodePageCodec.h"

#include <new>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "foundation/streams/YWriteBuffer.h"

// Unit to byte, in 32 buckets by the unit's low bits, each sorted by unit.
class YCodePageCodec::ReverseMap {
 public:
  struct Entry {
    std::uint16_t unit;
    std::uint8_t byte;
  };

  explicit ReverseMap(const CodePageData& record) {
    for (std::int32_t index = 0; index < 128; ++index) {
      const std::uint16_t unit = record.table[index];
      auto& bucket = buckets[unit & 31];
      const auto at = std::upper_bound(bucket.begin(), bucket.end(), unit,
                                       [](std::uint16_t key, const Entry& entry) { return key < entry.unit; });
      bucket.insert(at, Entry{unit, static_cast<std::uint8_t>(0x80 + index)});
    }
  }

  std::int32_t Find(char16_t unit) const {
    const auto& bucket = buckets[unit & 31];
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), unit,
                                     [](const Entry& entry, char16_t key) { return entry.unit < key; });
    return at != bucket.end() && at->unit == unit ? at->byte : -1;
  }

 private:
  std::array<std::vector<Entry>, 32> buckets;
};

namespace {

template <std::size_t... Index>
const YCodePageCodec* CodePageCodecs(std::index_sequence<Index...>) {
  static const YCodePageCodec codecs[] = {YCodePageCodec(kCodePages[Index])...};
  return codecs;
}

}  // namespace

const YCodePageCodec& YCodePageCodec::Get(std::int32_t index) {
  return CodePageCodecs(std::make_index_sequence<kCodePageCount>())[index];
}

YCodePageCodec::YCodePageCodec(const CodePageData& record) : record(record) {}

YCodePageCodec::~YCodePageCodec() = default;

const YCodePageCodec::ReverseMap& YCodePageCodec::GetReverseMap() const {
  // Codecs are shared by every thread; the first encoding through a page builds its map once.
  std::call_once(reverseMapBuilt, [this] { reverseMap = std::make_unique<ReverseMap>(record); });
  return *reverseMap;
}

std::int32_t YCodePageCodec::FindByte(char16_t unit) const {
  if (unit < 0x80) return unit;
  return GetReverseMap().Find(unit);
}

YString YCodePageCodec::Decode(const YBuffer& bytes) const {
  const std::uint8_t* data = bytes.GetData();
  const std::int64_t size = bytes.GetSize();
  std::int64_t length = 0;
  // A zero byte ends the text.
  while (length < size && data[length] != 0) ++length;
  YString text;
  if (length == 0) return text;
  if (length > YString::kMaxLength) throw std::bad_alloc();
  text.Resize(static_cast<std::int32_t>(length));
  char16_t* units = text.GetWritableUnits();
  for (std::int64_t i = 0; i < length; ++i) units[i] = UnitOf(data[i]);
  text.SetLength(static_cast<std::int32_t>(length));
  return text;
}

YBuffer YCodePageCodec::Encode(const YString& text, bool terminate) const {
  const std::int32_t length = text.GetLength();
  YBuffer bytes;
  bytes.SetSize(static_cast<std::int64_t>(length) + 1);
  std::uint8_t* out = bytes.GetData();
  std::int64_t written = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    const std::int32_t byte = FindByte(text[i]);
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
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    const std::int32_t byte = FindByte(text[i]);
    if (byte >= 0) out.PutByte(static_cast<std::uint8_t>(byte));
  }
}
