#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "dsp/filters/FrequencyResponse.h"
#include "dsp/filters/YFilterSection.h"
#include "product/autoeq/YAutoEqFilterLibrary.h"

namespace {

// 20 log10 |H| of one section at every point of the library's grid, from its coefficients.
std::vector<float> SectionCurve(const YAutoEqFilterLibrary& library, const YFilterSection& s, double rate) {
  std::vector<float> curve(1024);
  for (int i = 0; i < 1024; ++i) {
    curve[i] = static_cast<float>(20.0 * std::log10(std::abs(SectionResponse(s, library.GetGrid()[i], rate))));
  }
  return curve;
}

}  // namespace

TEST(AutoEqSectionLibrary, HoldsTheSectionShapes) {
  YAutoEqFilterLibrary library;
  library.BuildSections(48000.0);
  ASSERT_EQ(library.GetCount(), YAutoEqFilterLibrary::kSectionCandidateCount);
  EXPECT_TRUE(library.HoldsSections());
  const int expected[10] = {49, 49, 27, 27, 27, 27, 1, 1, 34, 34};
  const double widest[10] = {10, 10, 1.2, 1.2, 1.2, 1.2, 1, 1, 2.5, 2.5};
  int counts[10] = {};
  double largest[10] = {};
  for (int i = 0; i < library.GetCount(); ++i) {
    const YAutoEqCandidate& c = library.GetCandidate(i);
    ASSERT_GE(c.type, 0);
    ASSERT_LT(c.type, 10);
    ++counts[c.type];
    largest[c.type] = std::max(largest[c.type], c.width);
    EXPECT_LT(c.width, widest[c.type]) << c.type;
    EXPECT_EQ(c.gainKind, c.type <= 3) << c.type;
  }
  for (int t = 0; t < 10; ++t) EXPECT_EQ(counts[t], expected[t]) << t;
  EXPECT_GT(largest[8], 2.3);
  EXPECT_DOUBLE_EQ(largest[6], 0.7071067811865476);
  // The cascade shapes replace the section shapes, and back.
  library.Build(48000.0);
  EXPECT_EQ(library.GetCount(), YAutoEqFilterLibrary::kCandidateCount);
  EXPECT_FALSE(library.HoldsSections());
  library.BuildSections(48000.0);
  EXPECT_EQ(library.GetCount(), YAutoEqFilterLibrary::kSectionCandidateCount);
}

// A curve that is one section of our own design comes back as that section: the type, the
// frequency within one grid step, the gain within 0.5 dB.
TEST(AutoEqSectionLibrary, RecoversOneSection) {
  struct Row {
    int type;
    double gain;
    int index;
    double q;
  };
  const double rate = 44100.0;
  const Row rows[] = {{YFilterSection::Peak, 8.0, 400, 0.1 * std::pow(1.1, 20)},
                      {YFilterSection::Peak, -6.0, 700, 0.1 * std::pow(1.1, 35)},
                      {YFilterSection::LowShelf, 5.0, 300, 0.1 * std::pow(1.1, 20)},
                      {YFilterSection::HighShelf, -7.0, 650, 0.1 * std::pow(1.1, 24)}};
  YAutoEqFilterLibrary library;
  library.BuildSections(rate);
  const double step = std::pow(1000.0, 1.0 / 1023.0);
  for (const Row& row : rows) {
    const double frequency = library.GetGrid()[row.index];
    YFilterSection section;
    section.Design(row.type, row.gain, frequency, rate, row.q);
    std::vector<float> curve = SectionCurve(library, section, rate);
    std::vector<YAutoEqBand> bands;
    library.FitSections(curve.data(), rate, bands, 1, false, YAutoEqFilterLibrary::kAlgorithmSearch, 20.0);
    ASSERT_EQ(bands.size(), 1u);
    const std::string name = std::to_string(row.type) + " at " + std::to_string(row.index);
    // A Peak and a PeakAnalog differ only near the Nyquist frequency.
    if (row.type == YFilterSection::Peak) {
      EXPECT_LE(bands[0].type, YFilterSection::PeakAnalog) << name;
    } else {
      EXPECT_EQ(bands[0].type, row.type) << name;
    }
    EXPECT_LE(std::fabs(std::log(bands[0].frequency / frequency)), std::log(step) * 1.0001) << name;
    EXPECT_NEAR(bands[0].gain, row.gain, 0.5) << name;
  }
}

// With gainless types left out (DisablePassNotch), every band has a gain type; allowed, the
// response of a pass section is fitted by pass types with no gain.
TEST(AutoEqSectionLibrary, GainlessTypesOnlyWhenAllowed) {
  const double rate = 48000.0;
  YAutoEqFilterLibrary library;
  library.BuildSections(rate);
  YFilterSection highPass;
  highPass.Design(YFilterSection::HighPass, 0.0, library.GetGrid()[300], rate, 0.7);
  const std::vector<float> curve = SectionCurve(library, highPass, rate);
  std::vector<float> work = curve;
  std::vector<YAutoEqBand> bands;
  library.FitSections(work.data(), rate, bands, 6, false, YAutoEqFilterLibrary::kAlgorithmSearch, 20.0);
  ASSERT_EQ(bands.size(), 6u);
  for (const YAutoEqBand& band : bands) EXPECT_LE(band.type, YFilterSection::HighShelf);
  work = curve;
  bands.clear();
  library.FitSections(work.data(), rate, bands, 1, true, YAutoEqFilterLibrary::kAlgorithmSearch, 20.0);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_GE(bands[0].type, YFilterSection::LowPass);
  EXPECT_EQ(bands[0].gain, 0.0);
}

// A flat curve gives the four equal 0 dB Peaks of width 0.1 at grid index 579.
TEST(AutoEqSectionLibrary, FlatCurve) {
  YAutoEqFilterLibrary library;
  std::vector<float> curve(1024, 0.0f);
  std::vector<YAutoEqBand> bands;
  library.FitSections(curve.data(), 44100.0, bands, 4, false, YAutoEqFilterLibrary::kAlgorithmSearch, 20.0);
  ASSERT_EQ(bands.size(), 4u);
  for (const YAutoEqBand& band : bands) {
    EXPECT_EQ(band.type, YFilterSection::Peak);
    EXPECT_DOUBLE_EQ(band.width, 0.1);
    EXPECT_EQ(band.gain, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(band.frequency), library.GetGrid()[579]);
  }
}
