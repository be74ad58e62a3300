#pragma once

#include "foundation/text/YString.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "product/YAutomationTargets.h"

// The modular plug-in as an effect: a main input and a side-chain input, 32 multiparameters and
// 4 modulators until the product chooses its own counts.
class YAudioPluginModularEffect : public YAudioPluginModular {
 public:
  explicit YAudioPluginModularEffect(const YPluginCreationInfo& info);

  // The name of the second input bus.
  YString sideChainInputName;
  // Read from the product definition by the product's constructor.
  YAutomationTargets automationTargets;
};
