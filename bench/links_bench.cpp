#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/Comparison.h"
#include "plugin/links/YParameterLink.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// A plug-in without rows: the mapping alone is timed.
class EmptyPlugin final : public YParameterOwner {
 public:
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return 0; }
  YParameterBase* GetHostRowParameter(std::int32_t) const override { return nullptr; }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }
};

}  // namespace

// What the audio thread runs per target and block: the mapping with a small user expression
// against the same link without one.
static void LinkMap_WithExpression_VsWithout(benchmark::State& state) {
  EmptyPlugin plugin;
  YParameterLink withExpression(&plugin);
  YParameterLink plain(&plugin);
  for (YParameterLink* link : {&withExpression, &plain}) {
    link->FullRange = 0;
    *link->Value.Value.Target = 0.4;
  }
  withExpression.ParameterExpression = "1-x*x";
  withExpression.ParameterExpressionEnabled = true;
  withExpression.UpdateExpression();
  YParameterLink* withList[] = {&withExpression};
  YParameterLink* plainList[] = {&plain};
  double source = 0.0;
  double sink = 0.0;
  // One mapping step of a link over its list, the same for both sides.
  const auto map = [&](YParameterLink& link, YParameterLink** list) {
    source = source < 1.0 ? source + 0.001 : 0.0;
    double result = 0.0;
    link.TryMap(source, list, 1, 0, result);
    sink += result;
    benchmark::DoNotOptimize(sink);
  };
  CompareWithReference(
      state, [&](int) { map(withExpression, withList); }, [&](int) { map(plain, plainList); });
}
BENCHMARK(LinkMap_WithExpression_VsWithout);
