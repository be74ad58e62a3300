// A multichannel level source on 512-sample blocks with 256-sample analysis blocks (two history
// entries per block) against a plain loop that takes each channel's peak per analysis block and
// writes the largest into a ring. Also counts the heap allocations of processing once set up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "modulation/meters/YLevelSourceOwner.h"
#include "modulation/meters/YMultiChannelLevelSource.h"

namespace {

constexpr int kBlock = 512;
constexpr int kAnalysis = 256;
constexpr int kHistory = 512;

// Fixes the analysis length at 256 samples and leaves the history unscrolled, so scroll positions
// can be ignored.
struct Owner : YLevelSourceOwner {
  std::int32_t GetAnalysisBlockLength() const override { return kAnalysis; }
  bool HistoryScrolls() const override { return false; }
  void SetScrollPosition(std::int32_t) override {}
};

struct PlainSource {
  explicit PlainSource(int channels) : levels(channels), ring(kHistory) {}
  void Process(const float* const* channels, int count) {
    // Only whole analysis blocks are taken, and a shorter rest is dropped. A count of 512 gives
    // starts 0 and 256.
    for (int start = 0; start + kAnalysis <= count; start += kAnalysis) {
      float largest = 0.0f;
      for (size_t c = 0; c < levels.size(); ++c) {
        float peak = 0.0f;
        for (int k = 0; k < kAnalysis; ++k) peak = std::max(peak, std::fabs(channels[c][start + k]));
        levels[c] = peak;
        largest = std::max(largest, peak);
      }
      ring[position] = largest;
      // After the step, position names the next entry to write; it wraps from 511 to 0.
      position = (position + 1) % kHistory;
    }
  }
  std::vector<float> levels;
  std::vector<float> ring;
  int position = 0;
};

void LevelSourceProcess(benchmark::State& state) {
  const int channelCount = static_cast<int>(state.range(0));
  std::vector<std::vector<float>> data(channelCount, std::vector<float>(kBlock));
  std::vector<const float*> channels;
  for (int c = 0; c < channelCount; ++c) {
    // A repeatable sawtooth from -0.5 to 0.499 whose step differs per channel: sample 1 is -0.463
    // in channel 0 and -0.447 in channel 1.
    for (int k = 0; k < kBlock; ++k) data[c][k] = 0.001f * static_cast<float>((k * (37 + 16 * c)) % 1000) - 0.5f;
    // The pointers stay valid because data and its rows are not resized afterwards.
    channels.push_back(data[c].data());
  }
  Owner owner;
  YMultiChannelLevelSource source(owner, 0.0f);
  source.Setup(channelCount, 2560.0);
  // Setup, reservation and history length are all done before counting starts, so their
  // allocations stay out of the reported number.
  source.Reserve(kBlock, kAnalysis);
  source.SetHistoryLength(kHistory);
  PlainSource plain(channelCount);

  counting = true;
  allocations = 0;
  // At two history entries per block, 1000 blocks make 2000 entries, so the count also covers a
  // history of 512 that has filled up and wrapped.
  for (int k = 0; k < 1000; ++k) source.Process(channels.data(), kBlock, channelCount);
  // Counting stops before the counter is stored, since adding an entry to state.counters can
  // itself allocate.
  counting = false;
  state.counters["allocations"] = static_cast<double>(allocations.load());

  CompareWithReference(
      state,
      [&](int) {
        source.Process(channels.data(), kBlock, channelCount);
        benchmark::DoNotOptimize(source.Level());
      },
      [&](int) {
        plain.Process(channels.data(), kBlock);
        benchmark::DoNotOptimize(plain.ring[plain.position]);
      },
      static_cast<double>(channelCount) * kBlock);
}

BENCHMARK(LevelSourceProcess)->Arg(2)->Arg(8);

}  // namespace
