#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/fft/YFFTBlockProcessor.h"
#include "modulation/tuner/YPolyTuner.h"
#include "modulation/tuner/YTuner.h"
#include "modulation/tuner/YTunerSettings.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kLength = 48000;

// A second of the six open strings of a guitar with four harmonics each, fed block by block.
std::vector<float> Chord() {
  const int notes[] = {40, 45, 50, 55, 59, 64};
  std::vector<float> x(kLength, 0.0f);
  for (const int note : notes) {
    const double f = 440.0 * std::exp2((note - 69) / 12.0);
    for (int k = 1; k <= 4; ++k) {
      for (int i = 0; i < kLength; ++i) x[i] += static_cast<float>(0.05 / k * std::sin(2 * M_PI * k * f * i / kRate));
    }
  }
  return x;
}

// Feeds the tuner set up at 48 kHz beside the block processor alone (windowing and the FFT) with
// the same windows and overlap, in ns per input sample; real_time_percent is the tuner's share of
// one core.
template <class Tuner>
void CompareWithBlocks(benchmark::State& state, Tuner& tuner) {
  const std::vector<float> chord = Chord();
  tuner.SetSampleRate(kRate);
  YFFTBlockProcessor blocks;
  blocks.SetBlockSize(tuner.GetBlockSize());
  blocks.SetOverlapFraction(tuner.GetOverlapFraction());
  blocks.Setup();
  int tunerAt = 0;
  int blocksAt = 0;
  CompareWithReference(
      state,
      [&](int) {
        tuner.Process(chord.data() + tunerAt, kBlock);
        tunerAt = (tunerAt + kBlock) % (kLength - kBlock);
      },
      [&](int) {
        blocks.Process(chord.data() + blocksAt, kBlock);
        blocksAt = (blocksAt + kBlock) % (kLength - kBlock);
      },
      kBlock, 64);
  state.counters["real_time_percent"] = state.counters["ours_ns"] * kRate / 1e9 * 100.0;
}

// The string tuner: 16384-sample windows every 2048 samples.
void PolyTunerFeed(benchmark::State& state) {
  YTunerSettings settings;
  YPolyTuner tuner(settings);
  CompareWithBlocks(state, tuner);
  benchmark::DoNotOptimize(tuner.IsDetected(1));
}

// The single-note tuner with high accuracy: 4096-sample windows at overlap 0.8.
void TunerFeed(benchmark::State& state) {
  YTunerSettings settings;
  YTuner tuner(settings);
  CompareWithBlocks(state, tuner);
  benchmark::DoNotOptimize(tuner.detector.pitch);
}

BENCHMARK(PolyTunerFeed);
BENCHMARK(TunerFeed);

}  // namespace
