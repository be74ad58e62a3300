#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/parameters/YGraphPointParameter.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/YGeneratorParameterBuilder.h"
#include "modulation/parameters/YGraphPointParameterSet.h"
#include "plugin/base/YAudioPluginCore.h"
#include "plugin/parameters/YBoolParameter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr std::int32_t kParameterCount = 2000;

// A plug-in whose list holds 2000 switches, every other one on.
class ListPlugin final : public YAudioPluginCore {
 public:
  ListPlugin() : YAudioPluginCore(YPluginCreationInfo()) {
    for (std::int32_t i = 0; i < kParameterCount; ++i) {
      values.push_back(false);
      YBoolParameter& parameter = switches.emplace_back(values.back());
      const std::string key = "switch" + std::to_string(i);
      parameter.SetupBoolParameter(nullptr, YString::FromLatin1(key.c_str()), YString(), YString(), false, 0, true);
      values.back() = i % 2 == 0;
      parameterList.Append(&parameter);
    }
  }
  YCaptionRef GetItemCaption() const override { return YCaptionRef(); }

  std::deque<bool> values;
  std::deque<YBoolParameter> switches;
};

// Saving 2000 parameters into a fresh item and loading them back, against the same attributes set
// and looked up in a plain loop.
void StoreParameters(benchmark::State& state) {
  ListPlugin plugin;
  std::vector<YString> keys;
  for (const YBoolParameter& parameter : plugin.switches) {
    if (parameter.Get()) keys.push_back(parameter.GetKeyText(true, false));
  }
  bool sink = false;
  CompareWithReference(
      state,
      [&](int) {
        YXMLItem item;
        YStoreContext saving{YStoreContext::kSaving, &item};
        plugin.StoreParameters(saving);
        YStoreContext loading{0, &item};
        plugin.StoreParameters(loading);
      },
      [&](int) {
        YXMLItem item;
        YVariant mark;
        mark.SetInt8(1);
        item.SetAttribute("#", mark);
        YVariant on;
        on.SetInt8(1);
        for (const YString& key : keys) item.SetAttribute(key, on);
        sink ^= item.HasAttribute("#");
        for (const YBoolParameter& parameter : plugin.switches) sink ^= item.HasAttribute(parameter.GetKeyText(true, false));
      },
      kParameterCount, 4);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(StoreParameters);

// Automation of one point parameter (the live record under a tried lock) against a plain store of
// one double.
void PointParameterAutomation(benchmark::State& state) {
  YReadWriteLock lock;
  YEnvelope envelope;
  envelope.Lock = &lock;
  for (int i = 0; i < 8; ++i) envelope.AddPoint(i / 7.0, 0.5);
  envelope.RefreshSnapshot();
  YGraphPointParameterSet set(envelope, nullptr);
  set.Bind(nullptr, YString());
  YGraphPointParameter& y = set.GetParameter(9);
  volatile double stored = 0.0;
  CompareWithReference(
      state, [&](int i) { y.ApplyNormalized((i & 255) / 255.0); }, [&](int i) { stored = (i & 255) / 255.0; }, 1.0,
      1024);
  benchmark::DoNotOptimize(envelope.Snapshot[2].Y);
}
BENCHMARK(PointParameterAutomation);

// A shape set of 352 parameters (step sequence, custom shape points, shape harmonics, harmonics
// group and tables) made and deleted by UpdateParameterSet, against making and freeing as many
// bare switches one by one.
void ShapeParameterSetUpdate(benchmark::State& state) {
  YSignalGenerator generator;
  generator.Custom.Envelope.Assignable = true;
  YGeneratorParameterBuilder builder;
  builder.AutomateStepSequencer = true;
  builder.AutomateCustomShape = true;
  builder.AutomateShapeHarmonics = true;
  builder.AutomateHarmonics = true;
  builder.Setup(nullptr, &generator, YString(), false);
  std::int32_t count = 0;
  builder.ParameterSet->AnyBound([&count](const YParameter&) {
    ++count;
    return false;
  });
  std::vector<std::unique_ptr<YBoolParameter>> bare;
  bare.reserve(static_cast<std::size_t>(count));
  CompareWithReference(
      state,
      [&](int) {
        generator.Assignable = false;
        builder.UpdateParameterSet();
        generator.Assignable = true;
        builder.UpdateParameterSet();
      },
      [&](int) {
        for (std::int32_t i = 0; i < count; ++i) bare.push_back(std::make_unique<YBoolParameter>());
        bare.clear();
      },
      count, 4);
  state.counters["parameters"] = count;
}
BENCHMARK(ShapeParameterSetUpdate);

}  // namespace
