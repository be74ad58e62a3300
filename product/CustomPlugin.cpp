#include "product/CustomPlugin.h"

#include "foundation/streams/YMemoryStream.h"
#include "product/FactoryState.h"
#include "product/ProductDefinition.h"

namespace {

void ReadTreeBytes(YXMLItem& root, YDefinitionBytes bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data, static_cast<std::int64_t>(bytes.size));
  // Bytes in no known form raise here rather than leaving a half-read tree.
  root.LoadFromStreamChecked(stream);
}

struct ReadTree {
  explicit ReadTree(YDefinitionBytes bytes) { ReadTreeBytes(root, bytes); }
  YXMLItem root;
};

// The tree of the compiled-in definition or factory state, read once for the process: every
// instance copies it, no thread changes it. Null for other bytes, which may differ between calls.
const YXMLItem* CompiledInTree(YDefinitionBytes bytes) {
  if (bytes.data == kProductDefinition && bytes.size == kProductDefinitionSize) {
    static const ReadTree definition(bytes);
    return &definition.root;
  }
  if (bytes.data == kFactoryState && bytes.size == kFactoryStateSize) {
    static const ReadTree factory(bytes);
    return &factory.root;
  }
  return nullptr;
}

}  // namespace

void ReadCompiledTree(YXMLItem& root, YDefinitionBytes bytes) {
  if (const YXMLItem* read = CompiledInTree(bytes)) {
    root.Assign(*read);
    return;
  }
  ReadTreeBytes(root, bytes);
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
