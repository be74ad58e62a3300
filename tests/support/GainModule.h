#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/modular/YModularProcessor.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

// A module kind for chain tests whose module plug-ins keep one stored number.

// A module plug-in whose whole settings are one number, "Gain", and which remembers the name of
// the item it loaded from.
class GainModule final : public RecordingPlugin {
 public:
  using RecordingPlugin::RecordingPlugin;
  void Store(const YStoreContext& context) override {
    const YString key = YString::Literal("Gain");
    if (context.IsSaving()) {
      if (gain == 0) return;
      YVariant value;
      value.SetInt32(gain);
      context.item->SetAttribute(key, value);
      return;
    }
    loadedFrom = Printable(context.item->GetName());
    gain = context.item->HasAttribute(key) ? context.item->GetAttribute().AsInt32() : 0;
  }
  std::int32_t gain = 0;
  std::string loadedFrom;
  // Never stored: tells a module a load kept from one it made.
  std::int32_t mark = 0;
};

struct GainKind {
  GainKind(const char* shortName, const char* fullName, const char* identifier, std::int32_t inputs)
      : descriptor(std::make_unique<YModuleDescriptor>(
            YString::FromLatin1(shortName), YString::FromLatin1(fullName), YString::FromLatin1(identifier),
            YString("EQ & filters"),
            [](const YPluginCreationInfo& info) -> YAudioPlugin* { return new GainModule(info); }, YString(), inputs,
            1, 0)) {}
  std::unique_ptr<YModuleDescriptor> descriptor;
};

inline GainModule& ModuleOf(YAudioPluginModular::Processor& processor) { return static_cast<GainModule&>(*processor.GetPlugin()); }

// A modular plug-in that can place the "Gain" kind; the chain is cleared before the kind goes.
struct GainChain {
  ~GainChain() {
    plugin.ClearChain();
    plugin.modules.Clear(true);
  }
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  GainKind gain{"Gain", "Gain", "Gain", 1};
  YAudioPluginModular plugin{CreationInfoFor(module)};
};
