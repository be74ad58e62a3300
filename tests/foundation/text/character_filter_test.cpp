/*
 * Runs texts through the four predefined filters and RemoveControlCharacters, which change a text
 * in place and keep the order of what remains. Filter first makes the text writable, so neither a
 * literal nor another holder of the same text is changed.
 */
#include "foundation/text/YCharacterFilter.h"

#include <gtest/gtest.h>

#include "foundation/text/YString.h"
#include "support/StringPrinting.h"

namespace {

TEST(CharacterFilter, FilterKeepsTheAcceptedUnitsInOrder) {
  // Each unit is judged alone, not the text as a number: "-12.5" loses its dot and becomes "-125",
  // and "--1..2,," passes whole. Letters and digits mean the ASCII ones, so é, the fullwidth A and
  // the Arabic digit are dropped.
  const struct {
    const char* name;
    const YCharacterFilter& filter;
    YString text;
    const char* kept;
  } rows[] = {
      {"letters and digits", YLetterDigitFilter, "My Plug-in 2", "MyPlugin2"},
      {"letters and digits", YLetterDigitFilter, Units(u"caf\u00E9 \uFF21\u0661"), "caf"},
      {"integer", YIntegerFilter, "-12.5", "-125"},
      {"number", YNumberFilter, "1,5e3", "1,53"},
      {"number", YNumberFilter, "--1..2,,", "--1..2,,"},
      {"any text", YAnyTextFilter, Units(u"a \u00E9\u0001"), "a \\u00E9\\u0001"},
      {"integer", YIntegerFilter, "", ""},
  };
  for (const auto& row : rows) {
    YString text = row.text;
    text.Filter(row.filter);
    EXPECT_EQ(Printable(text), row.kept) << row.name;
    EXPECT_FALSE(text.IsBorrowed()) << row.name;  // made writable even when nothing changes
  }
}

TEST(CharacterFilter, FilteringLeavesSharedAndBorrowedTextsUntouched) {
  static const char kConstant[] = "a-b";
  YString borrowed(kConstant);
  borrowed.Filter(YLetterDigitFilter);
  EXPECT_EQ(Printable(borrowed), "ab");
  EXPECT_STREQ(kConstant, "a-b");
  const YString original = YString::FromLatin1(std::string(80, '-').append("7").c_str());
  YString copy = original;
  // The minus sign is accepted here, so this pass keeps all 81 units; the next one removes the 80
  // dashes.
  copy.Filter(YIntegerFilter);
  copy.Filter(YLetterDigitFilter);
  EXPECT_EQ(Printable(copy), "7");
  EXPECT_EQ(original.GetLength(), 81);
}

TEST(CharacterFilter, KeyGroupCodes) {
  // The codes combine as bits: 3 contains the 2 of the integer filter, 6 is 4 plus 2, and 23
  // covers all of these.
  EXPECT_EQ(YAnyTextFilter.GetKeyGroups(), 23);
  EXPECT_EQ(YLetterDigitFilter.GetKeyGroups(), 3);
  EXPECT_EQ(YIntegerFilter.GetKeyGroups(), 2);
  EXPECT_EQ(YNumberFilter.GetKeyGroups(), 6);
  const char16_t digit = u'5';
  const char16_t letter = u'k';
  EXPECT_TRUE(YNumberFilter.Accept(&digit));
  EXPECT_FALSE(YNumberFilter.Accept(&letter));
}

TEST(CharacterFilter, RemoveControlCharactersKeepsTabLineFeedAndZero) {
  // The literal is split before "b" because a hexadecimal escape would otherwise take it as
  // another digit. Of the controls, only line feed and tab stay; 7F is not treated as one.
  YString text = Units(u"a\r\n\t\x1F" u"b\x01\x08\x0B\x7F");
  text.RemoveControlCharacters();
  EXPECT_EQ(Printable(text), "a\\u000A\\u0009b\\u007F");
  const char16_t withZero[] = {u'x', 0, u'\x02', u'y'};
  // The length is passed along, as a text ended by its zero would stop after "x".
  YString zero = YString::FromUnits(withZero, 4);
  zero.RemoveControlCharacters();
  EXPECT_EQ(Printable(zero), "x\\u0000y");
  YString empty;
  empty.RemoveControlCharacters();
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
