#include "product/CustomPlugin.h"

#include "foundation/streams/YMemoryStream.h"
#include "product/FactoryState.h"
#include "product/ProductDefinition.h"

void ReadCompiledTree(YXMLItem& root, YDefinitionBytes bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data, static_cast<std::int64_t>(bytes.size));
  // Bytes in no known form raise here rather than leaving a half-read tree.
  root.LoadFromStreamChecked(stream);
}

CustomPlugin::CustomPlugin(const YPluginCreationInfo& info)
    : CustomPlugin(info, YDefinitionBytes{kProductDefinition, kProductDefinitionSize},
                   YDefinitionBytes{kFactoryState, kFactoryStateSize}) {}

CustomPlugin::CustomPlugin(const YPluginCreationInfo& info, YDefinitionBytes definition, YDefinitionBytes factory)
    : YAudioPluginModularEffect(info), factoryState(factory) {
  RegisterModules();
  // The framework's defaults; the definition's values replace the counts later.
  SetPluginName(YString("YXXX"), YString());
  nameTexts[ProductDisplay] = YString("YXXX1");
  features.multiParameterCount = 100;
  features.lfoCount = 16;
  features.controllerCount = 128;
  processorFlags |= ShowsMeters;

  SetPluginName(YString("Kelvory"), YString());
  ceilingParameter = nullptr;

  state = std::make_unique<YPluginState>();
  state->SyncSlotSwitches();
  ReadCompiledTree(state->definition, definition);
  ReadAutomationTargets(automationTargets, state->definition);
  features.shapeAutomation = automationTargets.shape;
}
