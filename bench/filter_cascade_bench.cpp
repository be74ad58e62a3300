// Band cascade design against the same number of plain section designs in the same run, in ns per
// design: "ours_ns" and "reference_ns", and "ratio" = ours / reference. The difference is what the
// cascade adds to its sections (storage, weights, slope corrections).
//
// BandRebuildDesigns times the design share of rebuilding a full module: 10 bands × 17 filters,
// each unlinked stereo and dynamic (two band cascades and one band-selective cascade per filter),
// in µs per rebuild ("ours_ns" / 1000) beside a budget of 1 ms.
//
// StaticBlocks times a static band through Process, which keeps each section's prepared form over
// blocks, against the same sections through RunSections, which prepares the form on every call,
// in ns per sample at the block length given (one channel, 16 blocks of noise per operation).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Comparison.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double Rate = 48000.0;
// The steepest width (most sections) at 1 kHz, except where the argument asks for a low band.
struct Band {
  FilterKind kind;
  double frequency;
};

// Plain designs of the same sections the cascade holds, one after the other into one record each.
void DesignSectionsLike(const YFilterCascade& cascade, std::vector<YFilterSection>& into) {
  for (int i = 0; i < cascade.GetCount(); ++i) {
    const YFilterSection& s = cascade.GetSections()[i];
    into[i].Design(s.type, s.gain, s.frequency, Rate, s.q);
  }
}

void DesignPerKind(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const double frequency = static_cast<double>(state.range(1));
  const FilterKind kind = KindOfBandType(type);
  YFilterCascade cascade;
  cascade.Design(kind, 6.0, frequency, Rate, 20.0, 0.0, 5.0);
  std::vector<YFilterSection> sections(cascade.GetCount());
  state.SetLabel(std::string(kPellaryBandTypes[type].keyword) + " " + std::to_string(cascade.GetCount()) + " sections");
  CompareWithReference(
      state,
      [&](int i) {
        cascade.Design(kind, 6.0 + (i & 1), frequency, Rate, 20.0, 0.0, 5.0);
        benchmark::DoNotOptimize(cascade.GetSections());
        benchmark::ClobberMemory();
      },
      [&](int) {
        DesignSectionsLike(cascade, sections);
        benchmark::DoNotOptimize(sections.data());
        benchmark::ClobberMemory();
      });
}

void BandRebuildDesigns(benchmark::State& state) {
  constexpr int Filters = 10 * 17;
  // Each filter: a band cascade per channel and the detector's band-selective cascade.
  std::vector<YFilterCascade> left(Filters), right(Filters), detector(Filters);
  std::vector<std::vector<YFilterSection>> plain(Filters);
  const auto kindOf = [](int i) { return KindOfBandType(i % 10); };  // the gain-carrying band types
  const auto frequencyOf = [](int i) { return 30.0 * std::pow(1.03, i); };
  for (int i = 0; i < Filters; ++i) {
    left[i].Design(kindOf(i), 6.0, frequencyOf(i), Rate, 1.0, 0.3, 5.0);
    detector[i].DesignBandSelective(kindOf(i), 0.0, frequencyOf(i), Rate, 1.0, 0.3, 5.0, false);
    plain[i].resize(2 * left[i].GetCount() + detector[i].GetCount());
  }
  CompareWithReference(
      state,
      [&](int round) {
        const double gain = 6.0 + (round & 1);
        for (int i = 0; i < Filters; ++i) {
          left[i].Design(kindOf(i), gain, frequencyOf(i), Rate, 1.0, 0.3, 5.0);
          right[i].Design(kindOf(i), -gain, frequencyOf(i), Rate, 1.0, 0.3, 5.0);
          detector[i].DesignBandSelective(kindOf(i), 0.0, frequencyOf(i), Rate, 1.0, 0.3, 5.0, false);
        }
        benchmark::ClobberMemory();
      },
      [&](int round) {
        const double gain = 6.0 + (round & 1);
        for (int i = 0; i < Filters; ++i) {
          std::size_t k = 0;
          for (const YFilterCascade* c : {&left[i], &right[i], &detector[i]}) {
            for (int j = 0; j < c->GetCount(); ++j) {
              const YFilterSection& s = c->GetSections()[j];
              plain[i][k++].Design(s.type, gain, s.frequency, Rate, s.q);
            }
          }
        }
        benchmark::ClobberMemory();
      },
      1.0, 8);
  state.counters["budget_ns"] = 1e6;
}

void StaticBlocks(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  constexpr int Blocks = 16;
  YFilterCascade cascade;
  cascade.Design(FilterKind::BandShelfHO, 6.0, 1000.0, Rate, 1.0, 0.5, 3.0);
  state.SetLabel(std::to_string(cascade.GetCount()) + " sections");
  std::vector<float> noise(static_cast<std::size_t>(block) * Blocks);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  for (float& x : noise) x = uniform(random);
  std::vector<float> out(noise.size());
  std::vector<YFilterSectionState> kept(cascade.GetCount()), perCall(cascade.GetCount());
  CompareWithReference(
      state,
      [&](int) {
        for (int b = 0; b < Blocks; ++b) {
          cascade.Process(kept.data(), cascade.GetCount(), noise.data() + b * block, out.data() + b * block, block, 0.0);
        }
        benchmark::DoNotOptimize(out.data());
      },
      [&](int) {
        for (int b = 0; b < Blocks; ++b) {
          YFilterCascade::RunSections(cascade.GetSections(), perCall.data(), cascade.GetCount(), noise.data() + b * block,
                                      out.data() + b * block, block);
        }
        benchmark::DoNotOptimize(out.data());
      },
      static_cast<double>(block) * Blocks, 16);
}

void AllKinds(benchmark::internal::Benchmark* b) {
  for (int type = 0; type < BandTypeCount; ++type) b->Args({type, 1000});
  b->Args({8, 30});     // LowSlope below 40 Hz: designed twice around a response check
  b->Args({9, 12000});  // HighSlope above 10 kHz: likewise
}

BENCHMARK(DesignPerKind)->Name("CascadeDesign/vs_section_designs")->Apply(AllKinds);
BENCHMARK(BandRebuildDesigns)->Name("BandRebuildDesigns/vs_section_designs");
BENCHMARK(StaticBlocks)->Name("CascadeStaticBlocks/vs_preparing_every_call")->Arg(16)->Arg(32)->Arg(64)->Arg(1024);

}  // namespace
