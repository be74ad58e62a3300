/*
 * Checks the texts shown for times, percentages, levels, frequencies, notes, pan and phase, and
 * the reading of a typed frequency. The functions that take one double share a parameterized test:
 * each row holds a function pointer, an input and the expected text, and the suites below group
 * the rows by unit. The millisecond conversion takes an extra flag and so has its own row type and
 * fixture. Most rows sit at the edges where the number of decimals changes or where a special word
 * replaces the number.
 */
#include "foundation/text/ValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "support/StringPrinting.h"

namespace {

// NaN fails every ordered comparison, so its rows show the fallback text of a function: silence,
// -inf, center or an empty text.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct DoubleTextRow {
  const char* function;
  // A plain function pointer, so a function fits in this table only if it takes one double and
  // returns a YString.
  YString (*convert)(double);
  double input;
  const char* expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// row type. It makes a failing parameter readable where the default would be a dump of its bytes.
void PrintTo(const DoubleTextRow& row, std::ostream* out) {
  *out << row.function << '(' << row.input << ") -> '" << Printable(YString::Literal(row.expected)) << '\'';
}

class DoubleTexts : public testing::TestWithParam<DoubleTextRow> {};

TEST_P(DoubleTexts, GiveTheExpectedText) {
  const DoubleTextRow& row = GetParam();
  EXPECT_EQ(row.convert(row.input), YString::Literal(row.expected));
}

// Takes the printed name and the pointer from the same token, so they cannot differ.
#define ROW(function, input, expected) DoubleTextRow{#function, function, input, expected}

// Decimals depend on the magnitude in milliseconds: three below 0.1, two below 1, one below 10 and
// none from there on. So 0.00005 s is 0.05 ms and prints as 0.050, while 0.0001 s already prints
// as 0.10. The sign does not affect the choice, and 5e-11 s counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Milliseconds, DoubleTexts,
    testing::Values(ROW(SecondsToMillisecondsText, 0.0, "0 ms"), ROW(SecondsToMillisecondsText, 5e-11, "0 ms"),
                    ROW(SecondsToMillisecondsText, 0.00005, "0.050 ms"),
                    ROW(SecondsToMillisecondsText, 0.0005, "0.50 ms"), ROW(SecondsToMillisecondsText, 0.005, "5.0 ms"),
                    ROW(SecondsToMillisecondsText, 0.0123, "12 ms"), ROW(SecondsToMillisecondsText, -0.25, "-250 ms"),
                    // Each precision ends exactly at its threshold.
                    ROW(SecondsToMillisecondsText, 0.0001, "0.10 ms"), ROW(SecondsToMillisecondsText, 0.001, "1.0 ms"),
                    ROW(SecondsToMillisecondsText, 0.01, "10 ms"), ROW(SecondsToMillisecondsText, -0.00005, "-0.050 ms")));

// The input is a fraction: 0.005 is 0.5% and gets two decimals, 0.01 is 1% and gets one. The
// signed form adds a plus to positive values but none to zero.
INSTANTIATE_TEST_SUITE_P(
    Percent, DoubleTexts,
    testing::Values(ROW(PercentToText, 0.5, "50.0%"), ROW(PercentToText, 0.005, "0.50%"), ROW(PercentToText, 0.01, "1.0%"),
                    ROW(PercentToText, -0.5, "-50.0%"), ROW(PercentToText, 0.0, "0.00%"),
                    ROW(SignedPercentToText, 0.25, "+25.0%"), ROW(SignedPercentToText, 0.0, "0.00%"),
                    ROW(SignedPercentToText, 0.005, "+0.50%"), ROW(SignedPercentToText, -0.25, "-25.0%")));

// The level is 20 * log10(gain), so 0.5 gives -6.02. A gain of 3.17 is about 10.02 dB and prints
// with one decimal, 3.16 is about 9.99 dB and keeps two. Zero, negative and NaN gains have no
// logarithm and get the fixed word.
INSTANTIATE_TEST_SUITE_P(
    Decibels, DoubleTexts,
    testing::Values(ROW(GainToDecibelText, 1.0, "0.00 dB"), ROW(GainToDecibelText, 10.0, "20.0 dB"),
                    ROW(GainToDecibelText, 0.5, "-6.02 dB"), ROW(GainToDecibelText, 0.0, "silence"),
                    ROW(GainToDecibelText, -1.0, "silence"), ROW(GainToDecibelText, kNaN, "silence"),
                    ROW(GainToDecibelText, 1e-10, "-200.0 dB"),
                    // 10 dB is the first level with one decimal.
                    ROW(GainToDecibelText, 3.17, "10.0 dB"), ROW(GainToDecibelText, 3.16, "9.99 dB"),
                    ROW(GainToDecibelText, 0.1, "-20.0 dB"), ROW(GainToDecibelNumber, 0.0, "-inf"),
                    ROW(GainToDecibelNumber, kNaN, "-inf"), ROW(GainToDecibelNumber, 0.5, "-6.02"),
                    ROW(GainToDecibelNumber, 10.0, "20.0")));

// Below 10 kHz the decimals shrink as the value grows, which keeps four significant digits. The
// slack under each power of ten handles values that would round up to it: 9.9999999999 prints as
// 10.00, not as 10.000 with the decimals of the smaller range. At 9999.99999999 the value is still
// under the slack, so it stays in hertz and rounds to 10000.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, DoubleTexts,
    testing::Values(ROW(FrequencyToText, 440.0, "440.0 Hz"), ROW(FrequencyToText, 1000.0, "1000 Hz"),
                    ROW(FrequencyToText, 12345.0, "12.3 kHz"), ROW(FrequencyToText, 0.5, "0.5000 Hz"),
                    ROW(FrequencyToText, 5.0, "5.000 Hz"), ROW(FrequencyToText, 0.0, "0 Hz"),
                    ROW(FrequencyToText, 9.9998e-6, "0 Hz"), ROW(FrequencyToText, -440.0, "-440.0 Hz"),
                    // Each threshold sits just below its power of ten.
                    ROW(FrequencyToText, 9999.9999999999, "10.0 kHz"), ROW(FrequencyToText, 9999.99999999, "10000 Hz"),
                    ROW(FrequencyToText, 999.9999999999, "1000 Hz"), ROW(FrequencyToText, 999.9, "999.9 Hz"),
                    ROW(FrequencyToText, 99.9999999999, "100.0 Hz"), ROW(FrequencyToText, 99.99, "99.99 Hz"),
                    ROW(FrequencyToText, 9.9999999999, "10.00 Hz"), ROW(FrequencyToText, 9.999, "9.999 Hz"),
                    ROW(FrequencyToText, 0.9999999999, "1.000 Hz"), ROW(FrequencyToText, 0.9999, "0.9999 Hz")));

// The nearest note is 69 + 12 * log2(f / 440), rounded, and the cents are the distance from it.
// For 443 Hz that is 1200 * log2(443 / 440), about 11.8, shown as +12. At 1 Hz the note is about
// -36.4, rounded to -36, and floor(-36 / 12) - 1 gives octave -4. Inputs without a finite positive
// pitch give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Notes, DoubleTexts,
    testing::Values(ROW(FrequencyToNoteText, 440.0, "A4"), ROW(FrequencyToNoteText, 261.63, "C4"),
                    ROW(FrequencyToNoteText, 0.0, ""), ROW(FrequencyToNoteText, -440.0, ""),
                    ROW(FrequencyToNoteText, kNaN, ""), ROW(FrequencyToNoteText, kInfinity, ""),
                    ROW(FrequencyToNoteText, 466.16, "A#4"), ROW(FrequencyToNoteText, 8.1758, "C-1"),
                    // Below note 0 the octave still floors.
                    ROW(FrequencyToNoteText, 7.7169, "B-2"), ROW(FrequencyToNoteText, 1.0, "C-4"),
                    ROW(FrequencyToCentsText, 440.0, "0 cents"), ROW(FrequencyToCentsText, 443.0, "+12 cents"),
                    ROW(FrequencyToCentsText, 438.0, "-8 cents"), ROW(FrequencyToCentsText, 0.0, ""),
                    ROW(FrequencyToCentsText, kNaN, ""), ROW(FrequencyToNoteCentsText, 440.0, "A4 (0 cents)"),
                    ROW(FrequencyToNoteCentsText, 440.8, "A4 (+3 cents)"), ROW(FrequencyToNoteCentsText, 258.0, "C4 (-24 cents)"),
                    ROW(FrequencyToNoteCentsText, 0.0, "")));

// Pan counts as center only at zero or extremely close to it: 2e-10 already names a side although
// its percentage rounds to 0. Phase is a fraction of a turn, so 0.25 is 90 degrees, and zero is
// written as 0% without decimals.
INSTANTIATE_TEST_SUITE_P(PanAndPhase, DoubleTexts,
                         testing::Values(ROW(PanToText, 0.0, "center"), ROW(PanToText, kNaN, "center"),
                                         ROW(PanToText, 0.5, "50% right"), ROW(PanToText, -1.0, "100% left"),
                                         ROW(PanToText, 2e-10, "0% right"), ROW(PanToText, -2e-10, "0% left"),
                                         ROW(PhaseToText, 0.25, "90\xB0 (25.0%)"), ROW(PhaseToText, 0.0, "0\xB0 (0%)"),
                                         ROW(PhaseToText, -0.5, "-180\xB0 (-50.0%)"),
                                         ROW(PhaseToText, 5e-11, "0\xB0 (0%)")));

#undef ROW

struct MillisecondRow {
  std::int32_t milliseconds;
  bool compact;
  const char* expected;
};

void PrintTo(const MillisecondRow& row, std::ostream* out) {
  *out << row.milliseconds << (row.compact ? " compact" : "") << " -> '" << row.expected << '\'';
}

class MillisecondTexts : public testing::TestWithParam<MillisecondRow> {};

TEST_P(MillisecondTexts, GiveTheExpectedText) {
  const MillisecondRow& row = GetParam();
  EXPECT_EQ(MillisecondsToText(row.milliseconds, row.compact), YString::Literal(row.expected));
}

// Whole seconds look the same in both forms. Otherwise the compact form gives plain milliseconds
// and the long one a decimal comma with trailing zeros removed: 1050 is 1 s and 050, hence 1,05.
// The magnitude of the smallest int32, 2147483648, does not fit the type, so negating it in 32
// bits would break the last row.
INSTANTIATE_TEST_SUITE_P(
    Rows, MillisecondTexts,
    testing::Values(MillisecondRow{2000, false, "2 s"}, MillisecondRow{2000, true, "2 s"},
                    MillisecondRow{1500, false, "1,5"}, MillisecondRow{1500, true, "1500ms"},
                    MillisecondRow{0, false, "0 s"}, MillisecondRow{0, true, "0 s"}, MillisecondRow{1050, false, "1,05"},
                    MillisecondRow{1005, false, "1,005"}, MillisecondRow{250, false, "0,25"},
                    // The sign is written once, in front of the digits of the magnitude.
                    MillisecondRow{-1500, false, "-1,5"}, MillisecondRow{-500, false, "-0,5"},
                    MillisecondRow{-2000, false, "-2 s"}, MillisecondRow{-1500, true, "-1500ms"},
                    MillisecondRow{std::numeric_limits<std::int32_t>::min(), false, "-2147483,648"}));

// The octave is the note divided by 12, minus 1: 60 / 12 - 1 = 4.
TEST(NoteNumberToText, NamesNotesWithSharpsAndOctaves) {
  EXPECT_EQ(NoteNumberToText(60), YString("C4"));
  EXPECT_EQ(NoteNumberToText(69), YString("A4"));
  EXPECT_EQ(NoteNumberToText(0), YString("C-1"));
  EXPECT_EQ(NoteNumberToText(61), YString("C#4"));
  EXPECT_EQ(NoteNumberToText(127), YString("G9"));
  // Callers pass 0 to 127; below that the names go on by floor division.
  EXPECT_EQ(NoteNumberToText(-1), YString("B-2"));
  // Floor division gives -178956971 with remainder 4, which is E, and the octave is one lower.
  // Truncating division would leave a negative remainder.
  EXPECT_EQ(NoteNumberToText(std::numeric_limits<std::int32_t>::min()), YString("E-178956972"));
}

// Point and comma both work as decimal separator, the unit is matched in any case, and a number
// without one is hertz. A unit without a number gives 0.
TEST(TextToFrequency, ReadsHertzAndKilohertz) {
  EXPECT_DOUBLE_EQ(TextToFrequency(YString("1.5 kHz")), 1500.0);
  EXPECT_DOUBLE_EQ(TextToFrequency(YString("1,5KHZ")), 1500.0);
  EXPECT_DOUBLE_EQ(TextToFrequency(YString("440")), 440.0);
  EXPECT_DOUBLE_EQ(TextToFrequency(YString("440 Hz")), 440.0);
  EXPECT_DOUBLE_EQ(TextToFrequency(YString("kHz")), 0.0);
  EXPECT_DOUBLE_EQ(TextToFrequency(Units(u"2 khz")), 2000.0);
}

TEST(TextToFrequency, ReadsBackWhatFrequencyToTextWrites) {
  for (const double hertz : {0.5, 5.0, 44.0, 440.0, 4400.0, 12300.0}) {
    SCOPED_TRACE(hertz);
    // The tolerance is relative because the text keeps only a few significant digits.
    EXPECT_NEAR(TextToFrequency(FrequencyToText(hertz)), hertz, hertz * 1e-3);
  }
}

}  // namespace
