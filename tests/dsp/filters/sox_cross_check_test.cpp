// The filter sections against sox's biquad effects, an independent implementation: the same
// sweep goes through sox and through our section, and the outputs must agree sample by sample.
// A wrong sign in a feedback term or a wrong design formula cannot pass.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "support/SoxTest.h"

namespace {

constexpr int Length = 24000;

class SoxCrossCheck : public SoxTest {
 protected:
  void SetUp() override {
    SoxTest::SetUp();
    input = Sweep(Length, 0.3, 0.05, 1);
  }

  std::vector<float> ThroughSection(YFilterSection section) {
    std::vector<float> output(Length);
    YFilterSectionState state{};
    SimdKernelTable::Get<KernelSlot::SectionProcessFloat>()(&section, &state, input.data(), output.data(), Length);
    return output;
  }

  std::vector<float> input;
};

struct Case {
  const char* effect;
  int type;
  double gain, frequency, q;
};

TEST_F(SoxCrossCheck, DesignsMatchSoxsEffects) {
  const Case cases[] = {
      {"equalizer 1000 0.7q 6", YFilterSection::Peak, 6.0, 1000.0, 0.7},
      {"equalizer 150 4q -10", YFilterSection::Peak, -10.0, 150.0, 4.0},
      {"bass 6 100 0.7q", YFilterSection::LowShelf, 6.0, 100.0, 0.7},
      {"treble -4 5000 0.9q", YFilterSection::HighShelf, -4.0, 5000.0, 0.9},
      {"lowpass -2 3000 0.7q", YFilterSection::LowPass, 0.0, 3000.0, 0.7},
      {"highpass -2 200 1.5q", YFilterSection::HighPass, 0.0, 200.0, 1.5},
      {"lowpass -1 1000", YFilterSection::LowPass6, 0.0, 1000.0, 0.7},
      {"highpass -1 1000", YFilterSection::HighPass6, 0.0, 1000.0, 0.7},
      {"bandpass 1000 2q", YFilterSection::BandPass, 0.0, 1000.0, 2.0},
      {"bandreject 60 10q", YFilterSection::Notch, 0.0, 60.0, 10.0},
      {"allpass 5000 0.5q", YFilterSection::AllPass, 0.0, 5000.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    YFilterSection section;
    section.Design(c.type, c.gain, c.frequency, Rate, c.q);
    ExpectSameSignal(ThroughSection(section), ThroughSox(input, c.effect), 2e-5);
  }
}

TEST_F(SoxCrossCheck, SectionsRunLikeSoxsBiquadWithTheSameCoefficients) {
  // sox's biquad takes a0 … a2 of the denominator: the feedback terms enter with their sign flipped.
  for (int type : {YFilterSection::PeakAnalog, YFilterSection::LowPassFixedZero, YFilterSection::HighPassBilinear}) {
    SCOPED_TRACE(type);
    YFilterSection section;
    section.Design(type, 9.0, 2000.0, Rate, 1.2);
    char effect[256];
    std::snprintf(effect, sizeof effect, "biquad %.17g %.17g %.17g 1 %.17g %.17g", section.b0, section.b1, section.b2,
                  -section.c1, -section.c2);
    ExpectSameSignal(ThroughSection(section), ThroughSox(input, effect), 2e-5);
  }
}

}  // namespace
