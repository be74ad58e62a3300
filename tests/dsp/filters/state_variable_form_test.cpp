#include "dsp/filters/StateVariableForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableSteps.h"

namespace state_variable_form_test {

namespace {

constexpr double kRate = 48000.0;

std::vector<float> Noise(std::size_t n, unsigned seed) {
  std::vector<float> v(n);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (float& x : v) x = noise(random);
  return v;
}

// The section's difference equation in double, sample by sample.
std::vector<double> DirectForm(const YFilterSection& k, const std::vector<float>& in) {
  std::vector<double> out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double x = in[i];
    const double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 + k.c1 * y1 + k.c2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  return out;
}

// Runs the kernel in blocks of the given lengths in turn, so odd blocks and the memory between
// blocks take part.
std::vector<float> StateVariable(const YFilterSection& section, const std::vector<float>& in,
                                 const std::vector<int>& blocks) {
  auto* kernel = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  std::vector<float> out(in.size());
  YStateVariableState state;
  std::size_t done = 0;
  for (std::size_t b = 0; done < in.size(); ++b) {
    const int n = std::min(blocks[b % blocks.size()], static_cast<int>(in.size() - done));
    kernel(&section, &state, in.data() + done, out.data() + done, n);
    done += static_cast<std::size_t>(n);
  }
  return out;
}

TEST(StateVariableForm, AtRestEveryStableDesignSoundsAsItsDirectForm) {
  std::vector<float> in = Noise(6000, 1);
  in[0] = 1.0f;  // the impulse response as well
  for (std::size_t i = 1; i < 2000; ++i) in[i] = 0.0f;
  for (std::int32_t type = 0; type <= YFilterSection::HighPassBilinear; ++type) {
    for (double frequency : {20.0, 1000.0, 15000.0, 23999.0}) {
      for (double q : {0.05, 0.7071, 20.0}) {
        for (double gain : {-24.0, 0.5, 24.0}) {
          YFilterSection section;
          section.Design(type, gain, frequency, kRate, q);
          const std::vector<double> expected = DirectForm(section, in);
          double peak = 0.0;
          for (double y : expected) peak = std::max(peak, std::fabs(y));
          const std::vector<float> got = StateVariable(section, in, {1, 64, 7, 513, 2});
          double worst = 0.0;
          for (std::size_t i = 0; i < in.size(); ++i) worst = std::max(worst, std::fabs(got[i] - expected[i]));
          // Float output rounds to 6e-8 of the level; the form adds less than that.
          EXPECT_LE(worst, 2e-7 * std::max(peak, 1.0))
              << "type " << type << " at " << frequency << " Hz, Q " << q << ", " << gain << " dB";
        }
      }
    }
  }
}

// A design that jumps every 64 samples across the whole range (types with gain and the pass,
// band and notch types, ±24 dB, Q 0.05 to 20, 20 Hz to 20 kHz) over a −6 dBFS sine. The direct
// form's memory carries outputs of the earlier design into each resonance, which amplifies them
// thousands of times (+71 dBFS); the integrators' memory keeps the output within about twice the
// largest designs' gain of the input (+33 dBFS).
TEST(StateVariableForm, ADesignThatJumpsEveryFewSamplesStaysBounded) {
  std::mt19937 random(5);
  const std::int32_t types[] = {YFilterSection::Peak,     YFilterSection::LowShelf, YFilterSection::HighShelf,
                                YFilterSection::LowPass,  YFilterSection::HighPass, YFilterSection::BandPass,
                                YFilterSection::Notch};
  std::uniform_int_distribution<int> type(0, 6);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto* stateVariable = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  auto* direct = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
  YStateVariableState memory;
  YFilterSectionState history;
  double peak = 0.0;
  double directPeak = 0.0;
  std::vector<float> block(64), out(64);
  for (int b = 0; b < 4000; ++b) {
    YFilterSection section;
    section.Design(types[type(random)], -24.0 + 48.0 * unit(random), 20.0 * std::pow(1000.0, unit(random)), kRate,
                   20.0 - 19.95 * std::pow(unit(random), 0.25));
    for (int i = 0; i < 64; ++i) block[i] = static_cast<float>(0.5 * std::sin(0.1305 * (b * 64 + i)));
    stateVariable(&section, &memory, block.data(), out.data(), 64);
    for (float y : out) peak = std::max(peak, static_cast<double>(std::fabs(y)));
    direct(&section, &history, block.data(), out.data(), 64);
    for (float y : out) directPeak = std::max(directPeak, static_cast<double>(std::fabs(y)));
  }
  std::printf("peak %+.1f dBFS, direct form %+.1f dBFS\n", 20.0 * std::log10(peak), 20.0 * std::log10(directPeak));
  EXPECT_LE(peak, 100.0);
  EXPECT_GT(directPeak, 1000.0);
}

// The textbook trapezoidal state-variable filter in double, its integrators keeping their last
// outputs and inputs: the memories each sample starts from are made with that sample's integrator
// gain, so a design that jumps continues from the damped band output k·band, the low output and the
// high output as they were. g, k and the output mix m0, m1, m2 come from the section's
// coefficients as the form derives them.
struct TextbookFilter {
  double band = 0.0, low = 0.0, high = 0.0;  // last outputs (high: the first integrator's input)
  double damping = 0.0;
  double Step(const YFilterSection& s, double x) {
    const double den = 1.0 + s.c1 - s.c2;
    const double g = std::sqrt((1.0 - s.c1 - s.c2) / den);
    const double k = 2.0 * (1.0 + s.c2) / den / g;
    const double m0 = (s.b0 - s.b1 + s.b2) / den;
    const double m1 = (2.0 * (s.b0 - s.b2) / den - m0 * g * k) / g;
    const double m2 = (2.0 * s.b1 / den - m0 * (g * g - 1.0)) / (g * g);
    if (damping > 0.0 && k > damping) band *= damping / k;
    damping = k;
    const double bandMemory = band + g * high;
    const double lowMemory = low + g * band;
    band = (bandMemory + g * (x - lowMemory)) / (1.0 + g * (g + k));
    low = lowMemory + g * band;
    high = x - k * band - low;
    return m0 * x + m1 * band + m2 * low;
  }
};

// Designs that jump between blocks over a sine: the kernel, per call and through prepared steps,
// follows the textbook filter whose integrators keep their outputs. Left with memories of the
// earlier integrator gain, the jumps from a high design to a wide low one ring at 3 to 20 times the
// input; a change of Q alone keeps the gain and the memories.
TEST(StateVariableForm, ADesignThatJumpsContinuesFromTheIntegratorsOutputs) {
  struct Design {
    std::int32_t type;
    double gain, frequency, q;
  };
  struct Case {
    const char* what;
    Design before, after;
    double sine;  // Hz
  };
  const Case cases[] = {
      {"high all-pass to a wide low cut", {YFilterSection::AllPass, 0.0, 17812.0, 0.93},
       {YFilterSection::Peak, -11.0, 113.0, 0.15}, 18930.0},
      {"high shelf to a low wide boost", {YFilterSection::HighShelf, 6.0, 12000.0, 0.7},
       {YFilterSection::Peak, 9.0, 60.0, 0.3}, 9000.0},
      {"low pass to a high pass", {YFilterSection::LowPass, 0.0, 100.0, 0.7},
       {YFilterSection::HighPass, 0.0, 15000.0, 0.7}, 80.0},
      {"Q alone", {YFilterSection::Peak, 6.0, 1000.0, 4.0}, {YFilterSection::Peak, 6.0, 1000.0, 0.4}, 1100.0},
  };
  auto* perCall = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  auto* prepare = SimdKernelTable::Get<KernelSlot::StateVariableStepsPrepare>();
  auto* prepared = SimdKernelTable::Get<KernelSlot::StateVariableStepsFloat>();
  // Whole steps of four, and blocks that end in the one-sample tail.
  for (const int block : {64, 67, 3}) {
    for (const Case& c : cases) {
      YFilterSection sections[2];
      sections[0].Design(c.before.type, c.before.gain, c.before.frequency, kRate, c.before.q);
      sections[1].Design(c.after.type, c.after.gain, c.after.frequency, kRate, c.after.q);
      YStateVariableSteps steps[2];
      for (int d = 0; d < 2; ++d) prepare(&sections[d], &steps[d]);
      TextbookFilter reference;
      YStateVariableState a, b;
      std::vector<float> x(static_cast<std::size_t>(block)), y(x.size()), z(x.size());
      double worst = 0.0;
      std::int64_t t = 0;
      for (int round = 0; round < 2400 / block + 1; ++round) {
        const int d = round < 1200 / block ? 0 : 1;  // the jump halfway
        for (float& v : x) v = static_cast<float>(0.5 * std::sin(2.0 * M_PI * c.sine * static_cast<double>(t++) / kRate));
        perCall(&sections[d], &a, x.data(), y.data(), block);
        prepared(&steps[d], &b, x.data(), z.data(), block);
        for (int i = 0; i < block; ++i) {
          const double expected = reference.Step(sections[d], x[i]);
          worst = std::max({worst, std::fabs(y[i] - expected), std::fabs(z[i] - expected)});
        }
      }
      EXPECT_LT(worst, 2e-5) << c.what << ", blocks of " << block;
    }
  }
}

TEST(StateVariableForm, HostileInputsAndDesignsLeaveFiniteOutputAndMemory) {
  auto* kernel = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  YFilterSection boost;
  boost.Design(YFilterSection::Peak, 24.0, 20.0, kRate, 20.0);
  YFilterSection unstable = boost;
  unstable.c2 = -1.5;  // poles outside the unit circle
  YFilterSection notFinite = boost;
  notFinite.b1 = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    const YFilterSection* section;
    float sample;
    bool passes;  // the samples come out as they went in
  };
  const Case cases[] = {
      {"NaN input", &boost, nan, false},          {"infinite input", &boost, inf, false},
      {"huge input", &boost, 3e38f, false},       {"unstable design", &unstable, 0.25f, true},
      {"design not finite", &notFinite, 0.25f, true},
  };
  for (const Case& c : cases) {
    std::vector<float> in = Noise(301, 2);
    for (std::size_t i = 0; i < in.size(); i += 3) in[i] = c.sample;
    std::vector<float> out(in.size());
    YStateVariableState memory{0.5, -0.5};
    kernel(c.section, &memory, in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
      ASSERT_TRUE(std::isfinite(out[i])) << c.what << " at " << i;
      ASSERT_LE(std::fabs(out[i]), 100000.0f) << c.what << " at " << i;
      if (c.passes) {
        ASSERT_EQ(out[i], in[i]) << c.what << " at " << i;
      }
    }
    EXPECT_TRUE(std::isfinite(memory.band) && std::isfinite(memory.low)) << c.what;
    if (c.passes) {
      EXPECT_TRUE(memory.band == 0.0 && memory.low == 0.0) << c.what;
    }
    // Ordinary samples afterwards come out as ordinary samples.
    const std::vector<float> calm = Noise(64, 3);
    kernel(c.section, &memory, calm.data(), out.data(), 64);
    for (float y : out) ASSERT_TRUE(std::isfinite(y)) << c.what;
  }
}

}  // namespace

}  // namespace state_variable_form_test
