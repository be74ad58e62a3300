// A level feed on 64-sample stereo blocks (each channel's peak, a decayed level and a held value,
// through the feed's shown test) against a plain max-and-decay loop that keeps the same three
// values per channel. Also counts the heap allocations of feeding once the feed is set up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "modulation/meters/YLevelMeterFeed.h"
#include "modulation/meters/YMeterContainer.h"

namespace {

struct Display : YMeterContainer {
  std::vector<std::unique_ptr<YMeterInput>> sources;
  void AddSource(std::unique_ptr<YMeterInput> source) override { sources.push_back(std::move(source)); }
  void AddViews(std::unique_ptr<YMeterView>, std::unique_ptr<YMeterView>) override {}
};

// The reference: per channel the peak magnitude, level = max(peak², decay^n × level), a held peak.
struct PlainMeter {
  double maximum[2] = {};
  double level[2] = {};
  double held[2] = {};
  void Feed(const float* const* channels, int n) {
    const double decay = std::pow(0.9961013694701175, n);
    for (int c = 0; c < 2; ++c) {
      float peak = 0.0f;
      for (int k = 0; k < n; ++k) peak = std::max(peak, std::fabs(channels[c][k]));
      maximum[c] = std::max(maximum[c], static_cast<double>(peak));
      level[c] = std::max(static_cast<double>(peak) * peak, decay * level[c]);
      held[c] = std::max(held[c], static_cast<double>(peak));
    }
  }
};

void LevelMeterFeedStereo(benchmark::State& state) {
  constexpr int kBlock = 64;
  std::vector<float> left(kBlock), right(kBlock);
  for (int k = 0; k < kBlock; ++k) {
    left[k] = 0.001f * static_cast<float>((k * 37) % 1000) - 0.5f;
    right[k] = 0.001f * static_cast<float>((k * 53 + 11) % 1000) - 0.5f;
  }
  const float* channels[2] = {left.data(), right.data()};
  YLevelMeterFeed feed;
  feed.Create(YString("In"), YString("Level"));
  Display display;
  feed.AddTo(display);
  PlainMeter plain;

  counting = true;
  allocations = 0;
  for (int k = 0; k < 1000; ++k) feed.FeedChannels(channels, kBlock, 2);
  counting = false;
  state.counters["allocations"] = static_cast<double>(allocations.load());

  auto* source = static_cast<YMeterSource*>(feed.GetSource());
  CompareWithReference(
      state,
      [&](int) {
        feed.FeedChannels(channels, kBlock, 2);
        benchmark::DoNotOptimize(source->GetLevel(1));
      },
      [&](int) {
        plain.Feed(channels, kBlock);
        benchmark::DoNotOptimize(plain.level[1]);
      },
      2.0 * kBlock);
}

BENCHMARK(LevelMeterFeedStereo);

}  // namespace
