#pragma once

#include <cstdint>
#include "foundation/containers/YHashTable.h"
#include "foundation/text/CodePageTables.h"
#include "foundation/text/YTextCodec.h"
#include "foundation/threads/YCriticalSection.h"

// A single-byte code page: bytes below 0x80 are ASCII, the others go through the page's table.
// Encoding looks units up in a reverse map built on the first encoding through the page; units the
// page cannot show are left out. ReleaseReverseMap frees the map; the next encoding builds it again.
class YCodePageCodec final : public YTextCodec {
 public:
  // The codecs of the 28 code pages, in the order of their records.
  static const YCodePageCodec& Get(std::int32_t index);

  explicit YCodePageCodec(const CodePageData& record);
  ~YCodePageCodec();

  const CodePageData& GetRecord() const { return record; }
  YString GetName() const override { return YString::Literal(record.names[0]); }
  YString Decode(const YBuffer& bytes) const override;
  YBuffer Encode(const YString& text, bool terminate) const override;
  bool ReadLine(YTextReader& reader, YString& line) const override;
  void Write(YWriteBuffer& out, const YString& text) const override;

  // The byte of a unit, or -1 when the page has none.
  std::int32_t FindByte(char16_t unit) const;
  void ReleaseReverseMap() const;
  bool HasReverseMap() const;

 private:
  using ReverseMap = YHashTable<char16_t, std::uint8_t>;

  char16_t UnitOf(std::uint8_t byte) const { return byte < 0x80 ? byte : record.table[byte - 0x80]; }
  // The caller holds mapLock for as long as it uses the map.
  const ReverseMap& BuiltReverseMap() const;
  static std::int32_t ByteOf(const ReverseMap& map, char16_t unit);

  const CodePageData& record;
  // Unit to byte for 0x80..0xFF, 32 buckets by the unit's low bits; units listed for several bytes
  // (U+FFFD for every unassigned one) have several entries. Codecs are shared by every thread, so
  // the map is built, used and freed under the lock.
  mutable YCriticalSection mapLock;
  mutable ReverseMap reverseMap;
  mutable bool reverseMapBuilt = false;
};
