#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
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
  // The framework's feature step is the effect's extra-parameter step.
  void CreateFeatures() final { CreateExtraParameters(); }
  // The chain's input names ("Input", then the side-chain input's with a second input bus), then
  // the multiparameters, modulators and MIDI controllers of the configured counts.
  virtual void CreateExtraParameters();

  // The name of the second input bus.
  YString sideChainInputName;
  // The names of the chain's inputs; inputNameCount follows them.
  YStringList inputNames;
  // Read from the product definition by the product's constructor.
  YAutomationTargets automationTargets;
};
