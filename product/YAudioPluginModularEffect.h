#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "product/YAutomationTargets.h"

// The modular plug-in as an effect: a main input and a side-chain input, 32 multiparameters and
// 4 modulators until the product chooses its own counts.
class YAudioPluginModularEffect : public YAudioPluginModular {
 public:
  // A nested plug-in's modulator and multiparameter counts from its definition are bounded by this.
  static constexpr std::int32_t kLargestNestedCount = 4096;

  explicit YAudioPluginModularEffect(const YPluginCreationInfo& info);

  // Nested in another plug-in, the counts come from "ModularExMods" and "ModularExMPs" first.
  void ParameterListChanged() override;

  // The name of the second input bus.
  YString sideChainInputName;
  // Read from the product definition by the product's constructor.
  YAutomationTargets automationTargets;
};
