/*
 * Checks filter sections from design to processing: the coefficients, the frequency response they
 * give, the combining of two sections into a pair, and what copying carries over. Design stores
 * the settings, computes the coefficients and raises the changed flag; GetPair and PrepareCascade
 * then build block tables and the pair product and clear the flag. Feedback terms are added, y =
 * b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2, so the c values have the opposite sign to a textbook
 * denominator.
 */
#include "dsp/filters/YFilterSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <vector>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/YException.h"
#include "dsp/filters/FrequencyResponse.h"
#include "support/StringPrinting.h"

namespace {

constexpr double Rate = 48000.0;
constexpr double Nyquist = Rate / 2.0;

// Here the rate comes last so that it can be left out, while Design takes it before q. Swapping
// the two would still compile, since both are double.
YFilterSection Designed(int type, double gain, double frequency = 1000.0, double q = 0.7, double rate = Rate) {
  YFilterSection s;
  s.Design(type, gain, frequency, rate, q);
  return s;
}

struct CoefficientRow {
  int type;
  double gain;
  double b0, c1, b1, c2, b2;
};

void PrintTo(const CoefficientRow& row, std::ostream* os) { *os << "type " << row.type << " at " << row.gain << " dB"; }

TEST(FilterSectionDesign, MatchesTheVerifiedCoefficientsAt1000HzAnd48kHz) {
  // The first-order rows can be checked by hand. For type 6, b0 = 1 − 0.8773058 = 0.1226942, which
  // gives gain 1 at zero frequency; for type 7, b0 = (1 + 0.8773058) / 2 and b1 = −b0, which gives
  // gain 0 there and 1 at Nyquist. The 6 dB passed in has no effect on them.
  const CoefficientRow rows[] = {
      {0, 6.0, 1.0616238, 1.8601149, -1.8601149, -0.8761657, 0.8145419},
      {1, 6.0, 1.0642763, 1.8597707, -1.8647162, -0.8758042, 0.8164735},
      {6, 6.0, 0.1226942, 0.8773058, 0.0, 0.0, 0.0},
      {7, 6.0, 0.9386529, 0.8773058, -0.9386529, 0.0, 0.0},
  };
  for (const CoefficientRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    const YFilterSection s = Designed(row.type, row.gain);
    EXPECT_NEAR(s.b0, row.b0, 1e-7);
    EXPECT_NEAR(s.c1, row.c1, 1e-7);
    EXPECT_NEAR(s.b1, row.b1, 1e-7);
    EXPECT_NEAR(s.c2, row.c2, 1e-7);
    EXPECT_NEAR(s.b2, row.b2, 1e-7);
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.type, row.type);
    EXPECT_DOUBLE_EQ(s.w0, 1000.0 * 6.283185307179586 / Rate);
  }
}

TEST(FilterSectionDesign, PeaksAtZeroGainAreUnitySections) {
  const YFilterSection peak = Designed(YFilterSection::Peak, 0.0, 3000.0, 2.0);
  // With b0 = 1, b1 = −c1 and b2 = −c2 the numerator equals the denominator, so the response is 1
  // at every frequency.
  EXPECT_DOUBLE_EQ(peak.b0, 1.0);
  EXPECT_DOUBLE_EQ(peak.b1, -peak.c1);
  EXPECT_DOUBLE_EQ(peak.b2, -peak.c2);
  // Within 1e-5 of A = 1 the matched peak is the plain one, bit for bit.
  for (double gain : {0.0, 5e-5, -5e-5}) {
    // A is 10^(gain/40), so 5e-5 dB gives about 1 + 2.9e-6, inside the 1e-5 band.
    SCOPED_TRACE(gain);
    const YFilterSection plain = Designed(YFilterSection::Peak, gain, 3000.0, 2.0);
    const YFilterSection matched = Designed(YFilterSection::PeakAnalog, gain, 3000.0, 2.0);
    EXPECT_EQ(matched.b0, plain.b0);
    EXPECT_EQ(matched.c1, plain.c1);
    EXPECT_EQ(matched.b1, plain.b1);
    EXPECT_EQ(matched.c2, plain.c2);
    EXPECT_EQ(matched.b2, plain.b2);
  }
}

TEST(FilterSectionDesign, FirstOrderTypesLeaveTheBiquadFieldsAlone) {
  for (int type : {6, 7, 11, 12, 13, 14, 15}) {
    SCOPED_TRACE(type);
    // A peak design first puts known values in gain, cosW0 and alpha. The first-order design after
    // it has to leave those three, although it is given −12 dB, and still zero c2 and b2, or the
    // old second-order terms would keep acting.
    YFilterSection s = Designed(YFilterSection::Peak, 4.0, 500.0, 1.0);
    const double cosW0 = s.cosW0;
    const double alpha = s.alpha;
    s.changed = 0;
    s.Design(type, -12.0, 2000.0, Rate, 3.0);
    EXPECT_EQ(s.gain, 4.0);
    EXPECT_EQ(s.cosW0, cosW0);
    EXPECT_EQ(s.alpha, alpha);
    EXPECT_EQ(s.c2, 0.0);
    EXPECT_EQ(s.b2, 0.0);
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.frequency, 2000.0);
    EXPECT_EQ(s.q, 3.0);
  }
}

TEST(FilterSectionDesign, ComputeBiquadTakesTheCallersGain) {
  // The dynamic equalizer redesigns at a moving gain from the stored cos w0 and alpha.
  for (int type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    YFilterSection moved = Designed(type, 0.0, 700.0, 1.3);
    // The argument is the amplitude A = 10^(gain/40), here about 0.649 for −7.5 dB, and not
    // decibels. The frequency and q enter through values stored by the design at 0 dB, so a design
    // has to come before this call.
    moved.ComputeBiquad(std::pow(10.0, -7.5 / 40.0));
    const YFilterSection designed = Designed(type, -7.5, 700.0, 1.3);
    EXPECT_NEAR(moved.b0, designed.b0, 1e-14);
    EXPECT_NEAR(moved.c1, designed.c1, 1e-14);
    EXPECT_NEAR(moved.b1, designed.b1, 1e-14);
    EXPECT_NEAR(moved.c2, designed.c2, 1e-14);
    EXPECT_NEAR(moved.b2, designed.b2, 1e-14);
  }
}

TEST(FilterSectionDesign, AnInvalidTypeRaisesAndKeepsTheCoefficients) {
  for (int type : {16, -1, 1000, -2147483647 - 1}) {
    SCOPED_TRACE(type);
    YFilterSection s = Designed(YFilterSection::HighShelf, 3.0);
    const YFilterSection before = s;
    try {
      s.Design(type, -6.0, 2500.0, 44100.0, 2.0);
      ADD_FAILURE() << "no exception";
    } catch (const YException& e) {
      EXPECT_EQ(e.GetMessage(), YString("Invalid filter type."));
      EXPECT_EQ(e.GetCode(), kErrorInvalidArgument);
    }
    // After the exception the coefficients still belong to the 3 dB shelf, while type, frequency
    // and gain already hold the refused request.
    EXPECT_EQ(s.b0, before.b0);
    EXPECT_EQ(s.c1, before.c1);
    EXPECT_EQ(s.b1, before.b1);
    EXPECT_EQ(s.c2, before.c2);
    EXPECT_EQ(s.b2, before.b2);
    // The design values are written before the coefficients would be.
    EXPECT_EQ(s.type, type);
    EXPECT_EQ(s.frequency, 2500.0);
    EXPECT_EQ(s.gain, -6.0);
  }
}

// A magnitude the section must have at a probe frequency.
struct ResponseRow {
  const char* what;
  int type;
  double gain;
  double probe;
  double expected;  // linear magnitude
  double tolerance;
};

void PrintTo(const ResponseRow& row, std::ostream* os) { *os << row.what; }

// The analog peaking prototype's gain at the Nyquist frequency, which the matched peak keeps.
double AnalogPeakAtNyquist(double gain, double frequency, double q) {
  // Frequencies are in radians per sample, so Nyquist is s = iπ and the centre is w. The square
  // root of the gain, a, multiplies the middle term of the numerator and divides that of the
  // denominator: at s = iw the ratio is a², the full gain.
  const double a = std::pow(10.0, gain / 40.0);
  const std::complex<double> s(0.0, M_PI);
  const double w = 2.0 * M_PI * frequency / Rate;
  return std::abs((s * s + s * a * w / q + w * w) / (s * s + s * w / (a * q) + w * w));
}

TEST(FilterSectionResponse, EveryTypeHasItsShape) {
  const double g6 = DecibelsToGain(6.0);
  // The shelves reach half their decibels at the centre frequency, so a 6 dB shelf is tested there
  // against 3 dB.
  const double g3 = DecibelsToGain(3.0);
  // Each row is designed at 1000 Hz with a Q of 0.7, which is why the second-order low-pass and
  // high-pass have gain 0.7 at the centre: their gain there equals Q. The bilinear low-pass is
  // first order and has √0.5 at its corner. The matched peaks and the notch centre get a wider
  // tolerance than the other rows.
  const ResponseRow rows[] = {
      {"peak at the centre", 0, 6.0, 1000.0, g6, 1e-9},
      {"cut at the centre", 0, -9.0, 1000.0, DecibelsToGain(-9.0), 1e-9},
      {"peak at DC", 0, 6.0, 0.0, 1.0, 1e-9},
      {"peak at Nyquist", 0, 6.0, Nyquist, 1.0, 1e-9},
      {"matched peak at the centre", 1, 6.0, 1000.0, g6, 1e-6},
      {"matched cut at the centre", 1, -9.0, 1000.0, DecibelsToGain(-9.0), 1e-6},
      {"matched peak at DC", 1, 6.0, 0.0, 1.0, 1e-6},
      {"matched peak at Nyquist", 1, 6.0, Nyquist, AnalogPeakAtNyquist(6.0, 1000.0, 0.7), 1e-6},
      {"wide matched peak at Nyquist", 1, 12.0, Nyquist, AnalogPeakAtNyquist(12.0, 1000.0, 0.7), 1e-6},
      {"low shelf at DC", 2, 6.0, 0.0, g6, 1e-9},
      {"low shelf at the centre", 2, 6.0, 1000.0, g3, 1e-9},
      {"low shelf at Nyquist", 2, 6.0, Nyquist, 1.0, 1e-9},
      {"high shelf at DC", 3, 6.0, 0.0, 1.0, 1e-9},
      {"high shelf at the centre", 3, 6.0, 1000.0, g3, 1e-9},
      {"high shelf at Nyquist", 3, 6.0, Nyquist, g6, 1e-9},
      {"low-pass at DC", 4, 0.0, 0.0, 1.0, 1e-9},
      {"low-pass at the centre", 4, 0.0, 1000.0, 0.7, 1e-9},
      {"low-pass at Nyquist", 4, 0.0, Nyquist, 0.0, 1e-9},
      {"high-pass at DC", 5, 0.0, 0.0, 0.0, 1e-9},
      {"high-pass at the centre", 5, 0.0, 1000.0, 0.7, 1e-9},
      {"high-pass at Nyquist", 5, 0.0, Nyquist, 1.0, 1e-9},
      {"first-order low-pass at DC", 6, 0.0, 0.0, 1.0, 1e-9},
      {"first-order high-pass at DC", 7, 0.0, 0.0, 0.0, 1e-9},
      {"first-order high-pass at Nyquist", 7, 0.0, Nyquist, 1.0, 1e-9},
      {"band-pass at the centre", 8, 0.0, 1000.0, 1.0, 1e-9},
      {"band-pass at DC", 8, 0.0, 0.0, 0.0, 1e-9},
      {"band-pass at Nyquist", 8, 0.0, Nyquist, 0.0, 1e-9},
      {"notch at the centre", 9, 0.0, 1000.0, 0.0, 1e-6},
      {"notch at DC", 9, 0.0, 0.0, 1.0, 1e-9},
      {"notch at Nyquist", 9, 0.0, Nyquist, 1.0, 1e-9},
      {"all-pass at 100 Hz", 10, 0.0, 100.0, 1.0, 1e-12},
      {"all-pass at the centre", 10, 0.0, 1000.0, 1.0, 1e-12},
      {"all-pass at 15 kHz", 10, 0.0, 15000.0, 1.0, 1e-12},
      {"first-order all-pass at 100 Hz", 11, 0.0, 100.0, 1.0, 1e-12},
      {"first-order all-pass at 15 kHz", 11, 0.0, 15000.0, 1.0, 1e-12},
      {"fixed-zero low-pass at DC", 12, 0.0, 0.0, 1.0, 1e-9},
      {"fixed-zero high-pass at DC", 13, 0.0, 0.0, 0.0, 1e-9},
      {"bilinear low-pass at DC", 14, 0.0, 0.0, 1.0, 1e-12},
      {"bilinear low-pass at the corner", 14, 0.0, 1000.0, std::sqrt(0.5), 1e-12},
      {"bilinear low-pass at Nyquist", 14, 0.0, Nyquist, 0.0, 1e-12},
      {"bilinear high-pass at DC", 15, 0.0, 0.0, 0.0, 1e-12},
      {"bilinear high-pass at Nyquist", 15, 0.0, Nyquist, 1.0, 1e-12},
  };
  for (const ResponseRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    const YFilterSection s = Designed(row.type, row.gain);
    EXPECT_NEAR(std::abs(SectionResponse(s, row.probe, Rate)), row.expected, row.tolerance);
  }
}

TEST(FilterSectionResponse, NotchIsDeeperThan100Decibels) {
  const YFilterSection s = Designed(YFilterSection::Notch, 0.0, 3150.0, 4.0);
  // −100 dB is a magnitude of 1e-5. An exact zero gives minus infinity, which also passes.
  EXPECT_LT(20.0 * std::log10(std::abs(SectionResponse(s, 3150.0, Rate))), -100.0);
}

TEST(FilterSectionResponse, ComplementaryTypesSumToTheIdentity) {
  for (double frequency : {30.0, 1000.0, 9000.0}) {
    const YFilterSection lowZero = Designed(12, 0.0, frequency);
    const YFilterSection highZero = Designed(13, 0.0, frequency);
    const YFilterSection lowBilinear = Designed(14, 0.0, frequency);
    const YFilterSection highBilinear = Designed(15, 0.0, frequency);
    for (double probe : {0.0, 50.0, 1000.0, 7000.0, 20000.0, Nyquist}) {
      SCOPED_TRACE(testing::Message() << frequency << " Hz probed at " << probe << " Hz");
      // The responses are added as complex numbers because the two halves differ in phase. At the
      // bilinear corner they are (1 − i)/2 and (1 + i)/2: each has magnitude 0.707, and the sum is
      // 1.
      const auto zero = SectionResponse(lowZero, probe, Rate) + SectionResponse(highZero, probe, Rate);
      const auto bilinear = SectionResponse(lowBilinear, probe, Rate) + SectionResponse(highBilinear, probe, Rate);
      EXPECT_NEAR(std::abs(zero - 1.0), 0.0, 1e-12);
      EXPECT_NEAR(std::abs(bilinear - 1.0), 0.0, 1e-12);
    }
  }
}

TEST(FilterSectionResponse, AllPassNetworkRowsPassEveryFrequencyAtUnitGain) {
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    YFilterSection sections[8];
    DesignAllPassNetwork(sections, row);
    EXPECT_EQ(sections[6].type, YFilterSection::AllPass);
    EXPECT_EQ(sections[6].sampleRate, 44100.0);
    for (double probe : {20.0, 440.0, 3000.0, 12000.0, 21000.0}) {
      std::complex<double> h = 1.0;
      for (const YFilterSection& s : sections) h *= SectionResponse(s, probe, 44100.0);
      EXPECT_NEAR(std::abs(h), 1.0, 1e-12);
    }
  }
  YFilterSection sections[8];
  DesignAllPassNetwork(sections, 1);
  // Even sections take the first four pairs of a row, odd ones the last four.
  EXPECT_EQ(sections[0].frequency, 3653.41648);
  EXPECT_EQ(sections[1].frequency, 5442.672761);
  EXPECT_EQ(sections[7].q, 0.936966);
  // Rows run from 0 to 3, and an index on either side of that range raises an exception.
  EXPECT_THROW(DesignAllPassNetwork(sections, 4), YException);
  EXPECT_THROW(DesignAllPassNetwork(sections, -1), YException);
}

TEST(FilterSection, TypeNames) {
  EXPECT_STREQ(YFilterSection::SectionTypeNames[0], "Peak");
  EXPECT_STREQ(YFilterSection::SectionTypeNames[1], "PeakAnalog");
  EXPECT_STREQ(YFilterSection::SectionTypeNames[9], "Notch");
  // Types 10 and 11, the second-order and the first-order all-pass, share a name, so a name does
  // not identify a type.
  EXPECT_STREQ(YFilterSection::SectionTypeNames[10], "AllPass");
  EXPECT_STREQ(YFilterSection::SectionTypeNames[11], "AllPass");
}

TEST(FilterSectionPair, IsCombinedOnceAndAgainOnlyAfterADesign) {
  YFilterSection sections[2];
  sections[0].Design(YFilterSection::Peak, 5.0, 800.0, Rate, 1.0);
  sections[1].Design(YFilterSection::HighShelf, -3.0, 6000.0, Rate, 0.7);
  // The members run y1, x1, y2, x2, so the first state has y1 = 1 and x2 = 4. Values other than
  // zero make a clearing visible.
  YFilterSectionState states[2] = {{1.0, 2.0, 3.0, 4.0}, {5.0, 6.0, 7.0, 8.0}};

  // The first call combines the two sections, zeroes both states and clears both changed flags.
  // The product is stored in the first section, so the pointer is good as long as that section
  // stays in place.
  YFilterSectionPair* pair = sections[0].GetPair(sections[1], &states[0], &states[1]);
  EXPECT_EQ(pair, &sections[0].pair);
  EXPECT_EQ(sections[0].pairCombined, 1);
  EXPECT_EQ(states[0].y1, 0.0);
  EXPECT_EQ(states[1].x2, 0.0);
  EXPECT_EQ(sections[0].changed, 0);
  EXPECT_EQ(sections[1].changed, 0);
  EXPECT_NE(sections[0].blockTable, nullptr);
  EXPECT_NE(sections[1].blockTable, nullptr);
  EXPECT_NE(pair->blockTable, nullptr);
  EXPECT_EQ(pair->changed, 0);
  EXPECT_DOUBLE_EQ(pair->B0, sections[0].b0 * sections[1].b0);

  // Nothing designed since: the same pair, untouched.
  pair->B0 = 12.5;
  states[0] = {1.0, 2.0, 3.0, 4.0};
  // The 12.5 is a marker: a recombination would overwrite it with the product, so finding it after
  // this call shows that none took place.
  EXPECT_EQ(sections[0].GetPair(sections[1], &states[0], &states[1]), pair);
  EXPECT_EQ(pair->B0, 12.5);
  EXPECT_EQ(states[0].y1, 1.0);

  // A design of the second section recombines but keeps the states.
  sections[1].Design(YFilterSection::LowPass, 0.0, 9000.0, Rate, 0.7);
  EXPECT_EQ(sections[0].GetPair(sections[1], &states[0], &states[1]), pair);
  // The product of two quadratics has five numerator terms; the lowest is the product of the b0
  // values and the highest that of the b2 values. Checking both ends shows that the new low-pass
  // has gone in.
  EXPECT_DOUBLE_EQ(pair->B0, sections[0].b0 * sections[1].b0);
  EXPECT_DOUBLE_EQ(pair->B4, sections[0].b2 * sections[1].b2);
  EXPECT_EQ(states[0].y1, 1.0);
  EXPECT_EQ(sections[1].changed, 0);

  // The states may be left out.
  YFilterSection alone[2];
  alone[0].Design(YFilterSection::Peak, 1.0, 100.0, Rate, 1.0);
  alone[1].Design(YFilterSection::Peak, 1.0, 200.0, Rate, 1.0);
  EXPECT_EQ(alone[0].GetPair(alone[1], nullptr, nullptr), &alone[0].pair);
}

// A pair comes back from GetPair with its block table built for the design it now holds, its
// changed flag clear. Left changed for a kernel to rebuild lazily, as first written, the table
// would still describe the earlier design until then, and rebuilding it inside the kernels would
// need the pair's lock on the audio path wherever two threads run one pair.
TEST(FilterSectionPair, ComesBackWithTheTableOfItsNewDesign) {
  YFilterSection sections[2];
  sections[0].Design(YFilterSection::Peak, 5.0, 800.0, Rate, 1.0);
  sections[1].Design(YFilterSection::HighShelf, -3.0, 6000.0, Rate, 0.7);
  sections[0].GetPair(sections[1], nullptr, nullptr);
  sections[1].Design(YFilterSection::LowPass, 0.0, 2000.0, Rate, 0.7);
  const YFilterSectionPair* pair = sections[0].GetPair(sections[1], nullptr, nullptr);
  EXPECT_EQ(pair->changed, 0);
  ASSERT_NE(pair->blockTable, nullptr);
  // Row 4, the response to x[n]: B0, B1 + B0·C1, … of the product just combined.
  const double* impulse = pair->blockTable + 4 * 4;
  EXPECT_DOUBLE_EQ(impulse[0], pair->B0);
  EXPECT_DOUBLE_EQ(impulse[1], pair->B1 + pair->B0 * pair->C1);
  EXPECT_DOUBLE_EQ(pair->B0, sections[0].b0 * sections[1].b0);
}

TEST(FilterSectionPair, PrepareCascadeCombinesThePairsOfAPairedCascadeOnly) {
  YFilterSection sections[3];
  sections[0].Design(YFilterSection::Peak, 5.0, 800.0, Rate, 1.0);
  sections[1].Design(YFilterSection::HighShelf, -3.0, 6000.0, Rate, 0.7);
  sections[2].Design(YFilterSection::LowPass, 0.0, 9000.0, Rate, 0.7);
  YFilterSection::PrepareCascade(sections, 3);
  // Pairing has not been allowed yet, so no product is made, but each section gets its own block
  // table.
  EXPECT_EQ(sections[0].pairCombined, 0);
  for (const YFilterSection& s : sections) EXPECT_NE(s.blockTable, nullptr);

  sections[0].pairingAllowed = 1;
  sections[1].Design(YFilterSection::HighShelf, -2.0, 6000.0, Rate, 0.7);
  YFilterSection::PrepareCascade(sections, 3);
  EXPECT_EQ(sections[0].pairCombined, 1);
  EXPECT_EQ(sections[2].pairCombined, 0);
  EXPECT_DOUBLE_EQ(sections[0].pair.B0, sections[0].b0 * sections[1].b0);
  for (const YFilterSection& s : sections) EXPECT_EQ(s.changed, 0);
}

TEST(FilterSectionPair, ChangingTheFormClearsTheHistories) {
  YFilterSection sections[2];
  YFilterSectionState states[2] = {{1.0, 2.0, 3.0, 4.0}, {5.0, 6.0, 7.0, 8.0}};
  // The last argument says whether the cascade runs in pairs. Histories are cleared when it
  // differs from the form the sections are in: false keeps them, true clears, true again keeps,
  // false clears.
  YFilterSection::EnterForm(sections, states, 2, false);
  EXPECT_EQ(states[1].x2, 8.0);
  YFilterSection::EnterForm(sections, states, 2, true);
  EXPECT_EQ(states[0].y1, 0.0);
  EXPECT_EQ(states[1].x2, 0.0);
  states[1].x2 = 8.0;
  YFilterSection::EnterForm(sections, states, 2, true);
  EXPECT_EQ(states[1].x2, 8.0);
  YFilterSection::EnterForm(sections, states, 2, false);
  EXPECT_EQ(states[1].x2, 0.0);
  // A single section runs alike in both forms.
  states[0].y1 = 3.0;
  YFilterSection::EnterForm(sections, states, 1, true);
  EXPECT_EQ(states[0].y1, 3.0);
}

TEST(FilterSectionCopy, NeverSharesTheBlockTablesOrThePair) {
  YFilterSection sections[2];
  sections[0].Design(YFilterSection::LowShelf, 4.0, 200.0, Rate, 0.7);
  sections[1].Design(YFilterSection::Notch, 0.0, 50.0, Rate, 8.0);
  sections[0].pairingAllowed = 1;
  sections[0].GetPair(sections[1], nullptr, nullptr);

  // A block table lies inside its own object, so a copied pointer would still reach into the
  // source. The copy starts with null tables, no combined pair and changed = 1, which marks its
  // tables as still to be built; the coefficients, cosW0 and pairingAllowed carry over.
  const YFilterSection copy = sections[0];
  EXPECT_EQ(copy.pairCombined, 0);
  EXPECT_EQ(copy.blockTable, nullptr);
  EXPECT_EQ(copy.pair.blockTable, nullptr);
  EXPECT_EQ(copy.changed, 1);
  EXPECT_EQ(copy.pairingAllowed, 1);
  EXPECT_EQ(copy.b0, sections[0].b0);
  EXPECT_EQ(copy.c2, sections[0].c2);
  EXPECT_EQ(copy.cosW0, sections[0].cosW0);

  YFilterSection assigned;
  assigned.Design(YFilterSection::Peak, 1.0, 100.0, Rate, 1.0);
  assigned = sections[0];
  EXPECT_EQ(assigned.pairCombined, 0);
  EXPECT_EQ(assigned.blockTable, nullptr);
  EXPECT_EQ(assigned.alpha, sections[0].alpha);

  // Growing an array of sections copies them; each combines its pair again in its new place.
  std::vector<YFilterSection> array(2);
  array[0].Design(YFilterSection::Peak, 2.0, 300.0, Rate, 1.0);
  array[1].Design(YFilterSection::Peak, 2.0, 600.0, Rate, 1.0);
  array[0].GetPair(array[1], nullptr, nullptr);
  const double product = array[0].pair.B0;
  // Growing moves the sections to new storage, so a pair pointer taken before is invalid from here
  // on and GetPair has to be called again.
  array.resize(40);
  YFilterSectionPair* pair = array[0].GetPair(array[1], nullptr, nullptr);
  EXPECT_EQ(pair, &array[0].pair);
  EXPECT_EQ(pair->B0, product);
  // The table starts somewhere in the first four doubles of its area, not necessarily at the very
  // first. Both bounds together show that the pointer belongs to the pair in its new place.
  EXPECT_GE(pair->blockTable, pair->blockTableArea);
  EXPECT_LT(pair->blockTable, pair->blockTableArea + 4);
}

// A band cascade keeps bare designs; a section made or overwritten from one runs the new design in
// the block and pair forms, never the tables or the pair it combined before.
TEST(FilterSectionCopy, FromADesignRunsThatDesignInEveryForm) {
  YFilterSectionDesign designs[2];
  designs[0].Design(YFilterSection::HighShelf, -5.0, 3000.0, Rate, 0.8);
  designs[1].Design(YFilterSection::Peak, 7.0, 250.0, Rate, 2.0);
  std::vector<float> input(700);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(std::sin(0.05 * i) + (i % 7 == 0));

  // The designs alone, one at a time in double.
  std::vector<float> expected(input.size());
  YFilterSectionState rest[2] = {};
  for (std::size_t i = 0; i < input.size(); ++i) {
    double y = input[i];
    for (int k = 0; k < 2; ++k) {
      const YFilterSectionDesign& d = designs[k];
      YFilterSectionState& m = rest[k];
      const double out = d.b0 * section::Finite(y) + d.b1 * m.x1 + d.b2 * m.x2 + d.c1 * m.y1 + d.c2 * m.y2;
      // The braces are evaluated before the assignment, so the old y1 and x1 move to the second
      // places while the new output and input take the first.
      m = {out, y, m.y1, m.x1};
      y = out;
    }
    expected[i] = static_cast<float>(y);
  }

  for (const bool pairs : {false, true}) {
    SCOPED_TRACE(pairs ? "pairs" : "blocks");
    YFilterSection sections[2];
    // Different designs go in first and get their tables and pair built, so that anything left
    // over from them would spoil the output below.
    sections[0].Design(YFilterSection::Notch, 0.0, 60.0, Rate, 9.0);
    sections[1].Design(YFilterSection::LowPass, 0.0, 900.0, Rate, 0.7);
    sections[0].pairingAllowed = pairs ? 1 : 0;
    YFilterSection::PrepareCascade(sections, 2);  // tables and pair of the old designs
    sections[0] = designs[0];
    sections[0].pairingAllowed = pairs ? 1 : 0;
    // Takes the other route into a section: construction from a design, then assignment of one
    // section to another.
    const YFilterSection made(designs[1]);
    sections[1] = made;
    YFilterSectionState states[2] = {};
    std::vector<float> output(input.size());
    // No PrepareCascade follows the overwriting, so the new designs have to take effect through
    // this call alone. The order of the sections and the zero states match the reference loop
    // above.
    SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, states, 2, input.data(), output.data(),
                                                            static_cast<int>(input.size()), pairs);
    for (std::size_t i = 0; i < input.size(); ++i) {
      ASSERT_NEAR(output[i], expected[i], 2e-5 * (1.0 + std::fabs(expected[i]))) << i;
    }
  }
}

}  // namespace
