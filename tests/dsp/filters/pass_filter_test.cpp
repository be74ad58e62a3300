/*
 * Checks how PassFilter turns a side, a log10 frequency, a type index and a sample rate into an
 * on/off switch and a cascade of second-order sections. A table of rows feeds one parameterised
 * test that designs a fresh filter per row and compares the switch first, then the sections. The
 * remaining tests cover what a switched-off design leaves behind, the Q table against its closed
 * form, the type names, and the slope computed from the designed coefficients.
 */
#include "dsp/filters/PassFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/filters/ButterworthQTable.h"
#include "support/StringPrinting.h"

namespace {

struct DesignRow {
  std::string name;
  PassFilter::Side side;
  double frequency;  // Hz
  int type;
  double rate;
  bool on;
  int sectionType;  // of every section, when on with sections
  std::vector<double> qs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DesignRow's namespace;
// otherwise failures would dump the row's raw bytes.
void PrintTo(const DesignRow& row, std::ostream* os) { *os << row.name; }

class PassFilterDesignTable : public testing::TestWithParam<DesignRow> {};

TEST_P(PassFilterDesignTable, SwitchesAndSections) {
  const DesignRow& row = GetParam();
  PassFilter filter;
  filter.Design(row.side, std::log10(row.frequency), row.type, row.rate);
  ASSERT_EQ(filter.On, row.on);
  if (!row.on) {
    // The filter is new, so Count still holds its initial value unless an off design wrote to it.
    EXPECT_EQ(filter.Count, PassFilter::SectionCapacity) << "an off filter keeps its sections";
    return;
  }
  // Must be fatal: the loop runs to filter.Count and would index past the end of row.qs on a
  // mismatch.
  ASSERT_EQ(filter.Count, static_cast<int>(row.qs.size()));
  for (int k = 0; k < filter.Count; ++k) {
    const YFilterSectionDesign& section = filter.Sections[k];
    EXPECT_EQ(section.type, row.sectionType) << "section " << k;
    // The table gives Qs to about six digits, so 6.37275 may itself be off by 5e-6.
    EXPECT_NEAR(section.q, row.qs[k], 5e-6) << "section " << k;
    // Relative tolerance, because the frequency went through log10 and back.
    EXPECT_NEAR(section.frequency, row.frequency, 1e-9 * row.frequency) << "section " << k;
    EXPECT_EQ(section.sampleRate, row.rate);
  }
}

constexpr auto HP = PassFilter::HighPass;
constexpr auto LP = PassFilter::LowPass;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The rows sit on both sides of each limit. At 22050 Hz, 0.499 of the rate is 11002.95 Hz, so
// 11025 and 12000 Hz switch off. Type n from 2 to 11 gives n - 1 sections, and type 40 gives the
// same ten as type 11.
INSTANTIATE_TEST_SUITE_P(
    Rows, PassFilterDesignTable,
    testing::Values(
        DesignRow{"HighPassAt20HzIsOff", HP, 20.0, 2, 48000.0, false, 0, {}},
        DesignRow{"HighPassAt20_5HzIsOff", HP, 20.5, 2, 48000.0, false, 0, {}},
        DesignRow{"HighPassAt21HzIsOn", HP, 21.0, 2, 48000.0, true, YFilterSectionDesign::HighPass, {0.707107}},
        DesignRow{"HighPassAt30kHzAt48kHzIsOff", HP, 30000.0, 2, 48000.0, false, 0, {}},
        DesignRow{"HighPassAbove0_499RateIsOff", HP, 11025.0, 2, 22050.0, false, 0, {}},
        DesignRow{"HighPassTypeOffIsOnWithoutSections", HP, 100.0, 0, 48000.0, true, 0, {}},
        DesignRow{"HighPass6IsOneFirstOrderSection", HP, 100.0, 1, 48000.0, true, YFilterSectionDesign::HighPass6,
                  {0.7071067811865476}},
        DesignRow{"HighPassType2IsOneSection", HP, 100.0, 2, 48000.0, true, YFilterSectionDesign::HighPass, {0.707107}},
        DesignRow{"HighPassType3IsTwoSections", HP, 100.0, 3, 48000.0, true, YFilterSectionDesign::HighPass,
                  {1.30656, 0.541196}},
        DesignRow{"HighPassType11IsTenSections", HP, 100.0, 11, 48000.0, true, YFilterSectionDesign::HighPass,
                  {6.37275, 2.14183, 1.30656, 0.95694, 0.769885, 0.657543, 0.586414, 0.541196, 0.514208, 0.501546}},
        DesignRow{"TypeAboveTheTableIsTheLargest", HP, 100.0, 40, 48000.0, true, YFilterSectionDesign::HighPass,
                  {6.37275, 2.14183, 1.30656, 0.95694, 0.769885, 0.657543, 0.586414, 0.541196, 0.514208, 0.501546}},
        DesignRow{"NegativeTypeCountsAsOff", HP, 100.0, -3, 48000.0, true, 0, {}},
        DesignRow{"LowPassAt20kHzIsOff", LP, 20000.0, 2, 48000.0, false, 0, {}},
        DesignRow{"LowPassAt19999HzIsOn", LP, 19999.0, 2, 48000.0, true, YFilterSectionDesign::LowPass, {0.707107}},
        DesignRow{"LowPassHasNoLowerLimit", LP, 10.0, 3, 48000.0, true, YFilterSectionDesign::LowPass, {1.30656, 0.541196}},
        DesignRow{"LowPassAbove0_499RateIsOff", LP, 12000.0, 2, 22050.0, false, 0, {}},
        DesignRow{"LowPass6IsOneFirstOrderSection", LP, 5000.0, 1, 48000.0, true, YFilterSectionDesign::LowPass6,
                  {0.7071067811865476}},
        DesignRow{"RateBelowOneDesignsNothing", HP, 100.0, 2, 0.5, false, 0, {}},
        DesignRow{"RateNotANumberDesignsNothing", LP, 100.0, 2, NaN, false, 0, {}},
        DesignRow{"FrequencyNotANumberDesignsNothing", LP, NaN, 2, 48000.0, false, 0, {}}),
    [](const testing::TestParamInfo<DesignRow>& info) { return info.param.name; });

TEST(PassFilterDesign, OffKeepsTheSectionsOfTheLastDesign) {
  PassFilter filter;
  filter.Design(PassFilter::HighPass, std::log10(200.0), 3, 48000.0);
  // At 20 Hz the high pass is off, so type 5 must not replace the two sections that type 3 made at
  // 200 Hz.
  filter.Design(PassFilter::HighPass, std::log10(20.0), 5, 48000.0);
  EXPECT_FALSE(filter.On);
  EXPECT_EQ(filter.Count, 2);
  EXPECT_NEAR(filter.Sections[0].frequency, 200.0, 1e-9);
}

TEST(PassFilterDesign, ButterworthRowsAreTheQsOfEvenOrderButterworthFilters) {
  for (int e = 0; e < ButterworthQTableRows; ++e) {
    for (int k = 1; k <= e + 1; ++k) {
      // Row e holds the e + 1 Qs of order 2(e + 1), largest first. For e = 1 the angles are pi/8
      // and 3pi/8, giving 1.30656 and 0.541196.
      const double q = 1.0 / (2.0 * std::sin((2 * k - 1) * std::numbers::pi / (4.0 * (e + 1))));
      EXPECT_NEAR(ButterworthQTable[e][k - 1], q, 5e-7) << "row " << e << ", section " << k;
    }
  }
}

TEST(PassFilterDesign, TypeNames) {
  const std::vector<std::string> high = {"Off",   "HP 6",  "HP 12", "HP 24", "HP 36",  "HP 48",
                                         "HP 60", "HP 72", "HP 84", "HP 96", "HP 108", "HP 120"};
  ASSERT_EQ(static_cast<int>(high.size()), PassFilter::TypeCount);
  for (int t = 0; t < PassFilter::TypeCount; ++t) {
    EXPECT_EQ(Printable(PassFilter::GetTypeName(PassFilter::HighPass, t)), high[t]);
    std::string low = high[t];
    // Only the first letter differs between the sides; index 0 is "Off" for both.
    if (t > 0) low[0] = 'L';
    EXPECT_EQ(Printable(PassFilter::GetTypeName(PassFilter::LowPass, t)), low);
  }
  EXPECT_EQ(Printable(PassFilter::GetTypeName(PassFilter::HighPass, 12)), "");
  EXPECT_EQ(Printable(PassFilter::GetTypeName(PassFilter::LowPass, -1)), "");
}

// The slope a type's name promises: the response one octave and two octaves past the corner
// falls by about that much per octave further out.
TEST(PassFilterDesign, HighPassSlopeFollowsItsName) {
  const double rate = 48000.0;
  const double corner = 1000.0;
  // Starts at 2 because type 1 is a single first-order section, for which 12 * (type - 1) would
  // expect no slope.
  for (int type = 2; type < PassFilter::TypeCount; ++type) {
    PassFilter filter;
    filter.Design(PassFilter::HighPass, std::log10(corner), type, rate);
    auto magnitudeDb = [&](double f) {
      const double w = 2.0 * std::numbers::pi * f / rate;
      double db = 0.0;
      for (int k = 0; k < filter.Count; ++k) {
        const YFilterSectionDesign& s = filter.Sections[k];
        const std::complex<double> z1 = std::polar(1.0, -w);
        // c1 and c2 are added as feedback in the difference equation, hence their minus signs
        // here.
        const std::complex<double> h =
            (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 - s.c1 * z1 - s.c2 * z1 * z1);
        // Sections run in series, so their gains multiply and their decibels add.
        db += 20.0 * std::log10(std::abs(h));
      }
      return db;
    };
    // Butterworth filters of every order are at half power at the corner: 10 * log10(0.5) =
    // -3.0103 dB.
    EXPECT_NEAR(magnitudeDb(corner), -3.0103, 0.01) << "type " << type;
    // Compares 125 Hz with 62.5 Hz, far enough below the corner for the slope to be nearly
    // constant.
    const double perOctave = magnitudeDb(corner / 8.0) - magnitudeDb(corner / 16.0);
    // The tolerance is 6 percent of the slope: type 3 expects 24 dB within 1.44 dB.
    EXPECT_NEAR(perOctave, 12.0 * (type - 1), 0.06 * 12.0 * (type - 1)) << "type " << type;
  }
}

}  // namespace
