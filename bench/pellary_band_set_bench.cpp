// The dynamic equalizer's worst-case redesign on the audio thread: PellaryBandSet::UpdateFilters
// with 32 dynamic bands of the type with the most sections (BandShelfHO at width 0, side-chain
// band pass on) and both pass filters at order 20, against one 64-sample stereo block of the
// same sections through the cascade kernel, in the same run. "ratio" is the redesign's cost in
// blocks; it is informative, as a redesign happens inside a block.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Comparison.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/threads/YCriticalSection.h"
#include "product/pellary/PellaryBandSet.h"

namespace {

void WorstCaseRedesign(benchmark::State& state) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  for (int i = 0; i < 32; ++i) {
    auto* band = new PellaryBand;
    band->Type = PellaryBandType::BandShelfHO;
    band->X = std::log10(40.0 + 500.0 * i);
    band->Y = 6.0;
    band->Width = 0.0;
    band->Dynamics.Depth = -6.0;
    band->Dynamics.LinkChannels = 0.0;
    band->Dynamics.BandPassEnabled = true;
    band->Dynamics.HighPass = 2.0;
    band->Dynamics.LowPass = 4.0;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
  }
  set.BandCount = 32;
  double highPass = std::log10(40.0);
  double lowPass = std::log10(15000.0);
  std::int32_t slope = PassFilter::TypeCount - 1;
  set.HighPassFrequency = &highPass;
  set.LowPassFrequency = &lowPass;
  set.HighPassType = set.LowPassType = &slope;
  set.SetFormat(2, 48000.0);
  set.UpdateFilters();

  // The same sections, band and pass filters, in one cascade per channel.
  std::vector<YFilterSection> sections;
  for (int i = 0; i < set.Processors.FilterCount; ++i) {
    const YFilterCascade& cascade = set.Processors.Filters[i].Cascades[0];
    for (int j = 0; j < cascade.GetCount(); ++j) sections.push_back(cascade.GetSections()[j]);
  }
  for (const PassFilter* filter : {&set.HighPass, &set.LowPass}) {
    for (int j = 0; j < filter->Count; ++j) sections.push_back(filter->Sections[j]);
  }
  const int count = static_cast<int>(sections.size());
  std::vector<YFilterSectionState> states[2] = {std::vector<YFilterSectionState>(sections.size()),
                                                std::vector<YFilterSectionState>(sections.size())};
  constexpr int Block = 64;
  std::vector<float> input(Block), output(Block);
  for (int i = 0; i < Block; ++i) input[i] = static_cast<float>(std::sin(0.1 * i));
  auto* kernel = SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>();

  CompareWithReference(
      state,
      [&](int) {
        set.UpdateFilters();
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (auto& channel : states) kernel(sections.data(), channel.data(), count, input.data(), output.data(), Block, false);
        benchmark::ClobberMemory();
      },
      1.0, 16);
  state.counters["filters"] = set.Processors.FilterCount;
  state.counters["sections"] = count;
}

BENCHMARK(WorstCaseRedesign)->Name("PellaryBandSet/UpdateFilters_vs_stereo_block_64");

}  // namespace
