/*
 * Checks that a percent value is shown and typed as a percentage but held as a fraction, whatever
 * its Format says.
 */
#include "values/YPercentValue.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

TEST(PercentValue, ShowsAndReadsPercentagesWhateverTheFormat) {
  YPercentValue value;
  value.Format = "{0} units";
  value.Assign(0.5);
  EXPECT_EQ(value.GetFormattedText(), YString("50.0%"));
  // Small percentages get a second decimal: 0.5 shows as "50.0%", 0.004 as "0.40%".
  value.Assign(0.004);
  EXPECT_EQ(value.GetFormattedText(), YString("0.40%"));
  EXPECT_EQ(value.GetTextForNormalized(0.25), YString("25.0%"));
  EXPECT_TRUE(value.SetFormattedText(YString("12,5")));
  EXPECT_DOUBLE_EQ(value.Get(), 0.125);
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("25")), 0.25);
  // Refused text leaves the value at 0.125, as the stored form below shows.
  EXPECT_FALSE(value.SetFormattedText(YString("inf")));
  // The stored form stays the plain fraction.
  EXPECT_EQ(value.GetText(), YString("0.125"));
}

}  // namespace
