/*
 * Checks the integer value template at 16, 32 and 64 bits, with most weight on numbers that do not
 * fit. Oversized texts and descriptions saturate at the type's width, and steps and positions stop
 * at the ends of the range. Inc and MaxInc are derived from the range, so the stepping tests set
 * it through Range, while GetStepCount works from Min and Max directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <utility>

#include "plugin/parameters/ValueDescriptions.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/DescribedValueTypes.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"
#include "values/YIntegerValue.h"

namespace {

constexpr std::int64_t kMost64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast64 = std::numeric_limits<std::int64_t>::min();

template <class T>
void Range(YIntegerValue<T>& value, T min, T max) {
  // Both limits must be in place before UpdateSteps, or the increments would be worked out from a
  // half-changed range.
  value.Min = min;
  value.Max = max;
  value.UpdateSteps();
}

// A text wider than the integer keeps the nearer end of it, and the range limits it after that;
// wrapping at the width would turn 70000 into 4464 and a long negative number into a positive one.
TEST(IntegerValue, TextsBeyondTheWidthSaturateInsteadOfWrapping) {
  YInt16Value narrow;
  Range<std::int16_t>(narrow, -30000, 10000);
  struct Row {
    const char* text;
    std::int16_t expected;
  };
  // 70000 first becomes 32767 and then 10000; -70000 becomes -32768 and then -30000. Reading stops
  // at the first character that is not part of a number, so -12abc gives -12 and x5 gives 0.
  for (const Row& row :
       {Row{"70000", 10000}, Row{"-70000", -30000}, Row{"4464", 4464}, Row{"-12abc", -12}, Row{"", 0}, Row{"x5", 0}}) {
    narrow.SetText(YString::Literal(row.text));
    EXPECT_EQ(narrow.Get(), row.expected) << row.text;
    narrow.SetFormattedText(YString::Literal(row.text));
    EXPECT_EQ(narrow.Get(), row.expected) << row.text;
  }

  YInt64Value wide;
  Range<std::int64_t>(wide, kLeast64, kMost64);
  wide.SetText(YString("123456789012345678"));
  EXPECT_EQ(wide.Get(), 123456789012345678);
  EXPECT_EQ(wide.GetText(), YString("123456789012345678"));
  wide.SetText(YString("99999999999999999999999"));
  EXPECT_EQ(wide.Get(), kMost64);
  wide.SetText(YString("-9223372036854775808"));
  EXPECT_EQ(wide.Get(), kLeast64);
  wide.SetText(YString("-99999999999999999999999"));
  EXPECT_EQ(wide.Get(), kLeast64);
  wide.Format = "{0} samples";
  EXPECT_TRUE(wide.SetFormattedText(YString("99999999999999999999 samples")));
  EXPECT_EQ(wide.Get(), kMost64);
  // SetText reads a text without a number as 0; the formatted form rejects it and keeps the value.
  EXPECT_FALSE(wide.SetFormattedText(YString("many")));
  EXPECT_EQ(wide.Get(), kMost64);
}

// Steps at the ends of a 64-bit range would overflow a plain sum.
TEST(IntegerValue, StepsAtTheEndsOfA64BitRangeStayInside) {
  YInt64Value wide;
  Range<std::int64_t>(wide, kLeast64, kMost64);
  // The span is 2^64 - 1, which a signed 64-bit difference cannot hold: it would wrap to -1 and
  // spoil the increment.
  EXPECT_GT(wide.Inc, 1);
  wide.Put(kMost64 - 1);
  // The value is one below the top, so it still moves by 1 and the call reports true. At the end
  // itself the next call has nowhere to go and reports false.
  EXPECT_TRUE(wide.Step(1000, 31));
  EXPECT_EQ(wide.Get(), kMost64);
  EXPECT_FALSE(wide.WheelStep(1200));
  EXPECT_EQ(wide.Get(), kMost64);
  wide.Put(kLeast64 + 1);
  EXPECT_TRUE(wide.Step(-1000, 4));
  EXPECT_EQ(wide.Get(), kLeast64);
  EXPECT_FALSE(wide.WheelStep(-std::numeric_limits<std::int32_t>::max()));
  EXPECT_EQ(wide.Get(), kLeast64);
  // Positions reach both ends without an undefined conversion.
  wide.SetNormalized(1.0);
  // As a double, kMost64 rounds up to 2^63, one past the type, so the top position cannot simply
  // be computed and cast.
  EXPECT_EQ(wide.Get(), kMost64);
  wide.SetNormalized(0.0);
  EXPECT_EQ(wide.Get(), kLeast64);
  double block[] = {0.0, 0.5, 1.0};
  // The block is converted in place. In doubles the span is 2^64, so position 0.5 gives -2^63 +
  // 2^63 = 0.
  wide.FillPlain(block, 3);
  EXPECT_EQ(block[1], 0.0 + static_cast<double>(kLeast64) + 0.5 * (static_cast<double>(kMost64) - kLeast64));
  float floats[] = {0.0f, 1.0f};
  wide.FillPlainFloat(floats, 2);
  EXPECT_FLOAT_EQ(floats[1], static_cast<float>(kMost64));
}

// The step count is what a chooser lists: never negative, never more than an int32 counts.
TEST(IntegerValue, StepCountsStayWithin0AndTheInt32Range) {
  struct Row {
    std::int64_t min;
    std::int64_t max;
    std::int32_t expected;
  };
  // The count is Max - Min + 1. From -1 to 2147483645 that is 2147483647, the largest int32 and
  // still exact; wider ranges are held there, and the inverted 10 to 3 gives 0.
  for (const Row& row :
       {Row{0, 1, 2}, Row{5, 5, 1}, Row{0, 4, 5}, Row{10, 3, 0},
        Row{0, std::int64_t{1} << 40, std::numeric_limits<std::int32_t>::max()},
        Row{kLeast64, kMost64, std::numeric_limits<std::int32_t>::max()},
        Row{-1, std::numeric_limits<std::int32_t>::max() - 2, std::numeric_limits<std::int32_t>::max()},
        Row{-1, std::numeric_limits<std::int32_t>::max() - 3, std::numeric_limits<std::int32_t>::max() - 1}}) {
    YInt64Value value;
    value.Min = row.min;
    value.Max = row.max;
    EXPECT_EQ(value.GetStepCount(), row.expected) << row.min << ".." << row.max;
  }
  YIntValue reversed;
  reversed.Min = 10;
  reversed.Max = 3;
  EXPECT_EQ(reversed.GetStepCount(), 0);
  reversed.Clamp();
  EXPECT_EQ(reversed.Get(), 10);  // the minimum wins
}

// The same rules at every width: increments from the range, accelerated steps, wheel steps,
// positions and the format text.
template <class T>
void CheckIntegerRules() {
  YIntegerValue<T> value;
  EXPECT_TRUE(value.Discrete);
  EXPECT_EQ(&value.GetInputFilter(), &YIntegerFilter);
  EXPECT_EQ(value.GetStepCount(), 2);
  EXPECT_TRUE(value.IsDefault());
  EXPECT_EQ(value.Inc, 1);
  EXPECT_EQ(value.MaxInc, 10);

  // Inc is the span over 4000 with the remainder dropped, and MaxInc is ten times Inc: 8000 gives
  // 2 and 20, 7999 gives 1 and 10.
  Range<T>(value, 0, 8000);
  EXPECT_EQ(value.Inc, 2);
  EXPECT_EQ(value.MaxInc, 20);
  Range<T>(value, 0, 7999);
  EXPECT_EQ(value.Inc, 1);
  EXPECT_EQ(value.MaxInc, 10);

  value.Put(100);
  // The second argument doubles the increment per level: level 3 moves 8, while level 4 would move
  // 16 and is capped at MaxInc, 10.
  EXPECT_TRUE(value.Step(1, 3));
  EXPECT_EQ(value.Get(), 108);
  EXPECT_TRUE(value.Step(1, 4));
  EXPECT_EQ(value.Get(), 118);
  EXPECT_TRUE(value.Step(-2, 0));
  EXPECT_EQ(value.Get(), 116);
  // Wheel amounts count in fours: 9 moves 2, and -3, though short of a full step, still moves 1.
  EXPECT_TRUE(value.WheelStep(9));
  EXPECT_EQ(value.Get(), 118);
  EXPECT_TRUE(value.WheelStep(-3));
  EXPECT_EQ(value.Get(), 117);
  value.Changed = false;
  // The result tells whether the number moved; Changed is set even though it did not.
  EXPECT_FALSE(value.WheelStep(0));
  EXPECT_TRUE(value.Changed);

  Range<T>(value, 0, 4);
  EXPECT_TRUE(value.SetIndex(3));
  EXPECT_EQ(value.Get(), 3);
  EXPECT_EQ(value.GetCaptionForIndex(2).GetText(), YString("2"));

  value.Format = "{0} dB";
  Range<T>(value, -20, 20);
  value.Put(6);
  EXPECT_EQ(value.GetFormattedText(), YString("6 dB"));
  EXPECT_TRUE(value.SetFormattedText(YString("12 dB")));
  EXPECT_EQ(value.Get(), 12);
  EXPECT_FALSE(value.SetFormattedText(YString("loud")));
  EXPECT_EQ(value.Get(), 12);

  // A span of 0 would divide by zero, so the position is fixed at 0. YIntParameter reads such a
  // range as 1 instead.
  value.Min = value.Max = 3;
  EXPECT_EQ(value.GetNormalized(), 0.0);
  EXPECT_EQ(value.ParseNormalized(YString("3 dB")), 0.0);
  EXPECT_EQ(value.GetStepCount(), 1);
}

TEST(IntegerValue, EveryWidthFollowsTheSameRules) {
  CheckIntegerRules<std::int16_t>();
  CheckIntegerRules<std::int32_t>();
  CheckIntegerRules<std::int64_t>();
}

TEST(IntegerValue, DescriptionsOfEveryWidthSaturateTheirNumbers) {
  YXMLItem item;
  Describe(item, {{"min", "-100000"}, {"max", "100000"}, {"value", "70000"}});
  YInt16Value narrow;
  // Each number saturates by itself: the limits become -32768 and 32767, and 70000 ends at 32767.
  narrow.ReadDefinition(item);
  EXPECT_EQ(narrow.Min, -32768);
  EXPECT_EQ(narrow.Max, 32767);
  EXPECT_EQ(narrow.Get(), 32767);
  YInt64Value wide;
  YXMLItem big;
  Describe(big, {{"max", "5000000000"}, {"default", "4000000000"}});
  // Without a value attribute the default becomes the value. The increments follow the range just
  // read: 5000000000 / 4000 = 1250000.
  wide.ReadDefinition(big);
  EXPECT_EQ(wide.Max, 5000000000);
  EXPECT_EQ(wide.Default, 4000000000);
  EXPECT_EQ(wide.Get(), 4000000000);
  EXPECT_EQ(wide.Inc, 1250000);
}

// The type names of the integer kinds, with the defaults of a description without attributes.
TEST(IntegerValue, TheIntegerTypeNamesStartAtZeroOverZeroToOne) {
  // INT64 shows that the case of a type name does not matter.
  for (const char* type : {"int", "int32", "INT64", "int16"}) {
    YXMLItem item;
    std::unique_ptr<YValue> value = DescribedValueTypes::Create(YString::Literal(type), item);
    ASSERT_NE(value, nullptr) << type;
    EXPECT_TRUE(value->Discrete) << type;
    EXPECT_EQ(value->GetStepCount(), 2) << type;
    EXPECT_TRUE(value->IsDefault()) << type;
    EXPECT_EQ(value->GetText(), YString("0")) << type;
    YXMLItem saved;
    value->Store(Saving(saved));
    EXPECT_EQ(StoredAttributes(saved).size(), 0u) << type;
  }
}

}  // namespace
