/*
 * Checks how a multiparameter turns its normalised value into text and reads typed text back into
 * a value. Tables of rows cover the modes that need only a mode, banks or a format string, and
 * separate tests cover state that changes between calls, links to target parameters and links that
 * lead back to themselves. Each test builds its own plugin, so no setting carries over from one to
 * another. GetValueText and ValueFromText are called directly, without an audio block being
 * processed first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/multiparameters/YMultiParameter.h"
#include "support/MultiParameterPlugin.h"
#include "support/StringPrinting.h"

namespace {

using M = YMultiParameter;

// One case of the value-to-text table. With an empty banks list SetBanks is not called, and cyclic
// then has no effect.
struct TextRow {
  const char* label;
  std::int32_t mode;
  std::int32_t valueMode;
  std::vector<const char*> banks;
  bool cyclic;
  double v;
  const char* text;
};

// GoogleTest finds this overload through the row's namespace and uses it to name the row in a
// failure, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const TextRow& row, std::ostream* out) { *out << row.label << " at " << row.v; }

class MultiParameterValueTextTable : public ::testing::TestWithParam<TextRow> {};

// Compares whole strings, so the number of decimals, the sign and the spacing before a unit are
// part of what each row fixes.
TEST_P(MultiParameterValueTextTable, ShowsTheModesText) {
  const TextRow& row = GetParam();
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  if (!row.banks.empty()) SetBanks(m, row.banks, row.cyclic);
  // The mode is set after the banks so that the row's own mode is the one in force. The row "bank
  // name outside Banks" depends on it: it has four banks but runs in Normal, and must show 50.0%
  // and no name.
  m.Mode = row.mode;
  m.ValueMode = row.valueMode;
  EXPECT_EQ(Printable(m.GetValueText(row.v)), row.text);
}

// With these four banks the position is 3 * v, counted from 0 at A, or 4 * v when cyclic, because
// the way from D back to A is then a step too.
const std::vector<const char*> kABCD = {"A", "B", "C", "D"};

INSTANTIATE_TEST_SUITE_P(
    Rows, MultiParameterValueTextTable,
    ::testing::Values(
        TextRow{"percents", M::Normal, M::ValuePercents, {}, false, 0.25, "25.0%"},
        TextRow{"bipolar", M::Normal, M::ValueBipolarPercents, {}, false, 0.75, "+50.0%"},
        TextRow{"bank name outside Banks", M::Normal, M::ValueByBankName, kABCD, false, 0.5, "50.0%"},
        TextRow{"first parameter without links", M::Normal, M::ValueByFirstParameter, {}, false, 0.5, "50.0%"},
        TextRow{"blend", M::Banks, M::ValueByBankNamesWithPercents, kABCD, false, 0.5, "50% B, 50% C"},
        TextRow{"blend 30/70", M::Banks, M::ValueByBankNamesWithPercents, kABCD, false, 1.7 / 3.0, "30% B, 70% C"},
        TextRow{"blend just below B", M::Banks, M::ValueByBankNamesWithPercents, kABCD, false, 0.9995 / 3.0, "B"},
        TextRow{"blend just above B", M::Banks, M::ValueByBankNamesWithPercents, kABCD, false, 1.0005 / 3.0, "B"},
        TextRow{"blend at the end", M::Banks, M::ValueByBankNamesWithPercents, kABCD, false, 1.0, "D"},
        TextRow{"cyclic wraps", M::Banks, M::ValueByBankName, kABCD, true, 1.0, "A"},
        TextRow{"nearest bank", M::Banks, M::ValueByBankName, kABCD, false, 0.4, "B"},
        TextRow{"log", M::Banks, M::ValueByBankNameInterpolatedLog, {"100 Hz", "1000 Hz"}, false, 0.5, "316.2 Hz"},
        TextRow{"linear", M::Banks, M::ValueByBankNameInterpolated, {"100 Hz", "1000 Hz"}, false, 0.5, "550.0 Hz"},
        TextRow{"linear from 1000", M::Banks, M::ValueByBankNameInterpolated, {"1000 Hz", "4000 Hz"}, false, 0.5,
                "2500 Hz"},
        TextRow{"plus sign", M::Banks, M::ValueByBankNameInterpolated, {"+1 dB", "+3 dB"}, false, 0.5, "+2.00 dB"},
        TextRow{"negative", M::Banks, M::ValueByBankNameInterpolated, {"-12 dB", "+0 dB"}, false, 0.25, "-9.00 dB"},
        TextRow{"not numeric", M::Banks, M::ValueByBankNameInterpolated, {"Soft", "100"}, false, 0.6, "100"},
        TextRow{"bank number", M::Banks, M::ValueByBankNumber, kABCD, false, 0.5, "2.50"},
        TextRow{"bank number and name", M::Banks, M::ValueByBankNumberAndName, kABCD, false, 0.5, "2.50 C"},
        TextRow{"one bank spans nothing", M::Banks, M::ValueByBankNumber, {"Only"}, false, 0.7, "1.00"},
        TextRow{"one cyclic bank", M::Banks, M::ValueByBankNamesWithPercents, {"Only"}, true, 0.5,
                "50% Only, 50% Only"}));

// Each flag is tested alone, and the previous one is cleared first. The ends match within a small
// tolerance: 1 - 1e-11 still reads as Off, while 0.999 is an ordinary 99.9%. The origin is the
// Centre of the value, here moved to 0.5.
TEST(MultiParameterValueText, OffAtTheMarkedEndsAndOrigin) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.MinIsOff = true;
  EXPECT_EQ(Printable(m.GetValueText(0.0)), "Off");
  EXPECT_EQ(Printable(m.GetValueText(0.001)), "0.10%");
  m.MinIsOff = false;
  m.MaxIsOff = true;
  EXPECT_EQ(Printable(m.GetValueText(1.0 - 1e-11)), "Off");
  EXPECT_EQ(Printable(m.GetValueText(0.999)), "99.9%");
  m.MaxIsOff = false;
  m.OriginIsOff = true;
  m.Value.Value.Centre = 0.5;
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "Off");
  EXPECT_EQ(Printable(m.GetValueText(0.6)), "60.0%");
}

// Five steps lie at 0, 0.25, 0.5, 0.75 and 1, and 0.3 is shown as the nearest, 25.0%. The exact
// 30.0% needs both the multiparameter's flag and the plugin's stepless; taking away either one
// brings the steps back.
TEST(MultiParameterValueText, StepsUnlessSteplessContinuousIsAllowed) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.StepCount.Value.Assign(5);
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "25.0%");
  m.GUIAllowSteppedContinous = true;
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "30.0%");
  plugin.stepless = false;
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "25.0%");

  // Interpolated names need a stepped value while stepped continuous values are allowed.
  SetBanks(m, {"100 Hz", "1000 Hz"});
  m.ValueMode = M::ValueByBankNameInterpolated;
  m.StepCount.Value.Assign(1);
  // Plain interpolation would give 100 + 0.3 * 900 = 370 Hz. With a step count of 1 the nearest
  // bank's name is shown as it is. With 3 steps, 0.3 moves to 0.5 and the names are interpolated
  // there, giving 550.0 Hz.
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "100 Hz");
  m.StepCount.Value.Assign(3);
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "550.0 Hz");
}

// The text comes from the parameter that the first link drives, at the value the link would send
// it. Halfway between 0.2 and 0.6 is 0.4, which this row prints as "400 u".
TEST(MultiParameterValueText, ShowsTheFirstTargetsText) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.Value.Value.Target = 0.2;
  *link.MaxValue.Value.Target = 0.6;
  m.ValueMode = M::ValueByFirstParameter;
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "400 u");

  SetBanks(m, kABCD);
  // At 0.5 the position among four banks is 1.5, so only banks 1 and 2 count: halfway between 0.1
  // and 0.3 is 0.2. The link's own Value and MaxValue play no part here.
  link.GetWritableBanks()[1] = 0.1;
  link.GetWritableBanks()[2] = 0.3;
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "200 u");

  // The plugin has a single row, so index 7 names no parameter. The result is an empty text, not a
  // percentage.
  link.ParameterIndex = 7;
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "");
}

// One case of a user format: text outside braces is copied, and each {expression;style} is
// replaced by its formatted result.
struct FormatRow {
  const char* format;
  double v;
  const char* text;
};

// The quotes keep the row with the empty format readable in a failure message.
void PrintTo(const FormatRow& row, std::ostream* out) { *out << "'" << row.format << "' at " << row.v; }

class MultiParameterFormatTable : public ::testing::TestWithParam<FormatRow> {};

TEST_P(MultiParameterFormatTable, FormatsTheValue) {
  const FormatRow& row = GetParam();
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = M::ValueExpression;
  m.VMExpression = YString::FromLatin1(row.format);
  EXPECT_EQ(Printable(m.GetValueText(row.v)), row.text);
}

// A number after the semicolon sets the decimals: -3 gives none and 25 gives ten. An empty or
// unknown style falls back to the two decimals of a bare {x}, and style names ignore case. For
// "note", 0.5 * 880 is 440 Hz, hence A4. SR is the sample rate, 48000 here. A closing brace
// without an opening one is plain text, whereas an unclosed brace or a bad expression replaces the
// entire text with the error message.
INSTANTIATE_TEST_SUITE_P(
    Rows, MultiParameterFormatTable,
    ::testing::Values(FormatRow{"Gain: {x*100;1}%", 0.25, "Gain: 25.0%"},
                      FormatRow{"{x*1000;frequency}", 0.44, "440.0 Hz"},
                      FormatRow{"{x*1000;FREQUENCY}", 0.44, "440.0 Hz"},
                      FormatRow{"{x;percents}", 0.5, "50.0%"},
                      FormatRow{"{x*880;note}", 0.5, "A4"},
                      FormatRow{"{x;bogus}", 0.5, "0.50"},
                      FormatRow{"{x*1000;-3}", 0.25, "250"},
                      FormatRow{"{x/3;25}", 1.0, "0.3333333333"},
                      FormatRow{"{x;}", 0.5, "0.50"},
                      FormatRow{"{x}{x*2}", 1.0, "1.002.00"},
                      FormatRow{"a{x;0}b{x*2;0}c", 1.0, "a1b2c"},
                      FormatRow{"{SR/1000;0} kHz", 0.0, "48 kHz"},
                      FormatRow{"no placeholder", 0.3, "no placeholder"},
                      FormatRow{"", 0.3, ""},
                      FormatRow{"{x", 0.3, "Missing '}'"},
                      FormatRow{"{x}}", 1.0, "1.00}"},
                      FormatRow{"{x)}", 0.3, "Expression 'x)' terminated before ending."}));

// The error belongs to the format and not to the value, so a second value shows the same message.
// Assigning a corrected format is enough to recover; no other call is needed.
TEST(MultiParameterValueText, AFormatErrorShowsUntilTheFormatChanges) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = M::ValueExpression;
  m.VMExpression = "{x*100";
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "Missing '}'");
  EXPECT_EQ(Printable(m.GetValueText(0.7)), "Missing '}'");
  m.VMExpression = "{x*100;0}";
  EXPECT_EQ(Printable(m.GetValueText(0.5)), "50");
  // Only the letter case changed: the compiled format stays.
  m.VMExpression = "{X*100;0}";
  EXPECT_EQ(m.ValueFormat->FormatText, YString("{x*100;0}"));
  EXPECT_EQ(Printable(m.GetValueText(0.25)), "25");
}

// 5000 nested parentheses must end in a message and not exhaust the stack. Only a fragment of the
// message is compared.
TEST(MultiParameterValueText, AFormatNestedTooDeeplyShowsItsMessage) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = M::ValueExpression;
  std::string format = "{" + std::string(5000, '(') + "x" + std::string(5000, ')') + "}";
  m.VMExpression = YString::FromLatin1(format.c_str());
  const std::string text = Printable(m.GetValueText(0.5));
  EXPECT_NE(text.find("too deeply nested"), std::string::npos);
}

// One case of the opposite direction: typed text in, normalised value out.
struct ParseRow {
  const char* label;
  std::int32_t mode;
  std::int32_t valueMode;
  std::vector<const char*> banks;
  bool cyclic;
  const char* text;
  double value;
};

void PrintTo(const ParseRow& row, std::ostream* out) { *out << row.label << " '" << row.text << "'"; }

class MultiParameterParseTable : public ::testing::TestWithParam<ParseRow> {};

TEST_P(MultiParameterParseTable, ReadsTheTypedText) {
  const ParseRow& row = GetParam();
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  if (!row.banks.empty()) SetBanks(m, row.banks, row.cyclic);
  m.Mode = row.mode;
  m.ValueMode = row.valueMode;
  EXPECT_NEAR(m.ValueFromText(YString::FromLatin1(row.text)), row.value, 1e-9);
}

// Bank number n gives (n - 1) / 3 with four banks, or (n - 1) / 4 when cyclic, so "3" reads as 2/3
// or 0.5. Bank numbers are clamped, but percents are not: "150" stays 1.5. Bipolar text t gives (t
// / 100 + 1) / 2. "1e999" overflows to infinity and reads as 0. Names match partly and without
// regard to case; on a tie the first bank wins, and without a match the result is 0. For the banks
// 5, 5 and 15, "10" lies halfway through the second pair: 1.5 / 2 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Rows, MultiParameterParseTable,
    ::testing::Values(
        ParseRow{"percents", M::Normal, M::ValuePercents, {}, false, "50", 0.5},
        ParseRow{"percents unclamped", M::Normal, M::ValuePercents, {}, false, "150", 1.5},
        ParseRow{"comma", M::Normal, M::ValuePercents, {}, false, "12,5", 0.125},
        ParseRow{"bipolar", M::Normal, M::ValueBipolarPercents, {}, false, "0", 0.5},
        ParseRow{"bipolar left", M::Normal, M::ValueBipolarPercents, {}, false, "-100", 0.0},
        ParseRow{"not finite", M::Normal, M::ValuePercents, {}, false, "1e999", 0.0},
        ParseRow{"bank number", M::Banks, M::ValueByBankNumber, kABCD, false, "3", 2.0 / 3.0},
        ParseRow{"bank number cyclic", M::Banks, M::ValueByBankNumber, kABCD, true, "3", 0.5},
        ParseRow{"bank number clamped", M::Banks, M::ValueByBankNumber, kABCD, false, "9", 1.0},
        ParseRow{"bank number and name", M::Banks, M::ValueByBankNumberAndName, kABCD, false, "2.5 C", 0.5},
        ParseRow{"percents in Banks", M::Banks, M::ValuePercents, kABCD, false, "30", 0.3},
        ParseRow{"bank name", M::Banks, M::ValueByBankName, {"Warm Pad", "Lead 2", "Bass"}, false, "lead", 0.5},
        ParseRow{"bank name, first best", M::Banks, M::ValueByBankName, {"Pad", "Lead", "Pad"}, false, "pad", 0.0},
        ParseRow{"bank name, second best", M::Banks, M::ValueByBankName, {"Lead", "Pad", "Pad"}, false, "pad", 0.5},
        ParseRow{"bank name, no score", M::Banks, M::ValueByBankName, {"Warm Pad", "Lead 2"}, false, "zzz", 0.0},
        ParseRow{"one bank", M::Banks, M::ValueByBankName, {"Only"}, false, "only", 0.0},
        ParseRow{"one bank number", M::Banks, M::ValueByBankNumber, {"Only"}, false, "3", 0.0},
        ParseRow{"interpolated", M::Banks, M::ValueByBankNameInterpolated, {"100 Hz", "1000 Hz"}, false, "550",
                 0.5},
        ParseRow{"interpolated second pair", M::Banks, M::ValueByBankNameInterpolated, {"0", "10", "20"}, false,
                 "15", 0.75},
        ParseRow{"interpolated equal pair skipped", M::Banks, M::ValueByBankNameInterpolated, {"5", "5", "15"},
                 false, "10", 0.75},
        ParseRow{"interpolated log", M::Banks, M::ValueByBankNameInterpolatedLog, {"100 Hz", "1000 Hz"}, false,
                 "316.22776601683796", 0.5},
        // Outside every pair: the general rule, percent of the typed number.
        ParseRow{"interpolated outside", M::Banks, M::ValueByBankNameInterpolated, {"100 Hz", "1000 Hz"}, false,
                 "20", 0.2}));

// Without an expression the typed number is returned as it is, even above 1. The result of an
// expression is limited: 250 / 100 = 2.5 becomes 1, and the undefined 0/0 becomes 0.
TEST(MultiParameterValueFromText, TheUserExpressionReadsTheNumber) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = M::ValueExpression;
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("25")), 25.0);
  m.VMExpressionToValue = "x/100";
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("25")), 0.25);
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("250")), 1.0);
  m.VMExpressionToValue = "x/SR";
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("24000")), 0.5);
  m.VMExpressionToValue = "0/0";
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("1")), 0.0);
  // An expression that does not compile is ignored.
  m.VMExpressionToValue = "x/";
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("25")), 25.0);
  EXPECT_TRUE(m.ValueFormat->ParseExpression == nullptr);
}

TEST(MultiParameterValueFromText, SearchesTheFirstTargetsMapping) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.Value.Value.Target = 0.2;
  *link.MaxValue.Value.Target = 0.6;
  m.ValueMode = M::ValueByFirstParameter;
  EXPECT_NEAR(m.ValueFromText(YString("400 u")), 0.5, 1e-9);
  EXPECT_NEAR(m.ValueFromText(YString("200 u")), 0.0, 1e-9);
  // A falling mapping.
  link.Invert = true;
  EXPECT_NEAR(m.ValueFromText(YString("300 u")), 0.75, 1e-9);
  // A target outside the table reads as 0, which the falling mapping reaches at its end.
  link.ParameterIndex = 9;
  EXPECT_NEAR(m.ValueFromText(YString("300 u")), 1.0, 1e-9);
}

// "700 u" is 0.7, halfway between bank 1 (0.5) and bank 2 (0.9): position 1.5 of 3, so 0.5.
TEST(MultiParameterValueFromText, FindsTheBankPairOfTheFirstTargetsValue) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  SetBanks(m, kABCD);
  m.ValueMode = M::ValueByFirstParameter;
  const double banks[] = {0.1, 0.5, 0.9, 0.9};
  for (int k = 0; k < 4; ++k) link.GetWritableBanks()[k] = banks[k];
  EXPECT_NEAR(m.ValueFromText(YString("700 u")), 0.5, 1e-12);
  EXPECT_NEAR(m.ValueFromText(YString("100 u")), 0.0, 1e-12);
  // Equal neighbours give the lower bank.
  link.GetWritableBanks()[1] = 0.1;
  EXPECT_NEAR(m.ValueFromText(YString("100 u")), 0.0, 1e-12);
  // Beyond every bank: the target's normalised value searched as outside Banks (the identity).
  EXPECT_NEAR(m.ValueFromText(YString("950 u")), 0.95, 1e-9);

  // Through the inverse of a bent shape; with evenly spread banks the result is the shape's input.
  const double even[] = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
  for (int k = 0; k < 4; ++k) link.GetWritableBanks()[k] = even[k];
  link.SetShapeEnabled(true);
  YEnvelope& shape = link.GetWritableShape();
  shape.DeletePoints();
  shape.AddPoint(0.0, 0.0);
  shape.AddPoint(0.5, 0.8);
  shape.AddPoint(1.0, 1.0);
  // Built once all three points are in place, so that the curve holds the finished shape before it
  // is used below.
  link.BuildShapeCurve();
  const double x = m.ValueFromText(YString("700 u"));
  // Checked by a round trip, since the exact x depends on how the curve runs between its points.
  // The bound of 0.6 proves that the shape was inverted at all: without that step x would be 0.7.
  EXPECT_NEAR(link.ApplyShape(x), 0.7, 1e-9);
  EXPECT_LT(x, 0.6);
}

// The link drives the multiparameter's own value, so asking for the target's text leads back to
// the same multiparameter. The inner request answers with the plain percentage, which ends the
// recursion. Reading text has no such answer and gives 0, whether it starts at the multiparameter
// or at its Value.
TEST(MultiParameterValueText, ALinkOnItsOwnValueRecursesOnce) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  YMultiParameterTarget& link = plugin.AddTarget(0, plugin.AddParameterRow(m.Value));
  link.FullRange = 4;
  *link.Value.Value.Target = 0.0;
  *link.MaxValue.Value.Target = 1.0;
  m.ValueMode = M::ValueByFirstParameter;
  EXPECT_EQ(Printable(m.GetValueText(0.3)), "30.0%");
  EXPECT_EQ(Printable(m.Value.GetTextForNormalized(0.3)), "30.0%");
  EXPECT_EQ(m.ValueFromText(YString("30")), 0.0);
  EXPECT_EQ(m.Value.ParseNormalized(YString("30")), 0.0);
  // The flags are free again afterwards.
  m.ValueMode = M::ValuePercents;
  EXPECT_DOUBLE_EQ(m.ValueFromText(YString("30")), 0.3);
}

TEST(MultiParameterValueText, TwoMultiParametersOnEachOtherStopAfterOneRound) {
  MultiParameterPlugin plugin(2);
  const std::int32_t row0 = plugin.AddParameterRow(plugin[0].Value);
  const std::int32_t row1 = plugin.AddParameterRow(plugin[1].Value);
  // Each pair holds a multiparameter and the row of the other one, which closes the loop. Both
  // rows must exist before the links are added.
  for (auto [m, row] : {std::pair{0, row1}, std::pair{1, row0}}) {
    YMultiParameterTarget& link = plugin.AddTarget(m, row);
    *link.Value.Value.Target = 0.0;
    *link.MaxValue.Value.Target = 1.0;
    plugin[m].ValueMode = M::ValueByFirstParameter;
  }
  // 0 shows 1's text, which shows 0's: its percentage.
  EXPECT_EQ(Printable(plugin[0].GetValueText(0.25)), "25.0%");
  EXPECT_NEAR(plugin[0].ValueFromText(YString("25")), 0.0, 1e-9);
}

}  // namespace
