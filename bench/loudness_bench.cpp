/*
 * Times YLoudnessMatcher against ScalarMatcher on one 512-sample stereo block of a sine. Each
 * timed call first copies the input over both outputs, because the gain is applied in place, and
 * then measures and scales. The reference copies its filter sections from the matcher and carries
 * filter states, running sums and gain from one block to the next.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ScalarSections.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/loudness/YLoudnessMatcher.h"

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

// The plain reference of one stereo block: both K-weighting sections per channel in direct form on
// the input and on the output, squares into two running means, and a linear gain ramp.
struct ScalarMatcher {
  // Room for 0.4 s at 48 kHz twice over: 19200 input values, then 19200 output values. The zeros
  // let the first pass subtract nothing.
  explicit ScalarMatcher(const YFilterSection* designed) : ring(static_cast<int>(0.4 * kRate) * 2, 0.0f) {
    sections[0] = designed[0];
    sections[1] = designed[1];
  }
  float Weighted(float x, YFilterSectionState* m) { return ScalarSectionChain(sections, m, 2, x); }
  void Block(const float* const* inputs, float* const* outputs) {
    const int length = static_cast<int>(ring.size() / 2);
    for (int i = 0; i < kBlock; ++i) {
      const float a = Weighted(inputs[0][i], inputStates[0]);
      const float b = Weighted(inputs[1][i], inputStates[1]);
      const float p = 0.5f * (a * a + b * b);
      // Adding the new square and taking off the one it replaces avoids summing the window again,
      // so the old value must be read before it is overwritten.
      inputSum += p - ring[at];
      ring[at] = p;
      const float c = Weighted(outputs[0][i], outputStates[0]);
      const float d = Weighted(outputs[1][i], outputStates[1]);
      const float q = 0.5f * (c * c + d * d);
      outputSum += q - ring[length + at];
      ring[length + at] = q;
      at = (at + 1) % length;
    }
    // Rounding can leave a running sum slightly below zero, hence the clamp. A nearly silent
    // output gets gain 1 instead of a division by almost nothing.
    const double target = outputSum < 1e-10 ? 1.0 : std::sqrt(std::max(inputSum, 0.0) / outputSum);
    // From gain 0 to target 1 the factors run from 0 to 511/512, and the next block starts at
    // exactly 1.
    const double step = (target - gain) / kBlock;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < kBlock; ++i) outputs[c][i] *= static_cast<float>(gain + i * step);
    }
    gain = target;
  }
  YFilterSection sections[2];
  YFilterSectionState inputStates[2][2] = {};
  YFilterSectionState outputStates[2][2] = {};
  std::vector<float> ring;
  int at = 0;
  double inputSum = 0.0;
  double outputSum = 0.0;
  double gain = 0.0;
};

void LoudnessMatcherStereoBlock(benchmark::State& state) {
  YLoudnessMatcher matcher;
  matcher.Setup(2, kRate);
  ScalarMatcher reference(matcher.GetSections());
  std::vector<float> input(kBlock);
  for (int i = 0; i < kBlock; ++i) input[i] = static_cast<float>(0.3 * std::sin(0.03 * i));
  std::vector<float> left(kBlock);
  std::vector<float> right(kBlock);
  const float* inputs[2] = {input.data(), input.data()};
  float* outputs[2] = {left.data(), right.data()};
  CompareWithReference(
      state,
      [&](int) {
        std::copy(input.begin(), input.end(), left.begin());
        std::copy(input.begin(), input.end(), right.begin());
        matcher.MeasureInput(inputs, kBlock, 2);
        matcher.ApplyGain(outputs, kBlock, 2);
        benchmark::DoNotOptimize(left.data());
      },
      [&](int) {
        std::copy(input.begin(), input.end(), left.begin());
        std::copy(input.begin(), input.end(), right.begin());
        reference.Block(inputs, outputs);
        benchmark::DoNotOptimize(left.data());
      },
      1.0, 64);
}

BENCHMARK(LoudnessMatcherStereoBlock);

}  // namespace
