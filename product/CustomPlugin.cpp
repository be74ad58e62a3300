#include "product/CustomPlugin.h"

#include "foundation/streams/YMemoryStream.h"
#include "product/ProductDefinition.h"

CustomPlugin::CustomPlugin(const YPluginCreationInfo& info)
    : CustomPlugin(info, YDefinitionBytes{kProductDefinition, kProductDefinitionSize}) {}

CustomPlugin::CustomPlugin(const YPluginCreationInfo& info, YDefinitionBytes definition)
    : YAudioPluginModularEffect(info) {
  RegisterModules();
  // The framework's defaults; the definition's values replace the counts later.
  SetPluginName(YString("YXXX"), YString());
  nameTexts[NameSix] = YString("YXXX1");
  features.multiParameterCount = 100;
  features.lfoCount = 16;
  features.controllerCount = 128;
  processorFlags |= ShowsMeters;

  SetPluginName(YString("Kelvory"), YString());
  ceilingParameter = nullptr;

  state = std::make_unique<YPluginState>();
  state->SyncSlotSwitches();
  YMemoryStream stream;
  stream.Attach(definition.data, static_cast<std::int64_t>(definition.size));
  // A definition in no known form raises here rather than leaving a half-read tree.
  state->definition.LoadFromStreamChecked(stream);
  ReadAutomationTargets(automationTargets, state->definition);
}
