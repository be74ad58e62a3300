#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/Comparison.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YValueExpressionFormat.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// A plug-in with one multiparameter and nothing else.
class TextPlugin final : public YParameterOwner {
 public:
  TextPlugin() : multi(this, 0) {}
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return 0; }
  YParameterBase* GetHostRowParameter(std::int32_t) const override { return nullptr; }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 1; }
  double GetMultiParameterValue(std::int32_t) const override { return multi.GetBoundValue(); }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return &multi.Dependants; }
  YMultiParameter* GetMultiParameter(std::int32_t index) override { return index == 0 ? &multi : nullptr; }
  double GetSampleRate() const override { return 48000.0; }

  YMultiParameter multi;
};

}  // namespace

// Hosts poll parameter texts many times a second. Ours: the text of a multiparameter in
// "Expression" mode with two placeholders, compiled once and kept. Reference: the same text
// from a format object made and compiled for every call.
static void BM_ExpressionValueText(benchmark::State& state) {
  TextPlugin plugin;
  YMultiParameter& m = plugin.multi;
  m.ValueMode = YMultiParameter::ValueExpression;
  m.VMExpression = "Cut {x*x*19980+20;frequency} at {SR/1000;1} kHz";
  std::int64_t length = 0;
  CompareWithReference(
      state,
      [&](int i) { length += m.GetValueText(i / 256.0).GetLength(); },
      [&](int i) {
        YValueExpressionFormat cold;
        length += cold.Format(m, i / 256.0).GetLength();
      });
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_ExpressionValueText);
