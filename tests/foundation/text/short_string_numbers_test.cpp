/*
 * Checks the conversions between numbers and YShortString: the text written for doubles and
 * integers, the storage that text ends up in, and the reading of doubles back from text.
 */
#include "foundation/text/ShortStringNumbers.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

TEST(ShortStringNumbers, FromDouble) {
  // Rows with 0, 1 or 6 digits expect that many decimals, with ties going to the even digit (2.5
  // gives "2", 3.5 gives "4"). Rows with 12 expect up to twelve significant digits and no trailing
  // zeros.
  const struct {
    double x;
    int digits;
    YString text;
  } rows[] = {
      {0.5, 6, "0.500000"},      {1.5, 6, "1.500000"},        {-1e-7, 6, "0.000000"},
      {1e-7, 6, "0.000000"},     {2.5, 0, "2"},               {3.5, 0, "4"},
      {-2.5, 0, "-2"},           {3e9, 0, "-2147483648"},     {1234567, 12, "1234567"},
      {0.000123456, 12, "0.000123456"}, {0.1, 12, "0.1"},     {1e20, 12, "1e+20"},
      {1.0 / 3, 12, "0.333333333333"},  {2.0 / 3, 1, "0.7"},
  };
  for (const auto& row : rows) {
    // Old content shows that the result replaces the text and is not appended.
    YShortString text("old");
    ShortStringFromDouble(text, row.x, row.digits);
    EXPECT_EQ(YString(text), row.text) << row.x << " with " << row.digits;
  }
}

TEST(ShortStringNumbers, FromInteger) {
  const struct {
    std::int64_t value;
    // The width counts digits without the sign: -12 at width 5 becomes "-00012", six units.
    int base, width;
    char16_t fill;
    YString text;
  } rows[] = {
      {255, 16, 4, u'0', "00FF"},  {-255, 16, 0, u' ', "-FF"}, {0, 10, 0, u' ', "0"},
      {-12, 10, 5, u'0', "-00012"}, {5, 2, 0, u' ', "101"},    {35, 16, 3, u'*', "*23"},
  };
  for (const auto& row : rows) {
    YShortString text;
    ShortStringFromInteger(text, row.value, row.base, row.width, row.fill);
    EXPECT_EQ(YString(text), row.text) << row.value;
  }
}

TEST(ShortStringNumbers, InlineUpTo23UnitsThenAHeapBlock) {
  YShortString text;
  ShortStringFromInteger(text, 7, 10, 23, u' ');
  EXPECT_EQ(text.GetKind(), YShortString::kInline);
  EXPECT_EQ(text.GetLength(), 23);
  ShortStringFromInteger(text, 7, 10, 30, u' ');
  EXPECT_EQ(text.GetKind(), YShortString::kShared);
  EXPECT_EQ(text.GetLength(), 30);
  EXPECT_EQ(text.GetReferenceCount(), 1);
  // The same object is written again, now with 31 digits, a point and six decimals, 38 units in
  // all, so it still needs a heap block.
  ShortStringFromDouble(text, 1e30, 6);
  EXPECT_EQ(YString(text), YString("1000000000000000019884624838656.000000"));
  EXPECT_EQ(text.GetKind(), YShortString::kShared);
}

TEST(ShortStringNumbers, ToDoubleReadsACommaAsThePoint) {
  EXPECT_EQ(ShortStringToDouble("0,25"), 0.25);
  EXPECT_EQ(ShortStringToDouble(YShortString(Units(u"-1,5e2"))), -150.0);
  EXPECT_EQ(ShortStringToDouble("abc"), 0.0);
}

}  // namespace
