/*
 * Checks the table-driven single-byte codecs: their tables against digests, their names, selected
 * bytes, and a round trip through Decode and Encode for every page. Bytes below 80 stand for
 * themselves, and each page's table covers the upper 128. A page has the same index in kCodePages,
 * in YCodePageCodec::Get and in the lists of this test, so their order has to agree.
 */
#include "foundation/text/YCodePageCodec.h"

#include <gtest/gtest.h>

#include "foundation/streams/YWriteBuffer.h"
#include "support/Bytes.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

// Takes each unit as two bytes by shifting, low byte first, so the digest does not depend on the
// byte order of the machine.
std::uint32_t Fnv1a(const std::uint16_t* units, int count) {
  std::uint32_t hash = 0x811C9DC5;
  for (int i = 0; i < count; ++i) {
    for (std::uint8_t byte : {static_cast<std::uint8_t>(units[i]), static_cast<std::uint8_t>(units[i] >> 8)}) {
      // The product is meant to wrap modulo 2^32, which unsigned arithmetic guarantees. The
      // exclusive or comes before the multiplication; the other order is plain FNV-1 and gives
      // other digests.
      hash = (hash ^ byte) * 0x01000193;
    }
  }
  return hash;
}

TEST(CodePageCodec, TablesMatchTheStandardMappingsWithThePatchedEditions) {
  // FNV-1a of each page's 128 units (low byte first), from the standard tables and the three
  // patched editions (ISO-8859-7 of 1987, ISO-8859-8 with U+203E, roman8 without C1 controls).
  const std::uint32_t digests[kCodePageCount] = {
      0xB0C7C54E, 0x8A746E73, 0x6D3AF9F2, 0xA5B84FA3, 0x30E1538C, 0x3524756A, 0x8962CC54,
      0x7508C140, 0xB4078511, 0xC733E42C, 0xFBAF3E2B, 0x8355B7D2, 0x8DDB79D7, 0x52CB0E54,
      0x34CEDB1D, 0x168CDD60, 0x60296085, 0x3745CCB6, 0x870AAEEF, 0x9965355A, 0x60A4466C,
      0xF97A3974, 0xFBFA3C97, 0x2F110D68, 0x078F8B30, 0x538F6F70, 0x46726A45, 0x19D3CAFE};
  for (int index = 0; index < kCodePageCount; ++index) {
    const CodePageData& record = YCodePageCodec::Get(index).GetRecord();
    // The digests are in page order. A page added without one would be compared with 0.
    EXPECT_EQ(Fnv1a(record.table, 128), digests[index]) << record.names[0];
    // The codec refers to the static record itself and holds no copy of it.
    EXPECT_EQ(&record, &kCodePages[index]);
  }
}

TEST(CodePageCodec, NamesAndAliasesInTableOrder) {
  // The first name of a row is the one GetName returns, and the rest are aliases. ISO-8859-1 is an
  // alias of windows-1252 here and has no page of its own.
  const std::vector<std::vector<std::string>> names = {
      {"KOI8-R"},
      {"KOI8-U", "KOI8-RU"},
      {"ISO-8859-2", "latin2", "iso-ir-101"},
      {"ISO-8859-3", "latin3", "iso-ir-109"},
      {"ISO-8859-4", "latin4", "iso-ir-110"},
      {"ISO-8859-5", "cyrillic", "iso-ir-144"},
      {"ISO-8859-6", "ISO-8859-6-I", "ECMA-114", "ASMO-708", "arabic", "iso-ir-127"},
      {"ISO-8859-7", "ECMA-118", "greek", "iso-ir-126"},
      {"ISO-8859-8", "ISO 8859-8-I", "iso-ir-138", "hebrew"},
      {"ISO-8859-9", "iso-ir-148", "latin5"},
      {"ISO-8859-10", "iso-ir-157", "latin6", "ISO-8859-10:1992"},
      {"ISO-8859-13"},
      {"ISO-8859-14", "iso-ir-199", "latin8", "iso-celtic"},
      {"ISO-8859-16", "iso-ir-226", "latin10"},
      {"IBM850", "CP850"},
      {"IBM874", "CP874"},
      {"IBM866", "CP866"},
      {"windows-1250", "CP1250"},
      {"windows-1251", "CP1251"},
      {"windows-1252", "CP1252", "ISO-8859-1"},
      {"windows-1253", "CP1253"},
      {"windows-1254", "CP1254"},
      {"windows-1255", "CP1255"},
      {"windows-1256", "CP1256"},
      {"windows-1257", "CP1257"},
      {"windows-1258", "CP1258"},
      {"Apple Roman"},
      {"roman8", "hp-roman8"},
  };
  // This has to stop the test, because the loop below indexes names by page and would run past its
  // end.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kCodePageCount));
  for (int index = 0; index < kCodePageCount; ++index) {
    const YCodePageCodec& codec = YCodePageCodec::Get(index);
    std::vector<std::string> actual;
    for (const char* name : codec.GetRecord().names) {
      // Unused places after the last alias are null.
      if (name == nullptr) break;
      actual.emplace_back(name);
    }
    EXPECT_EQ(actual, names[index]);
    EXPECT_EQ(Printable(codec.GetName()), names[index][0]);
  }
}

// Compares first names only, in exact case, so an alias is not found. An unknown name throws, and
// a misspelt row fails instead of testing some other page.
const YCodePageCodec& Page(const char* name) {
  for (int index = 0; index < kCodePageCount; ++index) {
    if (std::string(kCodePages[index].names[0]) == name) return YCodePageCodec::Get(index);
  }
  throw std::invalid_argument(name);
}

TEST(CodePageCodec, SpotRows) {
  // An unassigned byte still decodes to one unit, U+FFFD, as 81 does in windows-1252. Byte 80 is
  // the control U+0080 in ISO-8859-2 but unassigned in roman8, whose table has no such controls.
  const struct {
    const char* page;
    std::uint8_t byte;
    char16_t unit;
  } rows[] = {
      {"windows-1252", 0x80, 0x20AC}, {"windows-1252", 0x81, 0xFFFD}, {"ISO-8859-2", 0x80, 0x0080},
      {"roman8", 0x80, 0xFFFD},       {"roman8", 0xA1, 0x00C0},       {"ISO-8859-8", 0xAF, 0x203E},
      {"ISO-8859-8", 0xFD, 0xFFFD},   {"ISO-8859-7", 0xA4, 0xFFFD},   {"ISO-8859-7", 0xA1, 0x2018},
      {"Apple Roman", 0xDB, 0x20AC},  {"KOI8-R", 0xC1, 0x0430},       {"IBM866", 0x80, 0x0410},
  };
  for (const auto& row : rows) {
    const YString text = Page(row.page).Decode(BufferOf(std::string(1, static_cast<char>(row.byte))));
    ASSERT_EQ(text.GetLength(), 1) << row.page;
    EXPECT_EQ(text[0], row.unit) << row.page << " byte " << int{row.byte};
  }
}

TEST(CodePageCodec, EveryAssignedByteEncodesBackToItself) {
  std::string all;
  // Starts at 1 because a zero byte would end the decoding at once.
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  for (int index = 0; index < kCodePageCount; ++index) {
    const YCodePageCodec& codec = YCodePageCodec::Get(index);
    std::string assigned;
    for (unsigned char byte : all) {
      // The table starts at byte 80, hence the subtraction. The loop variable is unsigned, as a
      // signed char would make the upper bytes negative, and they would pass the first test.
      if (byte < 0x80 || codec.GetRecord().table[byte - 0x80] != kUnassignedUnit) assigned += static_cast<char>(byte);
    }
    const YString text = codec.Decode(BufferOf(all));
    ASSERT_EQ(text.GetLength(), 255) << codec.GetRecord().names[0];
    // Only assigned bytes can make the trip, since the unassigned ones all decode to the same
    // unit. It also requires that no page gives one unit to two bytes, or the second would come
    // back as the first.
    std::string back = StringOf(codec.Encode(codec.Decode(BufferOf(assigned)), false));
    EXPECT_EQ(Hex(back), Hex(assigned)) << codec.GetRecord().names[0];
  }
}

TEST(CodePageCodec, UnitsThePageCannotShowAreLeftOut) {
  const YCodePageCodec& codec = Page("windows-1252");
  // The euro sign becomes 80, U+0100 is dropped with no substitute, and the final 00 is the
  // closing zero asked for by true.
  EXPECT_EQ(Hex(StringOf(codec.Encode(Units(u"a\u20AC\u0100b"), true))), "61 80 62 00");
  // The value -1 lies outside the byte range, so it cannot be mistaken for a found byte.
  EXPECT_EQ(codec.FindByte(0x0100), -1);
  EXPECT_EQ(codec.FindByte(u'Z'), 'Z');
  RecordingStream target;
  {
    YWriteBuffer out(target);
    codec.Write(out, Units(u"\u00E9\u0100\u2122"));
  }
  // Write leaves out U+0100 just as Encode does: é gives E9 and the trade mark sign 99.
  EXPECT_EQ(Hex(target.bytes), "E9 99");
  EXPECT_EQ(Printable(codec.Decode(BufferOf(std::string("a\0b", 3)))), "a");
}

}  // namespace
