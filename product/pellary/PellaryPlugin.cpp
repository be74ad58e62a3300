#include "product/pellary/PellaryPlugin.h"

#include <algorithm>
#include <memory>

const double PellaryPlugin::CentreFrequency = 632.4555320336765;

PellaryPlugin::PellaryPlugin(const YPluginCreationInfo& info, Variant variant) : YAudioPlugin(info) {
  SetPluginName(YString("Pellary"), YString("EQ"));
  inputBusCount = 2;
  thirdCount = 2;
  features.multiParameterCountOverride = 64;
  bandSet.Lock = &bandLock;
  if (variant == Variant::Orvinth) ConstructOrvinth();
  if (variant == Variant::Quenfold) ConstructQuenfold();
}

PellaryPlugin::~PellaryPlugin() = default;

void PellaryPlugin::ConstructOrvinth() {
  SetPluginName(YString("Orvinth"), YString("EQ"));
  autoEqualization = 1;
  hostParameterBandCount = 7;
  features.lfoCount = 4;
  nameTexts[NameThree] = YString("Pellary");
  features.multiParameterCountOverride = 64;
}

void PellaryPlugin::ConstructQuenfold() {
  SetPluginName(YString("Quenfold"), YString("EQ"));
  autoEqualization = 1;
  inputBusCount = 1;
  thirdCount = 1;
  hostParameterBandCount = 10;
  features.lfoCount = 0;
  features.multiParameterCount = 40;
  features.multiParameterCountOverride = 40;
  // The multiparameter limit: none.
  features.furtherCounts[3] = 2147483647;
}

std::int32_t PellaryPlugin::GetTailLength() { return TailPerSection * (1 + bandSet.LongSectionCount); }

void PellaryPlugin::OnSetup() {
  YAudioPlugin::OnSetup();
  bandSet.Reserve(GetPreparedLength() * std::max(features.oversamplingFactor, 1), processChannelCount);
  bandSet.SetFormat(processChannelCount, sampleRate);
  autoEq.SetSampleRate(sampleRate, true);
}

void PellaryPlugin::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  if (bandSet.Changed.exchange(false)) bandSet.UpdateFilters();
  const float* const* sideChain = inputs != nullptr && inputBusCount >= 2 ? inputs + channelStride : nullptr;
  bandSet.Process(inputs, sideChain, outputs, samples, processChannelCount, nullptr);
}

YAudioPlugin* CreatePellaryEx(const YPluginCreationInfo& info) {
  return new PellaryPlugin(info, PellaryPlugin::Variant::Orvinth);
}

YAudioPlugin* CreatePellarix(const YPluginCreationInfo& info) {
  auto plugin = std::make_unique<PellaryPlugin>(info, PellaryPlugin::Variant::Orvinth);
  plugin->features.flagsA |= YAudioPlugin::FeatureSettings::IsModule;
  return plugin.release();
}

YAudioPlugin* CreateQuenfold(const YPluginCreationInfo& info) {
  auto plugin = std::make_unique<PellaryPlugin>(info, PellaryPlugin::Variant::Quenfold);
  plugin->leadingMultiParameters = true;
  return plugin.release();
}
