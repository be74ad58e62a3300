/*
 * These tests check how the numeric value kinds translate between a plain value, a position from 0
 * to 1 and a text. The table from Kinds feeds two parameterised tests, one for known points and
 * one for round trips and block conversion. The remaining tests cover dragging, end texts, tapped
 * periods, entry aids, faulty ranges and construction. Most values are bound to a local double, so
 * a test changes the value object and then reads the variable, or writes the variable and asks the
 * object for its text. The logging test swaps the diagnostic sink and has to put the former one
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/Diagnostics.h"
#include "plugin/parameters/ValueDescriptions.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "plugin/parameters/YSquaredGainValue.h"
#include "plugin/parameters/YTimeParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/YFrequencyValue.h"
#include "values/YLogarithmicValue.h"
#include "values/YNormalizedDragValue.h"
#include "values/YRootCurveFrequencyValue.h"
#include "values/YRootCurveValue.h"
#include "values/YValueEntryAids.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Kind = YNumericValue<double>;

// One kind over one range, bound to a variable of the row's.
struct KindRow {
  const char* name;
  // The value stays bound to the variable passed in, so the variable has to outlive the object
  // returned.
  std::function<std::unique_ptr<Kind>(double& variable)> make;
  // A value and its position, and a typed text with the value it reads as.
  double value;
  double position;
  const char* typed;
  double typedValue;
};

// Turns a value class and a range into a factory, so that rows of different classes fit one table.
// The limits are captured by copy and remain valid after this call returns; the variable is
// supplied later by the test.
template <class T>
std::function<std::unique_ptr<Kind>(double&)> Over(double min, double max) {
  return [min, max](double& variable) { return std::unique_ptr<Kind>(std::make_unique<T>(variable, min, max)); };
}

// Positions here are worked out from the curve, independently of the class. Quartic: 0.5^4 =
// 0.0625 s, and the root curve over 0..16 gives 16 × 0.0625 = 1. The root-curve frequency adds its
// minimum: 20 + 19980 × 0.0625 = 1268.75. Logarithmic: the middle is the geometric mean, sqrt(20 ×
// 20000) = 632.46, and 1000 Hz sits at ln(50) / ln(1000) = 0.566.
std::vector<KindRow> Kinds() {
  // A bare number typed into a time counts as milliseconds, so "15" reads as 0.015 s, and a text
  // without a number reads as 0. The squared gain is linear in position, 0.70795 / 2 = 0.35397,
  // but its text gives the decibels of the square: -6 dB is 10^(-6/40) = 0.70795.
  return {
      {"quartic time", Over<YTimeValue>(0.0, 1.0), 0.0625, 0.5, "15", 0.015},
      {"quartic time, upper", Over<YTimeValue>(0.0, 1.0), 0.5, 0.8408964152537145, "abc", 0.0},
      {"linear time", Over<YLinearTimeValue>(0.0, 2.0), 0.5, 0.25, "250", 0.25},
      {"square-root time", Over<YSquareRootTimeValue>(0.0, 1.0), 0.25, 0.5, "40", 0.04},
      {"logarithmic", Over<YLogarithmicValue>(20.0, 20000.0), 632.4555320336759, 0.5, "1 kHz", 1000.0},
      {"logarithmic 1 kHz", Over<YLogarithmicValue>(20.0, 20000.0), 1000.0, 0.5663233347786729, "440", 440.0},
      {"low text", Over<YLogarithmicValueWithLowText>(20.0, 20000.0), 2000.0, 0.6666666666666666, "2 kHz", 2000.0},
      {"high text", Over<YLogarithmicValueWithHighText>(20.0, 20000.0), 200.0, 0.3333333333333333, "10 kHz", 10000.0},
      {"linear frequency", Over<YFrequencyValue>(20.0, 20000.0), 10010.0, 0.5, "12.5 kHz", 12500.0},
      {"root-curve frequency", Over<YRootCurveFrequencyValue>(20.0, 20000.0), 1268.75, 0.5, "100 Hz", 100.0},
      {"root curve", Over<YRootCurveValue>(0.0, 16.0), 1.0, 0.5, "2.5", 2.5},
      {"squared gain", Over<YSquaredGainValue>(0.0, 2.0), 0.7079457843841379, 0.35397289219206896, "-6",
       0.7079457843841379},
  };
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const KindRow& row, std::ostream* out) { *out << row.name; }

class ValueKinds : public testing::TestWithParam<KindRow> {};

TEST_P(ValueKinds, MapValuesPositionsAndTexts) {
  const KindRow& row = GetParam();
  // The variable holds the row's value before the object is made, so the first check reads a
  // position without any setter having run.
  double variable = row.value;
  std::unique_ptr<Kind> value = row.make(variable);
  EXPECT_NEAR(value->GetNormalized(), row.position, 1e-9);
  // The tolerance grows with the value, because an absolute 1e-9 would be too strict for
  // frequencies in the thousands.
  EXPECT_NEAR(value->FromNormalized(row.position), row.value, 1e-9 * std::fmax(1.0, row.value));
  EXPECT_NEAR(value->ParseNormalized(YString::Literal(row.typed)), value->ToNormalized(row.typedValue), 1e-12);
  value->SetFormattedText(YString::Literal(row.typed));
  // Setting a text limits the result to the range, hence the minimum in the expectation. No row
  // types a number below its minimum, so the typed value itself is compared.
  EXPECT_NEAR(variable, std::fmax(row.typedValue, value->Min), 1e-9 * std::fmax(1.0, row.typedValue));
  // The text for a position and the text of the current value come from two calls and have to
  // agree, or a display would differ depending on which one it used.
  EXPECT_EQ(value->GetTextForNormalized(value->GetNormalized()), value->GetFormattedText());
}

// Positions and values are one mapping both ways, and the block forms give what the scalar one
// gives: a curve pair that does not invert, or a block form that drifts, shows here.
TEST_P(ValueKinds, RoundTripAndBlockFormsAgreeWithTheScalarOne) {
  double variable = 0.0;
  std::unique_ptr<Kind> value = GetParam().make(variable);
  // 65 points make 64 equal steps, so each position i / 64 is exact in both float and double. The
  // float block therefore starts from the same positions as the double block, and a difference
  // comes from the conversion alone.
  constexpr std::int32_t kCount = 65;
  std::vector<double> doubles(kCount);
  std::vector<float> floats(kCount);
  for (std::int32_t i = 0; i < kCount; ++i) {
    const double x = static_cast<double>(i) / (kCount - 1);
    doubles[i] = x;
    floats[i] = static_cast<float>(x);
    // Here the points are spread evenly over the values, not the positions, so the trip runs value
    // to position to value. The block check below starts from positions instead.
    const double plain = value->Min + (value->Max - value->Min) * x;
    EXPECT_NEAR(value->FromNormalized(value->ToNormalized(plain)), plain, 1e-9 * std::fmax(1.0, plain)) << plain;
  }
  // Both block forms work in place: the arrays go in holding positions and come out holding plain
  // values. That is why the next loop computes x again.
  value->FillPlain(doubles.data(), kCount);
  value->FillPlainFloat(floats.data(), kCount);
  for (std::int32_t i = 0; i < kCount; ++i) {
    const double x = static_cast<double>(i) / (kCount - 1);
    const double scalar = value->FromNormalized(x);
    EXPECT_NEAR(doubles[i], scalar, 1e-12 * std::fmax(1.0, scalar)) << x;
    // Single precision carries about seven digits and the curve adds its own rounding, so this
    // limit is much wider than the one for doubles.
    EXPECT_NEAR(floats[i], scalar, 2e-5 * std::fmax(1.0, scalar)) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ValueKinds, testing::ValuesIn(Kinds()));

// Dragging moves the position by 1/4000 per unit on every kind that drags by position, and never
// leaves the travel.
TEST(ValueKindDrag, PositionDragsMoveAQuarterThousandthPerUnitWithinTheTravel) {
  // 0.0625 s is position 0.5 on the quartic curve. 400 units add 400 / 4000 = 0.1 and give 0.6.
  // The return value tells whether the value moved: reaching the end answers true, pushing on from
  // there answers false.
  double seconds = 0.0625;
  YTimeValue time(seconds, 0.0, 1.0);
  EXPECT_TRUE(time.WheelStep(400));
  EXPECT_NEAR(time.GetNormalized(), 0.6, 1e-12);
  EXPECT_TRUE(time.WheelStep(1000000));
  EXPECT_EQ(time.GetNormalized(), 1.0);
  EXPECT_FALSE(time.WheelStep(1));
  EXPECT_TRUE(time.WheelStep(-1000000));
  EXPECT_EQ(seconds, 0.0);

  double hertz = 632.4555320336759;
  YLogarithmicValue frequency(hertz, 20.0, 20000.0);
  frequency.WheelStep(-400);
  EXPECT_NEAR(frequency.GetNormalized(), 0.4, 1e-12);

  // A linear time drags by its fine increment instead.
  double linear = 0.5;
  YLinearTimeValue plain(linear, 0.0, 2.0);
  // The fine increment is 2.5e-4 of the range, here 0.0005 s, so four units give 0.502 s. On a
  // straight line that equals the same share of the travel.
  plain.WheelStep(4);
  EXPECT_NEAR(linear, 0.5 + 4 * 0.0005, 1e-12);

  // An empty range starts the drag at position 0 and stays where it is.
  double fixed = 3.0;
  // With Min equal to Max there is no span to divide by, so the position has to be set to 0 rather
  // than computed.
  YRootCurveValue empty(fixed, 3.0, 3.0);
  EXPECT_EQ(empty.GetNormalized(), 0.0);
  EXPECT_FALSE(empty.WheelStep(400));
  EXPECT_EQ(fixed, 3.0);
}

TEST(ValueKindTexts, EndTextsReplaceTheNumberAtTheirEnd) {
  struct Row {
    const char* name;
    std::function<YString(double value)> text;
    std::function<YString(double position)> positionText;
    double value;
    double position;
    bool showsEnd;
  };
  double hertz = 20.0;
  YLogarithmicValueWithLowText low(hertz, 20.0, 20000.0);
  double top = 20000.0;
  YLogarithmicValueWithHighText high(top, 20.0, 20000.0);
  // The low value keeps the end text it was constructed with, while this one and the time below
  // are given another. The check further down accepts either text as an end text.
  high.EndText = "Auto";
  double seconds = 0.0;
  YTimeValue time(seconds, 0.0, 1.0);
  time.BottomText = "Auto";
  auto textOf = [](Kind& value, double& variable) {
    // Writes the bound variable directly, past the setters and their limits, so the text has to be
    // formed from the variable's present content. The captures are references to locals that
    // outlive the rows.
    return [&value, &variable](double v) {
      variable = v;
      return value.GetFormattedText();
    };
  };
  auto positionTextOf = [](Kind& value) { return [&value](double x) { return value.GetTextForNormalized(x); }; };
  // The end text covers a band of 1e-10 beside the end, in value and in position: 5e-11 above 20
  // Hz still shows it, 1e-6 above does not. A position that is NaN gets the end text from the low
  // kind but not from the high kind.
  const Row rows[] = {
      {"low at the minimum", textOf(low, hertz), positionTextOf(low), 20.0, 0.0, true},
      {"low just above", textOf(low, hertz), positionTextOf(low), 20.000001, 1e-9, false},
      {"low within 1e-10", textOf(low, hertz), positionTextOf(low), 20.00000000005, 1e-10, true},
      {"high at the maximum", textOf(high, top), positionTextOf(high), 20000.0, 1.0, true},
      {"high just below", textOf(high, top), positionTextOf(high), 19999.999, 1.0 - 1e-9, false},
      {"high within 1e-10", textOf(high, top), positionTextOf(high), 20000.0 - 5e-11, 1.0 - 5e-11, true},
      {"low at a position that is not a number", textOf(low, hertz), positionTextOf(low), 20.0, kNaN, true},
      {"high at a position that is not a number", textOf(high, top), positionTextOf(high), 19999.999, kNaN, false},
      {"time at the minimum", textOf(time, seconds), positionTextOf(time), 0.0, 0.0, true},
      {"time above", textOf(time, seconds), positionTextOf(time), 0.001, 0.01, false},
  };
  for (const Row& row : rows) {
    const YString shown = row.text(row.value);
    const YString atPosition = row.positionText(row.position);
    const bool endShown = shown == YString("Off") || shown == YString("Auto");
    EXPECT_EQ(endShown, row.showsEnd) << row.name << ": " << Printable(shown);
    EXPECT_EQ(atPosition == YString("Off") || atPosition == YString("Auto"), row.showsEnd)
        << row.name << ": " << Printable(atPosition);
  }
  // The rows left their last value in the variable, so it is set again. Away from its own end each
  // kind shows a number, the high one even at position 0.
  hertz = 632.4555320336759;
  EXPECT_EQ(low.GetFormattedText(), YString("632.5 Hz"));
  EXPECT_EQ(high.GetTextForNormalized(0.0), YString("20.00 Hz"));
  // The GUI registry tells the two apart by their records.
  EXPECT_STREQ(low.GetTypeRecord().className, "YLogarithmicValueWithLowText");
  EXPECT_STREQ(high.GetTypeRecord().className, "YLogarithmicValueWithHighText");
}

// 0.5 squared is 0.25, or 20 × log10(0.25) = -12.04 dB. Typing -6 goes the other way, 10^(-6/40) =
// 0.70795. At position 0 the square is 0 and has no logarithm, so a word replaces the number.
TEST(ValueKindTexts, ASquaredGainShowsTheDecibelsOfItsSquare) {
  double level = 0.5;
  YSquaredGainValue gain(level, 0.0, 2.0);
  EXPECT_EQ(gain.GetFormattedText(), YString("-12.0 dB"));
  EXPECT_EQ(gain.GetTextForNormalized(0.0), YString("silence"));
  EXPECT_TRUE(gain.SetFormattedText(YString("-6")));
  EXPECT_NEAR(level, 0.70795, 1e-5);
  // Its drag is the fine increment of the range.
  gain.WheelStep(10);
  EXPECT_NEAR(level, 0.70795 + 10 * 0.0005, 1e-5);
}

// A tapped period: times take it, frequencies its inverse; a period that is not above 0 (or not
// above 1e-10 s for a frequency) changes nothing and answers false.
TEST(ValueKindPeriods, TimesTakeThePeriodAndFrequenciesItsInverse) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<YValue>(double& variable)> make;
    double period;
    bool accepted;
    double expected;
  };
  auto time = [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YTimeValue>(v, 0.0, 2.0)); };
  auto linear = [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YLinearTimeValue>(v, 0.0, 2.0)); };
  auto logarithmic = [](double& v) {
    return std::unique_ptr<YValue>(std::make_unique<YLogarithmicValue>(v, 0.1, 20000.0));
  };
  auto frequency = [](double& v) {
    return std::unique_ptr<YValue>(std::make_unique<YFrequencyValue>(v, 0.1, 20000.0));
  };
  auto plain = [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YDoubleValue>(v)); };
  // An accepted period is still limited to the range: 5 s is taken, answers true and ends at 2 s.
  // A period of 0.25 s makes a frequency of 4 Hz. The bound for frequencies is strict, so exactly
  // 1e-10 s is refused. A plain double has no use for a period and also answers false.
  const Row rows[] = {
      {"time", time, 0.25, true, 0.25},
      {"time beyond its range", time, 5.0, true, 2.0},
      {"time of 0", time, 0.0, false, 1.0},
      {"time of -1", time, -1.0, false, 1.0},
      {"time of NaN", time, kNaN, false, 1.0},
      {"linear time", linear, 0.5, true, 0.5},
      {"logarithmic", logarithmic, 0.25, true, 4.0},
      {"logarithmic at 1e-10", logarithmic, 1e-10, false, 1.0},
      {"logarithmic below 0", logarithmic, -0.5, false, 1.0},
      {"linear frequency", frequency, 0.001, true, 1000.0},
      {"linear frequency of NaN", frequency, kNaN, false, 1.0},
      {"plain double", plain, 0.5, false, 1.0},
  };
  for (const Row& row : rows) {
    // Refused rows expect this starting value of 1, which shows that a refusal leaves the variable
    // untouched.
    double variable = 1.0;
    std::unique_ptr<YValue> value = row.make(variable);
    EXPECT_EQ(value->SetFromTime(row.period), row.accepted) << row.name;
    EXPECT_NEAR(variable, row.expected, 1e-12) << row.name;
  }
}

TEST(ValueKindEntryAids, TimesGetTheTempoAidAndAudibleFrequenciesTheKeyboard) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<YValue>(double& variable)> make;
    std::vector<std::string> expected;
  };
  // The keyboard depends on the range reaching into 20 to 20000 Hz. 1..21 does and gets it;
  // 0.1..20 and 20000..40000 merely touch an end and get nothing.
  const Row rows[] = {
      {"time", [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YTimeValue>(v, 0.0, 1.0)); }, {"tempo"}},
      {"logarithmic",
       [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YLogarithmicValue>(v, 20.0, 20000.0)); },
       {"keyboard 20..20000"}},
      {"linear frequency",
       [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YFrequencyValue>(v, 1.0, 21.0)); },
       {"keyboard 1..21"}},
      {"above the notes",
       [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YFrequencyValue>(v, 20000.0, 40000.0)); },
       {}},
      {"below the notes",
       [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YLogarithmicValue>(v, 0.1, 20.0)); },
       {}},
      {"log10 frequency",
       [](double& v) {
         auto value = std::make_unique<YLogFrequencyValue>(v);
         // The limits of this kind are exponents of ten, so 1 and 3 have to reach the keyboard as
         // 10 and 1000 Hz.
         value->Min = 1.0;
         value->Max = 3.0;
         return std::unique_ptr<YValue>(std::move(value));
       },
       {"keyboard 10..1000"}},
      {"root curve",
       [](double& v) { return std::unique_ptr<YValue>(std::make_unique<YRootCurveValue>(v, 0.0, 1.0)); },
       {}},
  };
  for (const Row& row : rows) {
    double variable = 0.5;
    std::unique_ptr<YValue> value = row.make(variable);
    RecordingEntryAids aids;
    value->AddEntryAids(aids);
    // Comparing the whole list also catches an additional aid, and an empty list means that none
    // was offered.
    EXPECT_EQ(aids.added, row.expected) << row.name;
  }
}

// Descriptions and stored texts that would put NaN or infinity into positions: a logarithmic
// minimum that has no logarithm, an empty range, texts that are no number.
TEST(ValueKindFaults, BadRangesAndTextsLeaveEveryPositionFinite) {
  // NaN needs its own row because a comparison such as min <= 0 is false for it and would let it
  // through to the logarithm.
  for (double min : {0.0, -5.0, kNaN}) {
    double hertz = 100.0;
    YLogarithmicValue value(hertz, min, 20000.0);
    EXPECT_EQ(value.Min, 1e-10) << min;
    EXPECT_TRUE(std::isfinite(value.LogMin)) << min;
    EXPECT_TRUE(std::isfinite(value.GetNormalized())) << min;
    EXPECT_TRUE(std::isfinite(value.ToNormalized(-3.0))) << min;
    EXPECT_EQ(value.ToNormalized(-3.0), 0.0) << min;
    value.SetNormalized(0.0);
    EXPECT_NEAR(hertz, 1e-10, 1e-20) << min;
  }
  // Raising the minimum to 1e-10 leaves the maximum at 0, so the range ends up reversed. Positions
  // still have to come out finite.
  YXMLItem item;
  item.SetAttribute(YString("min"), TextValue(YString("0")));
  item.SetAttribute(YString("max"), TextValue(YString("0")));
  YLogarithmicValue described(20.0, 20000.0);
  described.ReadDefinition(item);
  EXPECT_EQ(described.Min, 1e-10);
  EXPECT_EQ(described.Max, 0.0);
  EXPECT_TRUE(std::isfinite(described.GetNormalized()));
  EXPECT_TRUE(std::isfinite(described.FromNormalized(0.5)));

  double hertz = 500.0;
  // Equal limits make the logarithmic span zero, and an unguarded division would give NaN or
  // infinity. Position 0 is the answer for any value, inside the range or not.
  YLogarithmicValue empty(hertz, 500.0, 500.0);
  EXPECT_EQ(empty.GetNormalized(), 0.0);
  EXPECT_EQ(empty.ParseNormalized(YString("500 Hz")), 0.0);
  EXPECT_EQ(empty.ToNormalized(900.0), 0.0);

  // Number parsers commonly accept these words as real NaN and infinity, so both ways in are
  // tried: the stored text and the typed one.
  for (const char* text : {"nan", "inf", "-inf"}) {
    double seconds = 0.5;
    YTimeValue time(seconds, 0.0, 1.0);
    time.SetText(YString::Literal(text));
    time.SetFormattedText(YString::Literal(text));
    EXPECT_TRUE(std::isfinite(seconds)) << text;
    EXPECT_TRUE(std::isfinite(time.GetNormalized())) << text;
    double level = 100.0;
    YLogarithmicValue frequency(level, 20.0, 20000.0);
    frequency.SetText(YString::Literal(text));
    frequency.SetFormattedText(YString::Literal(text));
    EXPECT_TRUE(std::isfinite(level) && level >= 20.0 && level <= 20000.0) << text << " " << level;
  }
}

// RecordDiagnostic receives nothing but the text, so the messages it collects are kept at
// namespace scope, and the test empties the list before using it.
std::vector<std::string> gDiagnostics;

void RecordDiagnostic(const YString& text) { gDiagnostics.push_back(Printable(text)); }

TEST(ValueKindFaults, ARaisedMinimumIsLoggedWithTheValuesKey) {
  gDiagnostics.clear();
  const YDiagnosticSink previous = SetDiagnosticSink(&RecordDiagnostic);
  YXMLItem item;
  Describe(item, {{"id", "Cutoff"}, {"min", "-5"}});
  YLogarithmicValue value(20.0, 20000.0);
  value.ReadDefinition(item);
  // A valid minimum must not log, so this object has to leave the count at one.
  YLogarithmicValue fine(20.0, 20000.0);
  // The former sink returns before the checks, since a failing ASSERT leaves the test at once and
  // would otherwise keep the recorder installed.
  SetDiagnosticSink(previous);
  ASSERT_EQ(gDiagnostics.size(), 1u);
  EXPECT_NE(gDiagnostics[0].find("Cutoff"), std::string::npos) << gDiagnostics[0];
  EXPECT_NE(gDiagnostics[0].find("1e-10"), std::string::npos) << gDiagnostics[0];
}

TEST(ValueKindConstruction, TheFrequencyTypeStartsAtZeroBroughtToItsMinimum) {
  YLogarithmicValue frequency(20.0, 20000.0);
  EXPECT_EQ(frequency.Get(), 20.0);
  // Default keeps the unlimited 0 although the value was raised to 20. SetDefault below limits
  // again, so it goes from 1000 to 20 and reports a change.
  EXPECT_EQ(frequency.Default, 0.0);
  EXPECT_EQ(frequency.GetFormattedText(), YString("20.00 Hz"));
  EXPECT_FALSE(frequency.Discrete);
  EXPECT_EQ(&frequency.GetInputFilter(), &YNumberFilter);
  frequency.Own = 1000.0;
  EXPECT_TRUE(frequency.SetDefault());
  EXPECT_EQ(frequency.Get(), 20.0);
  EXPECT_NEAR(frequency.Inc, (20000.0 - 20.0) * 2.5e-4, 1e-12);

  double bound = 7.5;
  // The flag given with the binding becomes the initial Changed state. A bound value points at the
  // outside variable, an owned one at its own member.
  YLogarithmicValue viaBinding(YDoubleRef::Bound(bound, true), 1.0, 10.0);
  EXPECT_EQ(viaBinding.Target, &bound);
  EXPECT_EQ(viaBinding.Default, 7.5);
  EXPECT_TRUE(viaBinding.Changed);
  YLogarithmicValue own(YDoubleRef::Own(40.0), 1.0, 10.0);
  EXPECT_EQ(own.Target, &own.Own);
  EXPECT_EQ(own.Get(), 10.0);
  EXPECT_EQ(own.Default, 40.0);

  YFrequencyValue linear;
  EXPECT_EQ(linear.Get(), 1000.0);
  EXPECT_EQ(linear.Default, 1000.0);
  // The default range is 20 to 20000 Hz and the scale is linear, so 1000 Hz sits at 980 / 19980,
  // about 0.049.
  EXPECT_EQ(linear.GetNormalized(), (1000.0 - 20.0) / 19980.0);
}

}  // namespace
