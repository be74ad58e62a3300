#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/BlockComparison.h"

// Sections, signals and scalar references that the rows of the filter kernels share in every
// build's tests.
namespace section_cases {

inline constexpr double Rate = 48000.0;
inline constexpr double Limit = 100000.0;

inline YFilterSection Designed(int type, double gain, double frequency, double q) {
  YFilterSection s;
  s.Design(type, gain, frequency, Rate, q);
  return s;
}

// Sections of the equalizer, the oversampler and the analyzers, from gentle to steep.
inline std::vector<YFilterSection> TestSections() {
  return {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),      Designed(YFilterSection::LowShelf, 9.0, 100.0, 0.7),
          Designed(YFilterSection::HighPass, 0.0, 30.0, 0.7071), Designed(YFilterSection::Notch, 0.0, 60.0, 10.0),
          Designed(YFilterSection::LowPass, 0.0, 10000.0, 0.54), Designed(YFilterSection::AllPass, 0.0, 5000.0, 0.5),
          Designed(YFilterSection::LowPass6, 0.0, 200.0, 0.7),   Designed(YFilterSection::Peak, -12.0, 15000.0, 3.0)};
}

inline std::vector<double> Noise(int count, unsigned seed, double amplitude = 1.0) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  std::vector<double> values(count);
  for (double& value : values) value = uniform(random);
  return values;
}

// Noise with the special values at a few places.
inline std::vector<double> NoiseWithSpecials(int count, unsigned seed) {
  std::vector<double> values = Noise(count, seed);
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 0.0, -0.0, 1e-310, -1e-310, 1e30, -1e30};
  std::mt19937 random(seed + 1);
  for (int i = 0; i < count && i < 9 * 40; i += 40) {
    values[static_cast<std::size_t>(random() % count)] = specials[i / 40];
  }
  return values;
}

// The direct form one sample at a time in double: every output limited, a non-finite input and a
// NaN output read as 0.
inline std::vector<double> ReferenceSection(const YFilterSectionDesign& k, YFilterSectionState& s,
                                     const std::vector<double>& in) {
  std::vector<double> y(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double x = std::isfinite(in[i]) ? in[i] : 0.0;
    const double v = k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 + k.c1 * s.y1 + k.c2 * s.y2;
    y[i] = std::isnan(v) ? 0.0 : std::clamp(v, -Limit, Limit);
    s = {y[i], x, s.y1, s.x1};
  }
  return y;
}

inline double Scale(const std::vector<double>& values) {
  double scale = 1.0;
  for (double v : values) scale = std::max(scale, std::fabs(v));
  return scale;
}

inline bool WithinOneFloatStep(float a, float b) { return a == b || std::nextafter(a, b) == b; }

// The fourth-order pair in double, one sample at a time.
inline std::vector<double> ReferencePair(const YFilterSectionPair& k, YFilterSectionPairState s,
                                         std::vector<double> data) {
  for (double& x : data) {
    const double y = k.B0 * x + k.B1 * s.x1 + k.B2 * s.x2 + k.B3 * s.x3 + k.B4 * s.x4 + k.C1 * s.y1 + k.C2 * s.y2 +
                     k.C3 * s.y3 + k.C4 * s.y4;
    s = {x, s.x1, s.x2, s.x3, y, s.y1, s.y2, s.y3};
    x = y;
  }
  return data;
}

// The low-pass sections of a twentieth-order Butterworth filter at 0.4535 of the base rate's
// Nyquist frequency, as the oversampler runs them paired at eight times that rate.
inline std::vector<YFilterSection> OversamplerSections() {
  std::vector<YFilterSection> sections;
  for (int k = 0; k < 10; ++k) {
    const double q = 1.0 / (2.0 * std::cos((2.0 * k + 1.0) * M_PI / 40.0));
    sections.push_back(Designed(YFilterSection::LowPass, 0.0, 0.4535 * Rate / 16.0, q));
  }
  return sections;
}

// Pairs whose fourth-order form keeps its digits: the oversampler's and a few equalizer sections
// away from z = 1 (there the form loses digits in every build alike).
inline std::vector<YFilterSection> PairedSections() {
  std::vector<YFilterSection> sections = OversamplerSections();
  for (const YFilterSection& s :
       {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7), Designed(YFilterSection::Peak, -12.0, 15000.0, 3.0),
        Designed(YFilterSection::AllPass, 0.0, 5000.0, 0.5), Designed(YFilterSection::LowPass, 0.0, 10000.0, 0.54)}) {
    sections.push_back(s);
  }
  return sections;
}

struct CascadeCase {
  int sections;
  bool pairs;
  std::vector<int> blocks;
};

// The cascade of each case over the same signal, every output sample in order.
inline std::vector<float> RunCascades() {
  std::vector<float> all;
  const std::vector<YFilterSection> designs = TestSections();
  // Pairs are not limited, so a huge input rings on in them: special values go through the plain
  // cases only.
  const std::vector<double> noise = NoiseWithSpecials(3000, 9);
  const std::vector<double> plainNoise = Noise(3000, 9);
  const std::vector<float> withSpecials(noise.begin(), noise.end());
  const std::vector<float> plain(plainNoise.begin(), plainNoise.end());
  const CascadeCase cases[] = {{1, false, {3000}},          {2, true, {7, 8, 10}},   {3, true, {1000, 1003}},
                               {5, false, {255, 256, 257}}, {5, true, {5, 1003}},    {10, true, {3000}},
                               {12, true, {255, 1024}},     {9, true, {256, 1001}},  {16, false, {256}},
                               {16, false, {1024}}};
  const std::vector<YFilterSection> paired = PairedSections();
  for (const CascadeCase& c : cases) {
    std::vector<YFilterSection> sections;
    for (int k = 0; k < c.sections; ++k) {
      sections.push_back(c.pairs ? paired[k % paired.size()] : designs[k % designs.size()]);
    }
    sections[0].pairingAllowed = c.pairs ? 1 : 0;
    std::vector<YFilterSectionState> states(c.sections);
    const std::vector<float>& input = c.pairs ? plain : withSpecials;
    std::vector<float> output(input.size());
    std::size_t block = 0;
    for (int done = 0; done < static_cast<int>(input.size());) {
      const int n = std::min(c.blocks[block++ % c.blocks.size()], static_cast<int>(input.size()) - done);
      SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections.data(), states.data(), c.sections,
                                                              input.data() + done, output.data() + done, n, true);
      done += n;
    }
    all.insert(all.end(), output.begin(), output.end());
  }
  return all;
}

// The cascades' signal of one build (ours) against another's: finite, and within a float step or
// two of the larger magnitude at every sample.
inline void ExpectSameCascadeSignal(const std::vector<float>& ours, const std::vector<float>& reference) {
  ASSERT_EQ(ours.size(), reference.size());
  ASSERT_FALSE(reference.empty());
  for (std::size_t i = 0; i < reference.size(); ++i) {
    ASSERT_TRUE(std::isfinite(ours[i])) << i;
    const double scale = std::max(1.0, static_cast<double>(std::fabs(reference[i])));
    ASSERT_LT(std::fabs(static_cast<double>(ours[i]) - reference[i]) / scale, 4e-7)
        << "case " << i / 3000 << ", sample " << i % 3000 << ": " << ours[i] << " and " << reference[i];
  }
}

}  // namespace section_cases
