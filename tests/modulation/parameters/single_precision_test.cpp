/*
 * Checks the single-precision value and the percent parameter built on it, in their conversions
 * between position, value, text and stored attribute. YFloatValue works on a float owned by the
 * caller, so tests read that variable to see what was written. The parameter adds an applied side
 * that moves separately until SyncApplied copies the edited one over. Range, default and the
 * Applied pointer are set before SetupContinuousParameter, which writes the default to the applied
 * side and leaves the edited side alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "modulation/parameters/YFloatPercentParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/YFloatValue.h"

namespace {

TEST(FloatValue, AnEmptyRangeHasPositionZero) {
  float variable = 0.5f;
  YFloatValue value(variable);
  // A span of 0 would make the position 0 / 0; both the plain and the stepped form must answer 0
  // instead.
  value.Min = value.Max = 0.5f;
  EXPECT_EQ(value.GetNormalized(), 0.0);
  EXPECT_EQ(value.GetSteppedNormalized(), 0.0);
  value.Steps = 5;
  EXPECT_EQ(value.GetSteppedNormalized(), 0.0);
}

TEST(FloatValue, ReadsItsDescriptionAndDerivesTheStepsFromTheRange) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, double>> attributes;
    float value, defaultValue, inc, maxInc;
  };
  // Inc is the span / 4000 and MaxInc the span / 400: -1 to 3 gives 0.001 and 0.01. A missing
  // default takes the given value, unclamped, so 7.0 stays as Default while the variable stops at
  // 1.0.
  const Row rows[] = {
      {"value without default", {{"min", -1.0}, {"max", 3.0}, {"value", 2.0}}, 2.0f, 2.0f, 0.001f, 0.01f},
      {"default and value", {{"default", 0.25}, {"value", 0.75}}, 0.75f, 0.25f, 0.00025f, 0.0025f},
      // The range decides the steps, whatever the description gives.
      {"steps given", {{"max", 2.0}, {"inc", 0.5}, {"maxinc", 1.0}}, 0.0f, 0.0f, 0.0005f, 0.005f},
      {"value beyond the range", {{"value", 7.0}}, 1.0f, 7.0f, 0.00025f, 0.0025f},
  };
  for (const Row& row : rows) {
    YXMLItem item;
    for (auto [key, number] : row.attributes) item.SetAttribute(YString::Literal(key), DoubleValue(number));
    item.SetAttribute(YString("id"), TextValue(YString("Level")));
    float variable = 0.0f;
    YFloatValue value(variable);
    value.ReadDefinition(item);
    EXPECT_EQ(variable, row.value) << row.name;
    EXPECT_EQ(value.Default, row.defaultValue) << row.name;
    EXPECT_FLOAT_EQ(value.Inc, row.inc) << row.name;
    EXPECT_FLOAT_EQ(value.MaxInc, row.maxInc) << row.name;
    EXPECT_EQ(Printable(value.Key), "Level") << row.name;
  }
}

TEST(FloatValue, QuantisedPositionsAndTexts) {
  float variable = 0.3f;
  YFloatValue value(variable);
  EXPECT_FLOAT_EQ(value.GetSteppedNormalized(), 0.3f);
  value.Steps = 5;
  // Five steps put positions 0.25 apart: 0.3 * 4 = 1.2 rounds to 1, hence 0.25.
  EXPECT_DOUBLE_EQ(value.GetSteppedNormalized(), 0.25);
  // A single step has no spacing to round to, so the position stays as it is.
  value.Steps = 1;
  EXPECT_FLOAT_EQ(value.GetSteppedNormalized(), 0.3f);

  variable = 0.1f;
  EXPECT_EQ(value.GetText(), YString("0.10000000"));
  EXPECT_EQ(value.GetFormattedText(), YString("0.1000"));
  // A comma is accepted as the decimal sign.
  value.SetText(YString("0,5"));
  EXPECT_EQ(variable, 0.5f);

  // Typed texts: a value is taken only when one number reads.
  struct Typed {
    const char* format;
    const char* text;
    bool changes;
    float left;
  };
  // 1e400 is too large for a double and 1e39 for a float; both are refused rather than becoming
  // infinity. Two numbers are refused as well. Under "{0.2}" the typed 0.125 is kept without
  // rounding.
  const Typed typed[] = {
      {"", "0.25", true, 0.25f},    {"", "abc", false, 0.5f},         {"", "", false, 0.5f},
      {"", "1e400", false, 0.5f},   {"", "1e39", false, 0.5f},        {"{0.2} %", "0.75 %", true, 0.75f},
      {"{0} {1}", "1 2", false, 0.5f}, {"{0.2}", "0.125", true, 0.125f},
  };
  for (const Typed& row : typed) {
    // Reset for each row, so a refused text must leave exactly 0.5 behind.
    variable = 0.5f;
    value.Format = YString::Literal(row.format);
    EXPECT_EQ(value.SetFormattedText(YString::Literal(row.text)), row.changes) << row.format << " " << row.text;
    EXPECT_EQ(variable, row.left) << row.format << " " << row.text;
  }
}

TEST(FloatValue, PositionsBecomeValuesInSinglePrecision) {
  float variable = 0.0f;
  YFloatValue value(variable);
  value.Min = 0.1f;
  value.Max = 0.7f;
  const double x = 1.0 / 3.0;
  const float span = value.Max - value.Min;
  // Exact equality holds because the position is narrowed to float before the multiplication;
  // another order may differ in the last bit.
  EXPECT_EQ(value.FromNormalized(x), value.Min + span * static_cast<float>(x));
  float block[3] = {0.0f, 0.5f, 1.0f};
  // Converts in place, positions in and values out: 0.5 becomes 0.1 + 0.6 * 0.5 = 0.4.
  value.FillPlainFloat(block, 3);
  EXPECT_FLOAT_EQ(block[0], 0.1f);
  EXPECT_FLOAT_EQ(block[1], 0.4f);
  EXPECT_FLOAT_EQ(block[2], 0.7f);
}

TEST(FloatPercentParameter, ShowsPercentAndTakesTypedPercent) {
  float variable = 0.005f;
  YFloatPercentParameter level(variable);
  // The number of decimals depends on the size: two for 0.50%, one for 25.0%.
  EXPECT_EQ(level.GetText(), YString("0.50%"));
  EXPECT_EQ(level.GetTextForNormalized(0.25), YString("25.0%"));
  EXPECT_FLOAT_EQ(level.ParseNormalized(YString("25")), 0.25f);
  EXPECT_FLOAT_EQ(level.ParseNormalized(YString("12,5")), 0.125f);
  // Text without a number gives 0 and 500 percent stops at 1, so a result of 0 does not tell a
  // typed 0 from an unreadable text.
  EXPECT_EQ(level.ParseNormalized(YString("abc")), 0.0);
  EXPECT_EQ(level.ParseNormalized(YString("500")), 1.0);
}

TEST(FloatPercentParameter, EditedAndAppliedSidesMoveApartAndSyncBitForBit) {
  float edited = 0.0f;
  float applied = 0.0f;
  YFloatPercentParameter level(edited);
  level.Applied = &applied;
  level.Value.Min = 0.1f;
  level.Value.Max = 0.7f;
  level.Value.Default = 0.4f;
  level.SetupContinuousParameter(nullptr, YString("Level 1"), YString(), YString());
  EXPECT_EQ(applied, 0.4f);
  EXPECT_FALSE(level.HasFlags(YParameterBase::Stepped));

  const double x = 1.0 / 3.0;
  const float span = level.Value.Max - level.Value.Min;
  level.ApplyNormalized(x);
  // Here the product is formed in double and then narrowed, unlike SetNormalized below, which
  // multiplies in float.
  EXPECT_EQ(applied, static_cast<float>(span * x) + 0.1f);
  EXPECT_EQ(edited, 0.0f);
  EXPECT_NEAR(level.GetAppliedNormalized(), x, 1e-6);

  EXPECT_TRUE(level.SetNormalized(0.7));
  EXPECT_EQ(edited, 0.1f + span * 0.7f);
  // The result tells whether the edited value changed, so repeating the same position gives false.
  EXPECT_FALSE(level.SetNormalized(0.7));
  level.SyncApplied();
  // Compares bits, which is stricter than ==, where 0.0 and -0.0 are equal.
  EXPECT_EQ(std::memcmp(&edited, &applied, sizeof(float)), 0);
  EXPECT_EQ(level.RampStart, edited);
  EXPECT_NEAR(level.GetDefaultNormalized(), 0.5, 1e-7);

  // Writing the variable directly passes by the range, and Clamp brings it back to Max.
  edited = 2.0f;
  level.Clamp();
  EXPECT_EQ(edited, 0.7f);
}

TEST(FloatPercentParameter, StoresADoubleAndClampsWhatItLoads) {
  float variable = 0.3f;
  YFloatPercentParameter saved(variable);
  saved.Value.Default = 0.5f;
  saved.SetupContinuousParameter(nullptr, YString("Level 1"), YString("L1"), YString());
  YXMLItem tree;
  saved.Store(Saving(tree), false);
  ASSERT_EQ(tree.GetAttributeCount(), 1);
  // The key is "#" with the short name, not the full name "Level 1".
  ASSERT_TRUE(tree.HasAttribute(YString("#L1")));
  EXPECT_EQ(tree.GetAttribute().GetType(), YVariant::Double);
  // The float is widened as it is, so the stored number is the double nearest to nothing but 0.3f
  // itself, not the double 0.3.
  EXPECT_EQ(tree.GetAttribute().AsDouble(), static_cast<double>(0.3f));

  // At the default nothing is written.
  variable = 0.5f;
  YXMLItem empty;
  saved.Store(Saving(empty), false);
  EXPECT_EQ(empty.GetAttributeCount(), 0);

  const std::pair<double, float> loads[] = {{0.3, 0.3f}, {7.0, 1.0f}, {-2.0, 0.0f}};
  for (auto [stored, expected] : loads) {
    YXMLItem item;
    item.SetAttribute(YString("#L1"), DoubleValue(stored));
    // 0.9 matches neither an expected result nor the default, so a load that wrote nothing would
    // fail.
    float edited = 0.9f;
    float applied = 0.9f;
    YFloatPercentParameter loaded(edited);
    loaded.Applied = &applied;
    loaded.Value.Default = 0.5f;
    loaded.SetupContinuousParameter(nullptr, YString("Level 1"), YString("L1"), YString());
    loaded.Store(Loading(item), false);
    EXPECT_EQ(edited, expected) << stored;
    EXPECT_EQ(applied, expected) << stored;
  }
  float edited = 0.9f;
  YFloatPercentParameter absent(edited);
  absent.Value.Default = 0.5f;
  absent.SetupContinuousParameter(nullptr, YString("Level 1"), YString("L1"), YString());
  // A missing attribute brings back the default instead of keeping 0.9. This is the counterpart of
  // leaving out values at their default when saving.
  absent.Store(Loading(empty), false);
  EXPECT_EQ(edited, 0.5f);
  EXPECT_EQ(absent.GetApplied(), 0.5f);
}

}  // namespace
