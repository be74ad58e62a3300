#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ScalarSections.h"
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
  agc->InitializePlugin();
  agc->sampleRate = kRate;
  agc->processChannelCount = 2;
  agc->channelStride = 2;
  agc->maximumBlockLength = kBlock;
  agc->psychoAcousticPrefiltering.SetNormalized(1.0);
  agc->OnSetup();
  agc->OnSetupApplied();
  ScalarAGC scalar(agc->prefilter);

  std::mt19937 random(1);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<std::vector<float>> in(4, std::vector<float>(kBlock));
  for (auto& channel : in) {
    for (float& v : channel) v = uniform(random);
  }
  std::vector<std::vector<float>> out(2, std::vector<float>(kBlock));
  float* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  CompareWithReference(
      state, [&](int) { agc->ProcessSignal(inputs, outputs, kBlock); }, [&](int) { scalar.Block(inputs, outputs); },
      kBlock);
  benchmark::DoNotOptimize(out[0][0]);
}
BENCHMARK(BM_YAGCProcess);

}  // namespace
