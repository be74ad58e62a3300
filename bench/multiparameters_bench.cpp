#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "values/XYBankWeights.h"

namespace {

// A plug-in of rows and multiparameters, as the product has them.
class BenchPlugin final : public YParameterOwner {
 public:
  BenchPlugin(std::int32_t multiCount, std::int32_t targetsEach) {
    rows.resize(static_cast<std::size_t>(multiCount * targetsEach));
    for (auto& row : rows) row = std::make_unique<YFormattedParameter>();
    for (std::int32_t m = 0; m < multiCount; ++m) {
      multi.push_back(std::make_unique<YMultiParameter>(this, m));
      for (std::int32_t t = 0; t < targetsEach; ++t) {
        auto target = std::make_unique<YMultiParameterTarget>(this);
        target->ParameterIndex = m * targetsEach + t;
        target->FullRange = t % 5;
        multi.back()->AppendLink(std::move(target));
      }
    }
  }
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override {
    return row >= 0 && row < GetHostRowCount() ? rows[static_cast<std::size_t>(row)].get() : nullptr;
  }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return static_cast<std::int32_t>(multi.size()); }
  double GetMultiParameterValue(std::int32_t index) const override { return multi[index]->GetBoundValue(); }
  YDependantList* GetMultiParameterDependants(std::int32_t index) override { return &multi[index]->Dependants; }
  YMultiParameter* GetMultiParameter(std::int32_t index) override {
    return index >= 0 && index < GetMultiParameterCount() ? multi[static_cast<std::size_t>(index)].get() : nullptr;
  }
  YLockable* GetProcessingLock() override { return &processing; }
  double GetSampleRate() const override { return 48000.0; }

  // Every target row set and applied directly, as the reference does it.
  void SetRowsDirectly(double value) {
    for (auto& row : rows)
      if (row->SetNormalized(value)) row->ApplyNormalized(value);
  }

  YCriticalSection processing;
  std::vector<std::unique_ptr<YFormattedParameter>> rows;
  std::vector<std::unique_ptr<YMultiParameter>> multi;
};

}  // namespace

// The per-block step of 30 gliding multiparameters with 8 targets each, one 64-sample block at
// 48 kHz per operation, against the same 240 targets set and applied directly. The value flips
// every block, so every block glides and drives all targets.
static void BlockStep_30x8_VsDirectCalls(benchmark::State& state) {
  BenchPlugin plugin(30, 8);
  for (auto& m : plugin.multi) *m->Speed.Value.Target = 10.0;
  double direct = 0.0;
  CompareWithReference(
      state,
      [&](int i) {
        const double value = (i & 1) != 0 ? 1.0 : 0.0;
        for (auto& m : plugin.multi) {
          m->SetValue(value);
          if (m->PrepareBlock()) m->ProcessBlock(64);
        }
      },
      [&](int) {
        direct = direct < 0.5 ? direct + 0.001 : 0.0;
        plugin.SetRowsDirectly(direct);
      },
      1.0, 64);
}
BENCHMARK(BlockStep_30x8_VsDirectCalls);

// One Banks multiparameter with 128 interpolated banks and 64 targets, one update per operation,
// against the same 64 targets set and applied directly.
static void BanksUpdate_128x64_VsDirectCalls(benchmark::State& state) {
  BenchPlugin plugin(1, 64);
  YMultiParameter& m = *plugin.multi[0];
  m.Mode = YMultiParameter::Banks;
  m.BankCount = 128;
  m.ResizeBankNames();
  for (std::int32_t t = 0; t < 64; ++t)
    for (std::int32_t b = 0; b < 128; ++b) m.GetTarget(t)->GetWritableBanks()[b] = ((b * 7 + t) % 100) / 100.0;
  double value = 0.0;
  double direct = 0.0;
  CompareWithReference(
      state,
      [&](int) {
        value = value < 1.0 ? value + 0.0007 : 0.0;
        m.SetValue(value);
        m.Update(false, true, true);
      },
      [&](int) {
        direct = direct < 0.5 ? direct + 0.001 : 0.0;
        plugin.SetRowsDirectly(direct);
      },
      1.0, 64);
}
BENCHMARK(BanksUpdate_128x64_VsDirectCalls);

// The XY bank weights with the cube's plain products against the general power (2.7) for the
// same banks and points.
static void XYBankWeights_CubeVsGeneralPower(benchmark::State& state) {
  const auto banks = static_cast<std::int32_t>(state.range(0));
  double weights[kMaxXYBanks];
  double sink = 0.0;
  const auto point = [](int i) { return 0.05 + 0.9 * ((i * 37) % 101) / 100.0; };
  CompareWithReference(
      state,
      [&](int i) {
        ComputeXYBankWeights(banks, point(i), point(i + 13), 3.0, weights);
        sink += weights[0];
      },
      [&](int i) {
        ComputeXYBankWeights(banks, point(i), point(i + 13), 2.7, weights);
        sink += weights[0];
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(XYBankWeights_CubeVsGeneralPower)->Arg(3)->Arg(4)->Arg(8)->Arg(16);

// One update of an XY pad multiparameter with 8 targets mixing all of its banks (the argument)
// against the same update with four banks, which mixes bilinearly as every XY update did before.
static void XYPadUpdate_AllBanksVsFourBanks(benchmark::State& state) {
  const auto banks = static_cast<std::int32_t>(state.range(0));
  BenchPlugin all(2, 8);
  BenchPlugin four(2, 8);
  for (auto [plugin, count] : {std::pair{&all, banks}, std::pair{&four, 4}}) {
    YMultiParameter& m = *plugin->multi[0];
    m.Mode = YMultiParameter::Banks;
    m.BankCount = count;
    m.XYPad4Banks = true;
    m.ResizeBankNames();
    for (std::int32_t t = 0; t < 8; ++t)
      for (std::int32_t b = 0; b < count; ++b) m.GetTarget(t)->GetWritableBanks()[b] = ((b * 7 + t) % 100) / 100.0;
  }
  double value = 0.0;
  const auto update = [&](BenchPlugin& plugin) {
    value = value < 1.0 ? value + 0.0007 : 0.0;
    plugin.multi[0]->SetValue(value);
    plugin.multi[1]->SetValue(1.0 - value);
    plugin.multi[0]->Update(false, true, true);
  };
  CompareWithReference(
      state, [&](int) { update(all); }, [&](int) { update(four); }, 1.0, 64);
}
BENCHMARK(XYPadUpdate_AllBanksVsFourBanks)->Arg(6)->Arg(8)->Arg(16);
