// The everyday figure beside bench/host_cpu.sh: the audio cost of one instance of the product at
// its factory state and with 16 equalizer bands moved off 0 dB, blocks of 1024 stereo samples of
// noise through the VST 2.4 entry as a host calls it (48 kHz, resumed), against a plain reference of what an equalizer of 16 bells must do
// at least: 16 second-order sections per channel, one sample at a time in double. "us_per_s" is
// microseconds of CPU per second of audio, the unit of the host benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/ScalarSections.h"
#include "dsp/filters/YFilterSection.h"
#include "host/vst2/YVST2Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "plugin/base/YTimerService.h"

namespace {

constexpr std::int32_t kBlock = 1024;
constexpr double kRate = 48000.0;

std::intptr_t BenchHost(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

// The band-gain rows of the product's equalizer modules ("Gain 3 (MS Mid - EQ 3)"), in row order.
std::vector<std::int32_t> EqualizerBandGainRows(vst2::Effect* effect) {
  std::vector<std::int32_t> rows;
  for (std::int32_t i = 0; i < effect->numParams; ++i) {
    char name[64] = {};
    effect->dispatcher(effect, vst2::kGetParamName, i, 0, name, 0.0f);
    const std::string text(name);
    const bool equalizer = text.find("Equaliz") != std::string::npos || text.find("MS") != std::string::npos;
    if (text.rfind("Gain", 0) == 0 && text.find("EQ") != std::string::npos && equalizer) rows.push_back(i);
  }
  return rows;
}

// bells = 0 runs the factory default; otherwise that many equalizer bands are moved to a gain
// off 0 dB, so their sections run as static bells.
void ProductBlock(benchmark::State& state, int bells) {
  NoTimers timers;
  SetTimerService(&timers);
  vst2::Effect* effect = YVSTPluginMain(&BenchHost);
  effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
  effect->dispatcher(effect, vst2::kSetBlockSize, 0, kBlock, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  const std::vector<std::int32_t> gains = EqualizerBandGainRows(effect);
  if (bells > static_cast<int>(gains.size())) state.SkipWithError("fewer equalizer bands than bells");
  for (int b = 0; b < bells && b < static_cast<int>(gains.size()); ++b) effect->setParameter(effect, gains[b], 0.5625f);

  // A few seconds of noise at about -18 dBFS, walked block by block, so that detectors and meters
  // see a moving signal and nothing goes to sleep.
  constexpr std::size_t kBlocks = 200;
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.125f);
  std::vector<float> left(kBlocks * kBlock), right(kBlocks * kBlock);
  for (std::size_t i = 0; i < left.size(); ++i) {
    left[i] = noise(random);
    right[i] = noise(random);
  }
  std::vector<float> outLeft(kBlock), outRight(kBlock);
  float* outputs[2] = {outLeft.data(), outRight.data()};

  YFilterSection sections[16];
  for (int k = 0; k < 16; ++k) sections[k].Design(YFilterSection::Peak, 3.0, 30.0 * std::pow(2.0, 0.6 * k), kRate, 1.0);
  YFilterSectionState memory[2][16] = {};
  std::size_t oursBlock = 0, referenceBlock = 0;
  CompareWithReference(
      state,
      [&](int) {
        float* inputs[2] = {left.data() + oursBlock * kBlock, right.data() + oursBlock * kBlock};
        effect->processReplacing(effect, inputs, outputs, kBlock);
        oursBlock = (oursBlock + 1) % kBlocks;
        benchmark::DoNotOptimize(outLeft[0]);
      },
      [&](int) {
        const float* in[2] = {left.data() + referenceBlock * kBlock, right.data() + referenceBlock * kBlock};
        for (int c = 0; c < 2; ++c)
          for (std::int32_t i = 0; i < kBlock; ++i) outputs[c][i] = ScalarSectionChain(sections, memory[c], 16, in[c][i]);
        referenceBlock = (referenceBlock + 1) % kBlocks;
        benchmark::DoNotOptimize(outLeft[0]);
      },
      kBlock, 16);
  state.counters["us_per_s"] = state.counters["ours_ns"].value * kRate / 1000.0;
  state.counters["reference_us_per_s"] = state.counters["reference_ns"].value * kRate / 1000.0;
  state.SetLabel(bells == 0 ? "factory default vs 16 plain stereo bells in double"
                            : "16 equalizer bands moved vs 16 plain stereo bells in double");
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  SetTimerService(nullptr);
}
BENCHMARK_CAPTURE(ProductBlock, FactoryDefault, 0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, SixteenStaticBells, 16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
