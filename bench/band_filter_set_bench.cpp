// A full rebuild of the dynamic equalizer's band filters through the band builder: 10 bands × 17
// filters (the fundamental and 16 harmonics), dynamic, unlinked stereo, with side chain, transient
// and gain shape, against as many plain section designs as the rebuild's cascades hold, in the same
// run. "ours_ns" is the time of one rebuild (µs = ours_ns / 1000) beside "budget_ns", 1 ms; "ratio"
// is what the builder costs over designing its sections alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Comparison.h"
#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryBandFilterSet.h"

namespace {

void FullRebuild(benchmark::State& state) {
  PellaryBandFilterSet set;
  set.SampleRate = 48000.0;
  set.ChannelCount = 2;
  std::vector<std::unique_ptr<PellaryBand>> bands;
  for (int i = 0; i < 10; ++i) {
    auto band = std::make_unique<PellaryBand>();
    band->Type = static_cast<PellaryBandType>(i);
    band->ProcessingFrequency = std::log10(40.0 + 90.0 * i);
    band->ProcessingGain = 6.0;
    band->ProcessingDepth = -6.0;
    band->HarmonicsDepth = 1.0;
    band->HarmonicsLinear = true;
    PellaryBandDynamics& d = band->Dynamics;
    d.LinkChannels = 0.0;
    d.Transient = 0.5;
    d.BandPassEnabled = true;
    d.HighPass = 2.0;
    d.LowPass = 4.0;
    d.GainShapeEnabled = true;
    bands.push_back(std::move(band));
  }
  const auto rebuild = [&] {
    set.FilterCount = 0;
    for (auto& band : bands) set.BuildBand(*band, 1.0f);
  };
  rebuild();
  set.GainTablesValid = true;
  // The same sections, designed one by one into records of their own.
  std::vector<YFilterSection> reference;
  for (int i = 0; i < set.FilterCount; ++i) {
    const YEqBandFilter& filter = set.Filters[i];
    for (const YFilterCascade& c : filter.Cascades) {
      for (int j = 0; j < c.GetCount(); ++j) reference.push_back(c.GetSections()[j]);
    }
    for (int j = 0; j < filter.DetectorCascade.GetCount(); ++j) reference.push_back(filter.DetectorCascade.GetSections()[j]);
    reference.push_back(filter.SideChainHighPass);
    reference.push_back(filter.SideChainLowPass);
  }
  std::vector<YFilterSection> plain(reference.size());
  CompareWithReference(
      state, [&](int) { rebuild(); benchmark::ClobberMemory(); },
      [&](int) {
        for (std::size_t k = 0; k < reference.size(); ++k) {
          const YFilterSection& s = reference[k];
          plain[k].Design(s.type, s.gain, s.frequency, s.sampleRate, s.q);
        }
        benchmark::ClobberMemory();
      },
      1.0, 8);
  state.counters["filters"] = set.FilterCount;
  state.counters["sections"] = static_cast<double>(reference.size());
  state.counters["budget_ns"] = 1e6;
}

BENCHMARK(FullRebuild)->Name("BandFilterRebuild/vs_section_designs");

}  // namespace
