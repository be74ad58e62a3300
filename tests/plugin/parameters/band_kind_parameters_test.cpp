/*
 * Checks how the band parameters turn positions from 0 to 1 into texts, read typed texts back and
 * apply values. Each kind has its own curve between position and value: a fourth power for band
 * width and optional times, a logarithm for frequencies, a square root of the gain for levels. The
 * last fixture stands in for a band set and counts what a parameter wrapped in YBandSetParameter
 * reports to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YBandWidthParameter.h"
#include "plugin/parameters/YDecibelParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "plugin/parameters/YTimeParameter.h"
#include "support/StringPrinting.h"

namespace {

// The frequency parameter holds the base-10 logarithm of the hertz; these limits are log10(20) and
// log10(20000), three decades apart.
constexpr double MinX = 1.3010299956639813;
constexpr double MaxX = 4.301029995663981;

std::string Text(const YParameterBase& parameter, double x) { return Printable(parameter.GetTextForNormalized(x)); }

// The inverse of Q = 20 - 19.95 × width^(1/4): Q 20 gives 0 and Q 0.05 gives 1. The base is
// negative for a Q below 20, but the even power makes the result positive.
double QToWidth(double q) { return std::pow((q - 20.0) / 19.95, 4.0); }

}  // namespace

TEST(BandWidthParameter, TextsOfPositions) {
  YBandWidthParameter width;
  const struct {
    // Position 0.5 has the fourth root 0.8409, and 20 - 19.95 × 0.8409 gives 3.22. A larger
    // position means a wider band and a smaller Q.
    double x;
    const char* text;
  } rows[] = {{0.0, "20.00"}, {1.0, "0.05"}, {0.8746168546108438, "0.71"}, {0.5, "3.22"}};
  for (const auto& row : rows) EXPECT_EQ(Text(width, row.x), row.text) << row.x;
  // Nothing has been set yet, so this is the width a new parameter starts with.
  EXPECT_EQ(Printable(width.GetText()), "0.71");
}

TEST(BandWidthParameter, TypedQ) {
  YBandWidthParameter width;
  const struct {
    const char* text;
    double x;
  } rows[] = {{"0.707", QToWidth(0.707)},
              {"0,707", QToWidth(0.707)},
              {"25", 0.0},  // held to Q 20, the narrowest band
              {"40", 0.0},
              {"20", 0.0},
              {"0", 1.0},
              {"0.04", 1.0},
              {"-3", 1.0},
              {"no number", 1.0}};
  // Values below Q 0.05 are held to the widest position, 1, and a text without a number ends there
  // too.
  for (const auto& row : rows) {
    EXPECT_NEAR(width.ParseNormalized(YString::Literal(row.text)), row.x, 1e-12) << row.text;
  }
  // A literal position, so that the check does not rest on QToWidth alone.
  EXPECT_NEAR(width.ParseNormalized(YString("0.707")), 0.8746, 5e-5);
}

TEST(FrequencyParameter, TextsAndParses) {
  double value = MinX;
  YFrequencyParameter frequency(value, MinX, MaxX);
  // 1000 Hz has the logarithm 3, which lies at (3 - 1.301) / 3, about 0.566 of the range.
  const double thousand = (3.0 - MinX) / (MaxX - MinX);
  EXPECT_EQ(Text(frequency, thousand), Printable(FrequencyToText(1000.0)));
  EXPECT_EQ(Printable(frequency.GetText()), Printable(FrequencyToText(20.0)));
  EXPECT_NEAR(frequency.ParseNormalized(YString("1000")), thousand, 1e-12);
  EXPECT_NEAR(frequency.ParseNormalized(YString("1 kHz")), thousand, 1e-12);
  EXPECT_NEAR(frequency.ParseNormalized(YString("1,5 kHz")), (std::log10(1500.0) - MinX) / (MaxX - MinX), 1e-12);
  // Zero and negative numbers have no logarithm. Parsing still has to return a position and gives
  // 0, whereas SetFormattedText below refuses such a text and returns false.
  for (const char* none : {"0", "-20", "Off", ""}) {
    EXPECT_EQ(frequency.ParseNormalized(YString::Literal(none)), 0.0) << none;
  }
  // A text without a frequency keeps the value.
  frequency.Value.Put(3.0);
  EXPECT_FALSE(frequency.Value.SetFormattedText(YString("-5")));
  EXPECT_EQ(frequency.Value.Get(), 3.0);
  // The value becomes log10(100) = 2, not 100.
  EXPECT_TRUE(frequency.Value.SetFormattedText(YString("100")));
  EXPECT_NEAR(frequency.Value.Get(), 2.0, 1e-15);
}

TEST(OptionalTimeParameter, BottomTextQuarticTimes) {
  double value = 0.0;
  YOptionalTimeParameter time(value, 0.0, 1.0);
  // The time in seconds is the fourth power of the position: 0.5 gives 0.0625 s, shown as "62 ms".
  // The bottom text also covers positions just above 0, such as 1e-10.
  const struct {
    double x;
    const char* text;
  } rows[] = {{0.0, "Off"}, {1e-10, "Off"}, {0.5, "62 ms"}, {1.0, "1000 ms"}, {std::sqrt(std::sqrt(0.0123)), "12 ms"}};
  for (const auto& row : rows) EXPECT_EQ(Text(time, row.x), row.text) << row.x;
  EXPECT_EQ(Printable(time.GetText()), "Off");
  time.Value.BottomText = "Auto";
  EXPECT_EQ(Printable(time.GetText()), "Auto");
  // Put takes the value in seconds, not a position.
  time.Value.Put(0.0123);
  EXPECT_EQ(Printable(time.GetText()), "12 ms");
  // Typed in milliseconds; the position is the fourth root of the value's.
  EXPECT_NEAR(time.ParseNormalized(YString("15")), std::sqrt(std::sqrt(0.015)), 1e-12);
  EXPECT_NEAR(time.ParseNormalized(YString("62,5")), 0.5, 1e-12);
  // The applied value follows the same curve.
  time.ApplyNormalized(0.5);
  EXPECT_DOUBLE_EQ(time.GetApplied(), 0.0625);
}

TEST(TimeParameter, LinearCurve) {
  double value = 0.0;
  // With the linear curve over 0 to 1 s the position equals the seconds. This class shows "0 ms"
  // at the bottom instead of a word, and short times get a decimal.
  YTimeParameter time(value, 0.0, 1.0, YTimeValue::Curve::Linear);
  EXPECT_EQ(Text(time, 0.0), "0 ms");
  EXPECT_EQ(Text(time, 0.002), "2.0 ms");
  EXPECT_EQ(Text(time, 0.5), "500 ms");
  EXPECT_NEAR(time.ParseNormalized(YString("250")), 0.25, 1e-12);
  time.ApplyNormalized(0.25);
  EXPECT_DOUBLE_EQ(time.GetApplied(), 0.25);
}

TEST(DecibelParameter, SquareRootOfAGain) {
  double value = 0.0;
  YDecibelParameter level(value, 0.0, 1.0);
  EXPECT_EQ(Printable(level.GetText()), "silence");
  // The value 0.5 is the root of a gain of 0.25, and 20 × log10(0.25) is about -12.04 dB.
  EXPECT_EQ(Text(level, 0.5), "-12.0 dB");
  EXPECT_EQ(Text(level, 1.0), Printable(GainToDecibelText(1.0)));
  EXPECT_NEAR(level.ParseNormalized(YString("-6")), std::sqrt(std::pow(10.0, -6.0 / 20.0)), 1e-12);
  EXPECT_NEAR(level.ParseNormalized(YString("-12,0412")), 0.5, 1e-5);
}

namespace {

struct CountingBandSet : YBandSetLink {
  void OnBandParameterChanged(YParameterBase& parameter) override {
    ++changes;
    last = &parameter;
  }
  void TakeOverBandValues() override { ++takeOvers; }
  int changes = 0;
  int takeOvers = 0;
  YParameterBase* last = nullptr;
};

}  // namespace

TEST(BandSetParameter, EveryChangeTellsTheBandSetOnce) {
  CountingBandSet bandSet;
  double value = 0.0;
  YBandSetParameter<YDecibelParameter> level(value, 0.0, 1.0);
  // Without a band set attached, a change must work and report to nobody.
  level.ApplyNormalized(0.5);
  EXPECT_EQ(bandSet.changes, 0);
  level.BandSet = &bandSet;
  const struct {
    const char* step;
    void (*run)(YBandSetParameter<YDecibelParameter>&);
    // The take-over count expected after the step, summed over all steps so far.
    int takeOvers;
  } steps[] = {
      {"set", [](auto& p) { p.SetNormalized(0.25); }, 0},
      {"set unchanged", [](auto& p) { p.SetNormalized(0.25); }, 0},
      {"apply", [](auto& p) { p.ApplyNormalized(0.75); }, 0},
      {"take over", [](auto& p) { p.SyncApplied(); }, 1},
  };
  int expected = 0;
  for (const auto& step : steps) {
    step.run(level);
    // Each step adds exactly one report, even the set that changes nothing; SyncApplied adds its
    // own as well as a take-over.
    EXPECT_EQ(bandSet.changes, ++expected) << step.step;
    EXPECT_EQ(bandSet.takeOvers, step.takeOvers) << step.step;
    EXPECT_EQ(bandSet.last, &level) << step.step;
  }
  // The apply of 0.75 left the edited value at 0.25, and SyncApplied then copied that 0.25 over
  // the applied one.
  EXPECT_EQ(value, 0.25);
  EXPECT_EQ(level.GetApplied(), 0.25);
}

TEST(BandWidthParameter, ATypedQChangesTheWidthOnlyWhenItMoves) {
  YBandWidthParameter width;
  width.Value.Put(QToWidth(2.0));
  EXPECT_FALSE(width.Value.SetFormattedText(YString("2")));
  EXPECT_TRUE(width.Value.SetFormattedText(YString("2,5")));
  EXPECT_NEAR(width.Value.Get(), QToWidth(2.5), 1e-15);
  // Unlike a frequency, the width does not keep its value on a text without a number: it moves to
  // 1, the widest band.
  EXPECT_TRUE(width.Value.SetFormattedText(YString("nothing")));
  EXPECT_EQ(width.Value.Get(), 1.0);
}
