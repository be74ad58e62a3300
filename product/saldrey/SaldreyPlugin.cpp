#include "product/saldrey/SaldreyPlugin.h"

#include <algorithm>
#include <new>

SaldreyPlugin::SaldreyPlugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
  SetPluginName(YString("Saldrey"), YString("EQ"));
  inputBusCount = kSideChainChannels;
  thirdCount = kSideChainChannels;
}

SaldreyPlugin::~SaldreyPlugin() = default;

YAudioPlugin* CreateSaldreyPlugin(const YPluginCreationInfo& info) {
  auto* plugin = new SaldreyPlugin(info);
  plugin->features.flagsA |= YAudioPlugin::FeatureSettings::IsModule;
  return plugin;
}

void SaldreyPlugin::InitializePlugin() {
  CreateParameters();
  YAudioPlugin::InitializePlugin();
}

void SaldreyPlugin::OnSetup() {
  YAudioPlugin::OnSetup();
  equalizer.SetRateAndChannels(std::max(processChannelCount, 0), sampleRate);
  equalizer.bands.SetMaximumBlockLength(std::max(maximumBlockLength, 0));
  // The first block designs the bands for the new rate.
  equalizer.Update();
}

std::int32_t SaldreyPlugin::GetTailLength() { return kTailPerSection * (equalizer.GetActiveSections() + 1); }

void SaldreyPlugin::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  if (outputs == nullptr || samples <= 0) return;
  if (inputs == nullptr) {
    ClearChannels(outputs, samples);
    return;
  }
  if (equalizer.NeedsUpdate()) equalizer.Update();
  equalizer.Process(inputs, outputs, processChannelCount, samples);
}

std::size_t SaldreyPlugin::CreateContext(void* memory) {
  if (memory != nullptr) new (memory) ProcessingContext();
  return sizeof(ProcessingContext);
}

bool SaldreyPlugin::PrepareContext(void*, ProcessingContext& context) {
  context.generationSeen = -1;
  context.states.ResizeAndReset(equalizer.bands, std::max(processChannelCount, 0));
  return true;
}

void SaldreyPlugin::RefreshBeforeContexts(void*) {
  if (equalizer.NeedsUpdate()) equalizer.Update();
}

void SaldreyPlugin::ProcessContext(void*, ProcessingContext& context, float** inputs, float** outputs,
                                   std::int32_t samples) {
  if (outputs == nullptr || samples <= 0 || inputs == nullptr) return;
  if (context.generationSeen != equalizer.designGeneration) {
    context.generationSeen = equalizer.designGeneration;
    context.states.Resize(equalizer.bands, std::max(processChannelCount, 0));
  }
  equalizer.Process(inputs, outputs, processChannelCount, samples, context.states, equalizer.secondSaturator);
}
