/*
 * Checks an integer parameter that shows a word instead of its minimum, both for the current
 * number and for a position, and that randomizing stays within the range.
 */
#include "plugin/parameters/YOffIntParameter.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/StringPrinting.h"

namespace {

struct OffParameter {
  OffParameter() {
    parameter.Value.Min = 1;
    parameter.Value.Max = 1000;
    parameter.Value.OffText = "Off";
  }
  // Declared before the parameter that binds to it, because members are initialised in declaration
  // order.
  std::int32_t bound = 1;
  YOffIntParameter parameter{bound};
};

TEST(OffIntParameter, TheMinimumAndBelowReadAsTheWord) {
  OffParameter off;
  for (const auto& [value, text] : {std::pair{1, "Off"}, {0, "Off"}, {-5, "Off"}, {2, "2"}, {1000, "1000"}}) {
    off.bound = value;
    EXPECT_EQ(Printable(off.parameter.GetText()), text) << value;
    EXPECT_EQ(Printable(off.parameter.Value.GetFormattedText()), text) << value;
  }
}

TEST(OffIntParameter, OnlyThePositionZeroReadsAsTheWord) {
  OffParameter off;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The position decides, not the number it yields: 2e-10 of the range still rounds to the minimum
  // 1, yet reads as 1 rather than Off.
  for (const auto& [x, text] :
       {std::pair{0.0, "Off"}, {1e-10, "Off"}, {-1.0, "Off"}, {nan, "Off"}, {2e-10, "1"}, {1.0, "1000"}}) {
    EXPECT_EQ(Printable(off.parameter.GetTextForNormalized(x)), text) << x;
    EXPECT_EQ(Printable(off.parameter.Value.GetTextForNormalized(x)), text) << x;
  }
}

TEST(OffIntParameter, RandomizesAsAnInteger) {
  OffParameter off;
  off.parameter.Randomize();
  // Without the Randomizable flag, Randomize leaves the number alone.
  EXPECT_EQ(off.bound, 1);
  off.parameter.IntFlags = YOffIntParameter::Randomizable;
  for (int i = 0; i < 20; ++i) {
    off.parameter.Randomize();
    EXPECT_GE(off.bound, 1);
    EXPECT_LE(off.bound, 1000);
  }
}

}  // namespace
