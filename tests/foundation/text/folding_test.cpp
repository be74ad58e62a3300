/*
 * Checks text comparison and search when accents, ASCII case or digit runs are folded, together
 * with the accent table. Rows mix 8-bit and UTF-16 texts, because both forms of a text must
 * compare alike. Where just the order matters, the result goes through Sign; other checks pin the
 * exact difference of the first differing units. FindNoCase folds less than CompareNoCase: it
 * leaves accents alone.
 */
#include "foundation/text/StringFolding.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/text/AccentTable.h"
#include "support/StringPrinting.h"

namespace {

// Larger than the length of every text here, so the ends of the texts stop the comparison and not
// the count.
constexpr std::int32_t kWhole = std::numeric_limits<std::int32_t>::max();

// Comparisons return unit differences such as -100, so this reduces them to -1, 0 or 1: for -100
// it computes 0 - 1.
int Sign(std::int32_t value) { return (value > 0) - (value < 0); }

TEST(AccentTable, HoldsTheDecomposableUnitsInOrder) {
  EXPECT_EQ(kAccentTable[0].unit, 0x00C0);
  EXPECT_EQ(kAccentTable[kAccentTableSize - 1].unit, 0xFB4E);
  int asciiBases = 0;
  for (int i = 0; i < kAccentTableSize; ++i) {
    if (i > 0) {
      // Strictly less, so a duplicated unit fails as well as a misplaced one.
      EXPECT_LT(kAccentTable[i - 1].unit, kAccentTable[i].unit) << i;
    }
    asciiBases += kAccentTable[i].base < 0x80;
  }
  // The total notices an ASCII-based entry that was lost or given another base, which the order
  // check alone would let through.
  EXPECT_EQ(asciiBases, 491);

  // Pairs of a unit and its expected base. U+01D5 carries two marks and must come down to plain U,
  // not stop at U+00DC.
  const std::pair<char16_t, char16_t> telling[] = {
      {0x00C0, 0x0041}, {0x00C5, 0x0041}, {0x00C7, 0x0043}, {0x00E9, 0x0065}, {0x00FF, 0x0079}, {0x01D5, 0x0055},
      {0x0419, 0x0418}, {0x1E9B, 0x017F}, {0x1F80, 0x03B1}, {0x2260, 0x003D}, {0x304C, 0x304B}, {0xFB4E, 0x05E4},
      // No canonical decomposition, or deliberately left out: unchanged.
      {0x00C6, 0x00C6}, {0x00E6, 0x00E6}, {0x00D8, 0x00D8}, {0x00DF, 0x00DF}, {0x0141, 0x0141}, {0xAC00, 0xAC00},
      {0x0344, 0x0344}, {0x1B06, 0x1B06}, {0x00BF, 0x00BF}, {0x20AC, 0x20AC},
  };
  for (const auto& [unit, base] : telling) EXPECT_EQ(CharRemoveAccent(unit), base) << std::hex << static_cast<int>(unit);
}

TEST(FoldingCompare, NoCaseFoldsAccentsAndAsciiCase) {
  struct Row {
    YString first;
    YString second;
    int sign;
  };
  // Folding goes to lower case: '[' is 0x5B, below 'a' (0x61) but above 'A' (0x41), so -1 would
  // turn into 1 with upper case. U+00DF is not expanded to "ss"; it compares as one unit, 0xDF
  // against 0x73.
  const Row rows[] = {
      {Units(u"\u00C9"), Units(u"\u00E9"), 0}, {Units(u"\u00E9"), "e", 0},     {"E", Units(u"\u00E9"), 0},
      {Units(u"\u00C6"), Units(u"\u00E6"), -1}, {Units(u"\u00DF"), "ss", 1},   {"\xE9", "e", 0},
      {"\xE9", Units(u"\u00E9"), 0},           {"abc", "ABCD", -1},            {"", "", 0},
      {"Band", "bAND", 0},                     {"[", "a", -1},  // '[' sits between the cases
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Sign(row.first.CompareNoCase(row.second)), row.sign) << Printable(row.first) << " vs " << Printable(row.second);
    // Swapping the operands must flip the sign, which an ordering needs for sorting.
    EXPECT_EQ(Sign(row.second.CompareNoCase(row.first)), -row.sign);
  }
  // The shorter text ends first, so its terminator meets the lowered 'D': 0 - 100 = -100.
  EXPECT_EQ(YString("abc").CompareNoCase("ABCD"), -100);
  EXPECT_EQ(CompareNoCase("abc", "ABCD", 3), 0);
  EXPECT_EQ(CompareNoCase("abc", u"ABCD", 0), 0);
  // A negative count compares nothing, just as 0 does.
  EXPECT_EQ(CompareNoCase(u"x", "y", -5), 0);
  EXPECT_EQ(CompareNoCase(u"\u00C4", u"a", kWhole), 0);
}

TEST(FoldingCompare, NoAccentKeepsCase) {
  EXPECT_EQ(CompareStringsNoAccent(Units(u"Caf\u00E9"), "Cafe"), 0);
  EXPECT_NE(CompareStringsNoAccent(Units(u"Caf\u00E9"), "cafe"), 0);
  EXPECT_EQ(CompareNoAccent("\xC0", u"A", kWhole), 0);
}

TEST(FoldingCompare, CompareNoCaseAtComparesWindows) {
  const YString text("xxBandyy");
  EXPECT_EQ(text.CompareNoCaseAt(2, YString("BAND"), 0, 4), 0);
  // The fifth unit is 'y' on one side and the end of "BAND" on the other, so the window one longer
  // differs.
  EXPECT_NE(text.CompareNoCaseAt(2, YString("BAND"), 0, 5), 0);
  EXPECT_EQ(text.CompareNoCaseAt(0, YString("zz"), 0, 0), 0);
  EXPECT_EQ(YString("Sine").CompareNoCaseAt(0, YString("SINE"), 0, kWhole), 0);
}

TEST(FoldingCompare, CompareAtFoldsAccentsButKeepsCase) {
  struct Row {
    YString text;
    std::int32_t start;
    YString other;
    std::int32_t otherStart;
    std::int32_t count;
    std::int32_t expected;  // the exact difference of the first differing units
  };
  // A count of 0 or below gives 0 whatever the texts hold, and a negative start acts as 0. "Band"
  // against "Bandwidth" ends on the terminator minus 'w', which is -119.
  const Row rows[] = {
      {"Gain", 0, "gain", 0, kWhole, 'G' - 'g'},
      {"gain", 0, "Gain", 0, kWhole, 'g' - 'G'},
      {Units(u"Caf\u00E9"), 0, "Cafe", 0, kWhole, 0},
      {"\xC9t\xE9", 0, "Ete", 0, kWhole, 0},  // 8-bit bytes fold as the units they stand for
      {"\xC9t\xE9", 0, "ete", 0, kWhole, 'E' - 'e'},
      {"xxBandyy", 2, "Band", 0, 4, 0},
      {"xxBandyy", 2, "Band", 0, 5, 'y'},  // past the other's end its terminator counts
      {"Band", 0, "Bandwidth", 0, kWhole, -'w'},
      {"xxBand", 2, "--band", 2, 0, 0},
      {"xxBand", 2, "--band", 2, -3, 0},
      {"Band", 9, "", 0, kWhole, 0},  // a start past the end compares the empty end
      {"Band", -4, "Band", 0, kWhole, 0},
      {Units(u"\u00C4x"), 0, Units(u"A\u00FF"), 0, kWhole, 'x' - 'y'},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.text.CompareAt(row.start, row.other, row.otherStart, row.count), row.expected)
        << Printable(row.text) << " @" << row.start << " / " << Printable(row.other) << " @" << row.otherStart;
  }
}

TEST(FoldingCompare, NaturalOrder) {
  struct Row {
    const char* first;
    const char* second;
    int sign;
  };
  // Digit runs compare by value, so 9 comes before 10 although '9' is above '1', and "2" equals
  // "02". A blank between a number and the text after it is ignored, but a trailing blank after a
  // letter still counts.
  const Row rows[] = {
      {"Track 9", "Track 10", -1}, {"2", "02", 0},          {"10 dB", "10dB", 0}, {"a", "a ", -1},
      {"", "a", -1},               {"file10", "file9", -1}, {"9", "10", -1},      {"Preset 2b", "Preset 2a", 1},
      {"-3", "2", -1},             {"A 1", "a 1", 0},       {"x 5 y", "x 5 z", -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Sign(CompareStringsNatural(YString::Literal(row.first), YString::Literal(row.second))), row.sign)
        << row.first << " vs " << row.second;
    EXPECT_EQ(Sign(CompareStringsNatural(YString::FromLatin1(row.first), YString::Literal(row.second))), row.sign)
        << "wide " << row.first;
  }
  // The end of "a" meets the blank: 0 - 32.
  EXPECT_EQ(CompareNatural("a", "a ", kWhole), -32);
}

TEST(FoldingSearch, FindNoCaseFoldsAsciiOnly) {
  const YString hay("xxAB");
  EXPECT_EQ(hay.FindNoCase("ab", 0), 2);
  EXPECT_EQ(hay.FindNoCase("ab", 3), -1);
  EXPECT_EQ(hay.FindNoCase("ab", 5), -1);
  EXPECT_EQ(hay.FindNoCase("ab", -7), 2);
  // An empty search text is reported as not found, even at start 0.
  EXPECT_EQ(hay.FindNoCase("", 0), -1);
  EXPECT_EQ(YString("E").FindNoCase(Units(u"\u00E9"), 0), -1);
  // Reverse search takes the start as the last position to try: 10 falls back to the end and finds
  // index 2, while 1 passes over 'X' and finds 0.
  EXPECT_EQ(YString("aXa").FindNoCaseReverse("a", 10), 2);
  EXPECT_EQ(YString("aXa").FindNoCaseReverse("A", 1), 0);
  EXPECT_EQ(YString("aXa").FindNoCaseReverse("a", -1), -1);
  EXPECT_EQ(Units(u"\u00E9t\u00E9").FindNoCase("T", 0), 1);
}

TEST(FoldingSearch, FindItemIndex) {
  const char* const names[] = {"Saw", "Sine", "\xC9t\xE9"};
  EXPECT_EQ(FindItemIndex(names, 3, "SINE"), 1);
  EXPECT_EQ(FindItemIndex(names, 3, "Square"), -1);
  // Unlike FindNoCase, this lookup folds accents too, so plain "ete" finds the accented name.
  EXPECT_EQ(FindItemIndex(names, 3, "ete"), 2);
  EXPECT_EQ(FindItemIndex(names, 0, "Saw"), -1);
}

}  // namespace
