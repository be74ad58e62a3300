#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProductVST3Instance.h"
#include "dsp/filters/BandWidth.h"
#include "foundation/math/LogFrequencyRange.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "product/pellary/FilterKind.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/PellaryPlugin.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace product_vst3_band_types_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;
constexpr std::int32_t kBlock = 512;
// Half of them settle and half are measured: the hosted and the stored band agree within 0.002 dB
// by then, and a type left in a cheaper type's filters misses by far more.
constexpr std::int32_t kBlocks = 16;
constexpr double kGain = 9.0;
constexpr double kX = 3.0;  // 1 kHz
// Tones below, at and above the band, where every type's shape shows.
constexpr double kTones[] = {31.5, 125.0, 500.0, 1000.0, 2000.0, 8000.0};

// The band of "Pellary 1" the tests change: off in the factory state, linked to no multiparameter.
constexpr const char* kRowPrefix = "Pellary 1 - EQ 3 - ";
constexpr std::int32_t kBandIndex = 2;

PellaryPlugin& DynamicEq(ProductVST3Instance& kelvory) {
  auto& chain = dynamic_cast<YAudioPluginModular&>(kelvory.Plugin());
  return dynamic_cast<PellaryPlugin&>(*chain.GetModuleById(YString("Pellary 1"))->GetPlugin());
}

constexpr std::size_t kToneCount = sizeof(kTones) / sizeof(kTones[0]);

// Every render sends the same tones: their samples are worked out once for all of them.
const std::vector<float>& ToneSamples(std::size_t tone) {
  static const std::vector<std::vector<float>> samples = [] {
    std::vector<std::vector<float>> all(kToneCount, std::vector<float>(kBlocks * kBlock));
    for (std::size_t k = 0; k < kToneCount; ++k)
      for (std::int32_t n = 0; n < kBlocks * kBlock; ++n)
        all[k][n] = static_cast<float>(0.05 * std::sin(2.0 * kPi * kTones[k] * (static_cast<double>(n) / kRate)));
    return all;
  }();
  return samples[tone];
}

// The levels (dB) of the tones through the product, the first block carrying changes; after it the
// storage step runs, when given.
std::vector<double> Render(ProductVST3Instance& kelvory, FakeParameterChanges* changes,
                           const std::function<void()>& storageStep = nullptr) {
  std::vector<double> levels;
  StereoBlock block(kBlock);
  for (std::size_t tone = 0; tone < kToneCount; ++tone) {
    const std::vector<float>& samples = ToneSamples(tone);
    double sum = 0.0;
    for (std::int32_t b = 0; b < kBlocks; ++b) {
      block.FillInput([&](std::int32_t, std::int32_t i) { return samples[b * kBlock + i]; });
      block.data.inputParameterChanges = changes;
      changes = nullptr;
      kelvory.processor->process(&block.data);
      if (b == 0 && storageStep) storageStep();
      if (b < kBlocks / 2) continue;
      for (std::int32_t i = 0; i < kBlock; ++i) sum += static_cast<double>(block.out[0][i]) * block.out[0][i];
    }
    levels.push_back(10.0 * std::log10(sum + 1e-30));
  }
  return levels;
}

// The band set through the product's host rows, as a host automates it.
std::vector<double> ThroughHostRows(TestHostApplication& host, FakeComponentHandler& handler, const ManualTimers& timers,
                                    std::int32_t type, double q) {
  const std::size_t firstTimer = timers.started.size();
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start(kRate, kBlock);
  YAudioPlugin& plugin = kelvory.Plugin();
  const auto row = [&](const char* kind) {
    YString name = YString::Literal(kRowPrefix);
    name.Append(YString::Literal(kind));
    const std::int32_t index = plugin.FindParameter(name);
    EXPECT_GE(index, 0) << kind;
    return static_cast<vst3::ParamID>(index);
  };
  const auto normalized = [&](vst3::ParamID id, const char* text) {
    return plugin.GetRow(static_cast<std::int32_t>(id))->parameter->ParseNormalized(YString::Literal(text));
  };
  FakeParameterChanges changes;
  const vst3::ParamID typeRow = row("Type 3");
  changes.Add(row("Enable 3"), {{0, 1.0}});
  changes.Add(typeRow, {{0, normalized(typeRow, kPellaryBandTypes[type].keyword)}});
  changes.Add(row("Frequency 3"), {{0, (kX - kLogFrequencyLow) / (kLogFrequencyHigh - kLogFrequencyLow)}});
  changes.Add(row("Gain 3"), {{0, (kGain + 24.0) / 48.0}});
  changes.Add(row("Q 3"), {{0, BandQToWidth(q)}});
  // A steeper type than the state had waits in the band's filters for the interface timer's
  // storage step, as in a host, where the timer runs beside the blocks.
  return Render(kelvory, &changes, [&] {
    for (std::size_t i = firstTimer; i < timers.started.size(); ++i) timers.started[i]->OnTimer();
  });
}

// The same band loaded as a stored state holds it.
std::vector<double> FromChunk(TestHostApplication& host, FakeComponentHandler& handler, std::int32_t type,
                              double q) {
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start(kRate, kBlock);
  PellaryPlugin& module = DynamicEq(kelvory);
  YXMLItem point;
  const auto attribute = [&](const char* key, auto set) {
    YVariant value;
    set(value);
    point.SetAttribute(YHashedName(YString::Literal(key)), value);
  };
  attribute("X", [](YVariant& v) { v.SetDouble(kX); });
  attribute("Y", [](YVariant& v) { v.SetDouble(kGain); });
  attribute("q", [&](YVariant& v) { v.SetDouble(q); });
  attribute("type", [&](YVariant& v) { v.SetString(YShortString::Literal(kPellaryBandTypes[type].keyword)); });
  module.bandSet.GetBandList().Bands[kBandIndex]->Store(YStoreContext{0, &point});
  module.bandSet.ReserveStorage(module.GetBlockExchanger());
  module.bandSet.Changed.store(true);
  return Render(kelvory, nullptr);
}

// Each of the 15 band types, chosen through host rows, shapes the signal as the stored band does.
TEST(ProductBandTypes, HostRowsSetEveryTypeAsAStoredBandDoes) {
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  for (std::int32_t type = 0; type < BandTypeCount; ++type) {
    for (const double q : {0.5, 2.0}) {
      SCOPED_TRACE(std::string(kPellaryBandTypes[type].keyword) + " Q " + std::to_string(q));
      const std::vector<double> hosted = ThroughHostRows(host, handler, timers, type, q);
      const std::vector<double> stored = FromChunk(host, handler, type, q);
      for (std::size_t t = 0; t < hosted.size(); ++t) {
        EXPECT_NEAR(hosted[t], stored[t], 0.05) << kTones[t] << " Hz";
      }
    }
  }
}

}  // namespace

}  // namespace product_vst3_band_types_test
