#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/fft/YFFTBlockProcessor.h"
#include "dsp/pitch/YPitchTracker.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// A second of a voice-like tone with harmonics, fed block by block in a loop.
std::vector<float> Voice() {
  std::vector<float> x(48000);
  for (int i = 0; i < 48000; ++i) {
    const double t = i / kRate;
    x[i] = static_cast<float>(0.4 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 440 * t) +
                              0.1 * std::sin(2 * M_PI * 660 * t));
  }
  return x;
}

// The pitch tracker at 48 kHz with 4096-sample frames and half overlap, per 512-sample block, beside
// the block processor alone (windowing and FFT); real_time_percent is the tracker's share of one
// core at 48 kHz.
void PitchTrackerRealTime(benchmark::State& state) {
  const std::vector<float> voice = Voice();
  YPitchTracker tracker;
  tracker.detector.sampleRate = kRate;
  tracker.SetBlockSize(4096);
  tracker.Setup();
  YFFTBlockProcessor blocks;
  blocks.SetBlockSize(4096);
  blocks.SetOverlapFraction(0.5);
  blocks.Setup();
  int trackerAt = 0;
  int blocksAt = 0;
  CompareWithReference(
      state,
      [&](int) {
        tracker.Process(voice.data() + trackerAt, kBlock);
        trackerAt = (trackerAt + kBlock) % (48000 - kBlock);
      },
      [&](int) {
        blocks.Process(voice.data() + blocksAt, kBlock);
        blocksAt = (blocksAt + kBlock) % (48000 - kBlock);
      },
      kBlock, 64);
  state.counters["real_time_percent"] = state.counters["ours_ns"] * kRate / 1e9 * 100.0;
  benchmark::DoNotOptimize(tracker.detector.pitch);
}

BENCHMARK(PitchTrackerRealTime);

}  // namespace
