#include "foundation/text/YHashedName.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/StringPrinting.h"

namespace {

TEST(HashedName, OneAtATimeHashWithAsciiLettersLowered) {
  // {text, hash}
  const std::pair<YString, std::uint32_t> rows[] = {
      {YString(""), 0},
      {YString("abc"), 0xED131F5Bu},
      {YString("ABC"), 0xED131F5Bu},
      {Units(u"aBc"), 0xED131F5Bu},
      {YString::FromLatin1("abc"), 0xED131F5Bu},
  };
  for (const auto& [text, hash] : rows) EXPECT_EQ(YHashedName::HashOf(text), hash) << Printable(text);
  // 8-bit text counts by its unsigned bytes, the same units its UTF-16 copy holds.
  EXPECT_EQ(YHashedName::HashOf(YString("\xE9t\xE9")), YHashedName::HashOf(Units(u"\u00E9t\u00E9")));
  EXPECT_EQ(YHashedName::HashOf(YString("\xFF")), YHashedName::HashOf(Units(u"\u00FF")));
  // Only 'A' to 'Z' fold.
  EXPECT_NE(YHashedName::HashOf(YString("\xC4")), YHashedName::HashOf(YString("\xE4")));
  EXPECT_NE(YHashedName::HashOf(YString("[")), YHashedName::HashOf(YString("{")));
}

// A literal key is hashed while compiling, to the hash a text borrowing the same bytes gets.
TEST(HashedName, ALiteralHashesAsTheSameTextAtRunTime) {
  struct Row {
    YHashedName name;
    const char* text;
  };
  const Row rows[] = {
      {"", ""},         {"abc", "abc"}, {"ABC", "ABC"}, {"\xE9t\xE9", "\xE9t\xE9"},
      {"\xFF", "\xFF"}, {"Harmonics.Depth", "Harmonics.Depth"},
  };
  for (const auto& [name, text] : rows) {
    EXPECT_EQ(name.GetHash(), YHashedName::FromCString(text).GetHash()) << text;
    EXPECT_TRUE(name.GetText().IsBorrowed()) << text;
    EXPECT_EQ(Printable(name.GetText()), Printable(YString::Literal(text)));
  }
}

TEST(HashedName, ComparesHashFirstThenTheFoldedText) {
  YHashedName gain;
  gain.Assign(YString("Gain"));
  YHashedName upper;
  upper.AssignShort(YShortString("GAIN"));
  EXPECT_EQ(gain.Compare(upper), 0);
  EXPECT_EQ(gain.GetHash(), upper.GetHash());

  const YHashedName a = YHashedName::FromCString("\xC4");
  const YHashedName b = YHashedName::FromCString("\xE4");
  EXPECT_TRUE(a.GetText().IsBorrowed());
  const std::int32_t difference = static_cast<std::int32_t>(a.GetHash() - b.GetHash());
  EXPECT_EQ(a.Compare(b), difference);  // different attribute names despite the folding compare
  EXPECT_EQ(b.Compare(a), static_cast<std::int32_t>(b.GetHash() - a.GetHash()));
  EXPECT_NE(a.Compare(b), 0);

  YHashedName copy = gain;
  EXPECT_EQ(copy.Compare(gain), 0);
  EXPECT_EQ(Printable(copy.GetText()), "Gain");
  EXPECT_EQ(YHashedName().GetHash(), 0u);
}

}  // namespace
