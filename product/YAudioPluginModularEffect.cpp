/*
 * Sets the effect's default counts and buses, replaces the counts when the plug-in is nested, and
 * names the inputs before the base creates its features.
 */
#include "product/YAudioPluginModularEffect.h"

#include <algorithm>

#include "plugin/container/YAudioPluginWithFXProcessor.h"

YAudioPluginModularEffect::YAudioPluginModularEffect(const YPluginCreationInfo& info)
    : YAudioPluginModular(info), sideChainInputName("Sidechain") {
  SetPluginName(YString("YXXX"), YString());
  features.multiParameterCount = 32;
  features.lfoCount = 4;
  inputBusCount = 2;
}

void YAudioPluginModularEffect::ParameterListChanged() {
  if (YAudioPluginWithFX::Processor::IsNested(*this)) {
    // Both counts must be set before the base call below. A definition value of -5 becomes 0, and
    // 5000 becomes 4096.
    features.lfoCount = std::clamp(automationTargets.modularExMods, 0, kLargestNestedCount);
    features.multiParameterCount = std::clamp(automationTargets.modularExMPs, 0, kLargestNestedCount);
  }
  YAudioPluginModular::ParameterListChanged();
}

void YAudioPluginModularEffect::CreateExtraParameters() {
  // Cleared first so that a repeated call does not append the names twice.
  inputNames.Clear();
  inputNames.Add(YString("Input"));
  if (inputBusCount > 1) inputNames.Add(sideChainInputName);
  inputNameCount = inputNames.GetCount();
  YAudioPluginModular::CreateFeatures();
}
