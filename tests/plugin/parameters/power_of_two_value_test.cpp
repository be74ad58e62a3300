/*
 * Checks a value that holds an exponent but shows and reads the power itself.
 */
#include "values/YPowerOfTwoValue.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

TEST(PowerOfTwoValue, ShowsThePowerAndReadsTheLowerExponent) {
  YPowerOfTwoValue value;
  value.Min = 5;
  value.Max = 15;
  value.Assign(9);
  EXPECT_EQ(value.GetFormattedText(), YString("512"));
  // 700 lies between 512 and 1024 and gives 9. Results are then held within Min and Max, so "2"
  // gives 5 instead of 1, and so does unreadable text.
  for (auto [text, exponent] : {std::pair{"700", 9}, {"1024", 10}, {"1000", 9}, {"2", 5}, {"1", 5}, {"x", 5},
                                {"32768", 15}, {"99999999999", 15}}) {
    value.SetFormattedText(YString::Literal(text));
    EXPECT_EQ(value.Get(), exponent) << text;
  }
  // Exponent 10 lies halfway from 5 to 15.
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("1024")), 0.5);

  // The text of a position rounds its exponent to even, where the plain position rounds up.
  value.Min = 0;
  value.Max = 4;
  // 0.625 of 4 is 2.5: the text uses 2 and shows 4, the plain position gives 3.
  EXPECT_EQ(value.GetTextForNormalized(0.625), YString("4"));
  EXPECT_EQ(value.FromNormalized(0.625), 3);
  EXPECT_EQ(value.GetTextForNormalized(0.25), YString("2"));
}

}  // namespace
