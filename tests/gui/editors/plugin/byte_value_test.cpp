/*
 * Runs tables of ranges and a chain of edits through a byte value, checking both what the value
 * reports and what reaches the outside byte behind it. The byte is handed over by address and
 * written through, so it has to outlive the value.
 */
#include "gui/editors/plugin/YByteValue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/StringPrinting.h"

namespace {

TEST(ByteValue, ConstructionBringsTheOutsideByteIntoTheRange) {
  struct Case {
    std::uint8_t byte, minimum, maximum, expected;
  };
  // The last row has its bounds reversed: 200 in 9..3 ends at 9, the larger bound, although that
  // is the minimum here.
  const Case cases[] = {{7, 0, 1, 1}, {0, 3, 9, 3}, {5, 3, 9, 5}, {200, 9, 3, 9}};
  for (const Case& c : cases) {
    std::uint8_t byte = c.byte;
    YByteValue value(&byte, c.minimum, c.maximum);
    EXPECT_EQ(byte, c.expected) << int(c.byte) << " in " << int(c.minimum) << ".." << int(c.maximum);
  }
}

TEST(ByteValue, StepsAndSteppedFlagFollowTheRange) {
  struct Case {
    std::uint8_t minimum, maximum;
    std::uint8_t step, largeStep;
    bool discrete;
  };
  // (255 - 0) * 0.00025 truncates to 0, so every byte range steps by 1.
  const Case cases[] = {{0, 1, 1, 10, true}, {0, 32, 1, 10, true}, {0, 33, 1, 10, false}, {0, 255, 1, 10, false}};
  // Without an outside byte the value still reports its range. A span of 32 is still discrete, 33
  // is not.
  for (const Case& c : cases) {
    YByteValue value(nullptr, c.minimum, c.maximum);
    EXPECT_EQ(value.GetStep(), c.step);
    EXPECT_EQ(value.GetLargeStep(), c.largeStep);
    EXPECT_EQ(value.Discrete, c.discrete) << int(c.maximum);
  }
}

TEST(ByteValue, EditsStayInsideTheRangeAndWriteTheOutsideByte) {
  std::uint8_t bypass = 0;
  YByteValue value(&bypass, 0, 1);
  EXPECT_TRUE(value.Step(1, 0));
  EXPECT_EQ(bypass, 1);
  // The value already stands at its maximum, so nothing changes and the step reports false.
  EXPECT_FALSE(value.Step(5, 1));
  EXPECT_TRUE(value.SetNormalized(0.2));
  EXPECT_EQ(bypass, 0);
  EXPECT_FALSE(value.SetNormalized(std::nan("")));
  EXPECT_TRUE(value.SetNormalized(9.0));
  EXPECT_EQ(value.GetText(), YString("1"));
  value.SetText(YString("-40"));
  EXPECT_EQ(bypass, 0);
  EXPECT_TRUE(value.IsDefault());
  EXPECT_FALSE(value.SetFormattedText(YString()));
  EXPECT_TRUE(value.SetFormattedText(YString("300")));
  EXPECT_EQ(bypass, 1);
  EXPECT_EQ(value.GetStepCount(), 2);
  // The text belongs to the position asked about, not to the held value, which is still 1.
  EXPECT_EQ(value.GetTextForNormalized(0.4), YString("0"));
}

}  // namespace
