#include "foundation/text/YAttributeKey.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

// A literal key, hashed while compiling, and a text key, hashed when used, name the same attribute
// as a hashed name made from the text, whatever form the text is kept in.
TEST(AttributeKey, ALiteralAndATextNameTheSameAttribute) {
  struct Row {
    YAttributeKey literal;
    YString text;
  };
  const Row rows[] = {
      {"", YString()},
      {"Name", YString("Name")},
      {"GUIAllowSteppedContinous", YString::FromLatin1("GUIAllowSteppedContinous")},
      {"Dynamics.HighPassQ", YString::FromLatin1("Dynamics.HighPassQ")},
      {"\xE9t\xE9", Units(u"\u00E9t\u00E9")},
      {"#", YString("#")},
  };
  for (const Row& row : rows) {
    const YAttributeKey fromText(row.text);
    YHashedName expected;
    expected.Assign(row.text);
    for (const YAttributeKey& key : {row.literal, fromText}) {
      const YHashedName name = key.Hashed();
      EXPECT_EQ(name.GetHash(), expected.GetHash()) << Printable(row.text);
      EXPECT_EQ(name.Compare(expected), 0) << Printable(row.text);
      EXPECT_EQ(Printable(name.GetText()), Printable(row.text));
      EXPECT_TRUE(key.Text() == row.text) << Printable(row.text);
    }
    // The literal is borrowed, never copied.
    EXPECT_TRUE(row.literal.Hashed().GetText().IsBorrowed()) << Printable(row.text);
    EXPECT_TRUE(row.literal.Text().IsBorrowed()) << Printable(row.text);
  }
  // Keys differing in case name one attribute; 'Ä' and 'ä' name two, as with hashed names.
  EXPECT_EQ(YAttributeKey("gain").Hashed().Compare(YAttributeKey(YString("GAIN")).Hashed()), 0);
  EXPECT_NE(YAttributeKey("\xC4").Hashed().Compare(YAttributeKey("\xE4").Hashed()), 0);
}

// A text key reads the text when it is used, not when it is made.
TEST(AttributeKey, ATextKeyReadsItsTextWhenUsed) {
  YString text("Before");
  const YAttributeKey key(text);
  text = YString::FromLatin1("AfterwardsALongerTextPastTheShortRoom");
  EXPECT_EQ(Printable(key.Hashed().GetText()), "AfterwardsALongerTextPastTheShortRoom");
  EXPECT_EQ(key.Hashed().GetHash(), YHashedName::HashOf(text));
}

}  // namespace
