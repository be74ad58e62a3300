#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ScalarSections.h"
#include "bench/StereoModuleBlock.h"
#include "dsp/filters/YFilterSection.h"
#include "product/agc/YAGC.h"

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

// The same maths one sample at a time: GainIn, both prefilter sections per channel in direct
// form, the channel means of the squares into two running means, the clamped square root of
// their ratio, then GainOut (both at 0 dB, as in the module's run).
struct ScalarAGC {
  explicit ScalarAGC(const YFilterSection* designed) : ring(2 * static_cast<std::size_t>(0.3 * kRate), 0.0f) {
    sections[0] = designed[0];
    sections[1] = designed[1];
  }
  float Weighted(float x, YFilterSectionState* m) { return ScalarSectionChain(sections, m, 2, x); }
  void Block(const float* const* inputs, float* const* outputs) {
    const std::size_t length = ring.size() / 2;
    const float lower = static_cast<float>(std::exp(-0.11512925464970228 * 40.0));
    const float upper = static_cast<float>(std::exp(0.11512925464970228 * 40.0));
    for (int i = 0; i < kBlock; ++i) {
      const float a = Weighted(inputs[0][i], states[0]);
      const float b = Weighted(inputs[1][i], states[1]);
      const float p = (a * a + b * b) * 0.5f;
      measuredSum += static_cast<double>(p) - ring[at];
      ring[at] = p;
      const float c = Weighted(inputs[2][i], states[2]);
      const float d = Weighted(inputs[3][i], states[3]);
      const float q = (c * c + d * d) * 0.5f;
      referenceSum += static_cast<double>(q) - ring[length + at];
      ring[length + at] = q;
      at = at + 1 == length ? 0 : at + 1;
      const float m = std::max(static_cast<float>(measuredSum / length), 1e-10f);
      const float r = std::max(static_cast<float>(referenceSum / length), 1e-10f);
      const float g = std::clamp(std::sqrt(r) / std::sqrt(m), lower, upper);
      outputs[0][i] = inputs[0][i] * g;
      outputs[1][i] = inputs[1][i] * g;
    }
  }
  YFilterSection sections[2];
  YFilterSectionState states[4][2] = {};
  std::vector<float> ring;
  std::size_t at = 0;
  double measuredSum = 0.0;
  double referenceSum = 0.0;
};

void BM_YAGCProcess(benchmark::State& state) {
  std::unique_ptr<YAGC> agc(static_cast<YAGC*>(CreateYAGC(YPluginCreationInfo())));
  SetUpStereoModule(*agc, kRate, kBlock);
  agc->psychoAcousticPrefiltering.SetNormalized(1.0);
  agc->OnSetup();
  agc->OnSetupApplied();
  ScalarAGC scalar(agc->prefilter);

  StereoModuleBlock block(kBlock, 1);
  float** inputs = block.inputs;
  float** outputs = block.outputs;
  CompareWithReference(
      state, [&](int) { agc->ProcessSignal(inputs, outputs, kBlock); }, [&](int) { scalar.Block(inputs, outputs); },
      kBlock);
  benchmark::DoNotOptimize(block.out[0][0]);
}
BENCHMARK(BM_YAGCProcess);

// A block in which Speed moved, as a host automating it sends: both windows take the new length
// keeping their content, then the block runs. The lengths walk a fixed pseudo-random path over
// the whole range, with room for the longest reserved as the storage step makes it.
void BM_YAGCSpeedChangeEveryBlock(benchmark::State& state) {
  std::unique_ptr<YAGC> agc(static_cast<YAGC*>(CreateYAGC(YPluginCreationInfo())));
  SetUpStereoModule(*agc, kRate, kBlock);
  agc->OnSetup();
  agc->OnSetupApplied();
  for (YMovingAverage* window : {&agc->measuredWindow, &agc->referenceWindow}) {
    window->Reserve(YAGC::kMaximumSpeed * kRate);
  }
  StereoModuleBlock block(kBlock, 1);
  std::uint32_t seed = 0x31a3de8u;
  for (auto _ : state) {
    seed = seed * 1664525u + 1013904223u;
    agc->speed.ApplyNormalized(static_cast<double>(seed >> 8) / 16777216.0);
    agc->UpdateWindowLengths();
    agc->ProcessSignal(block.inputs, block.outputs, kBlock);
  }
  benchmark::DoNotOptimize(block.out[0][0]);
}
BENCHMARK(BM_YAGCSpeedChangeEveryBlock);

}  // namespace
