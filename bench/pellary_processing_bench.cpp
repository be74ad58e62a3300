// The dynamic equalizer module's band path per stereo sample at 48 kHz: the default bands (flat,
// so no filter), and 1, 8 and 24 Peak bands, static and dynamic, in blocks of 32 to 4096,
// each against a plain scalar cascade of the same sections in the same run (one double direct
// form per section and channel, sample by sample). "ratio" is ours over that cascade; for the
// default bands the reference is 8 sections, the cost a flat band must stay well below.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Comparison.h"
#include "bench/ScalarSections.h"
#include "product/pellary/PellaryPluginBandSet.h"

namespace {

constexpr double Rate = 48000.0;

struct ScalarCascade {
  std::vector<YFilterSection> sections;
  std::vector<YFilterSectionState> states[2];

  void Run(float* const* channels, int n) {
    for (int c = 0; c < 2; ++c) {
      for (std::size_t k = 0; k < sections.size(); ++k) {
        ScalarSectionOverBlock(sections[k], states[c][k], channels[c], n);
      }
    }
  }
};

// range(0): bands (0 = the five default bands, flat), range(1): dynamic, range(2): block length.
void BandPath(benchmark::State& state) {
  const int bands = static_cast<int>(state.range(0));
  const bool dynamic = state.range(1) != 0;
  const int block = static_cast<int>(state.range(2));
  PellaryPluginBandSet set;
  const int count = bands == 0 ? 5 : bands;
  for (int i = 0; i < count; ++i) {
    auto* band = new PellaryBand;
    band->X = std::log10(60.0 * std::pow(1.25, i));
    band->Y = bands == 0 ? 0.0 : (i % 2 == 0 ? 4.0 : -3.0);
    if (dynamic) band->Dynamics.Depth = -6.0;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
  }
  set.BandCount = count;
  set.Reserve(4096, 2);
  set.SetFormat(2, Rate);
  set.UpdateFilters();

  ScalarCascade reference;
  for (int f = 0; f < set.Processors.FilterCount; ++f) {
    const YFilterCascade& cascade = set.Processors.Filters[f].Cascades[0];
    for (int j = 0; j < cascade.GetCount(); ++j) reference.sections.push_back(cascade.GetSections()[j]);
  }
  if (bands == 0) {
    YFilterSection peak;
    peak.Design(YFilterSection::Peak, 3.0, 1000.0, Rate, 1.0);
    reference.sections.assign(8, peak);
  }
  for (auto& states : reference.states) states.assign(reference.sections.size(), YFilterSectionState());

  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
  std::vector<float> input[2] = {std::vector<float>(block), std::vector<float>(block)};
  for (auto& channel : input) {
    for (float& x : channel) x = uniform(random);
  }
  std::vector<float> ours[2] = {std::vector<float>(block), std::vector<float>(block)};
  std::vector<float> plain[2] = {std::vector<float>(block), std::vector<float>(block)};
  const float* in[2] = {input[0].data(), input[1].data()};
  float* out[2] = {ours[0].data(), ours[1].data()};
  float* theirs[2] = {plain[0].data(), plain[1].data()};
  CompareWithReference(
      state,
      [&](int) {
        set.Process(in, nullptr, out, block, 2, nullptr);
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (int c = 0; c < 2; ++c) std::copy(input[c].begin(), input[c].end(), plain[c].begin());
        reference.Run(theirs, block);
        benchmark::ClobberMemory();
      },
      block, 4096 / block);
  state.counters["sections"] = static_cast<double>(reference.sections.size());
}

BENCHMARK(BandPath)
    ->Name("PellaryBandPath/ns_per_stereo_sample")
    ->ArgNames({"bands", "dynamic", "block"})
    ->ArgsProduct({{0}, {0}, {32, 256, 4096}})
    ->ArgsProduct({{1, 8, 24}, {0, 1}, {32, 64, 256, 512, 4096}});

}  // namespace
