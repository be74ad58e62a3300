#include "host/vst3/YVST3Dispatch.h"

#include <memory>

#include "foundation/system/Guard.h"
#include "host/module/YModuleRegistry.h"
#include "host/module/YPluginInstanceFactory.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/YAudioPlugin.h"

vst3::FUnknown* YVST3DispatchCreateInstance(void*, const char* moduleName, const char* pluginName) {
  return Guarded("VST3 Plugin main", static_cast<vst3::FUnknown*>(nullptr), [&] {
    const YString module = YString::FromLatin1(moduleName != nullptr ? moduleName : "");
    const YString plugin = YString::FromLatin1(pluginName != nullptr ? pluginName : "");
    // Keeps the module alive until the adapter has bound the plug-in to it.
    const YModuleHold hold(module);
    std::unique_ptr<YAudioPlugin> created(CreatePluginInstance(MakePluginCreationInfo(module, plugin)));
    if (!created) return static_cast<vst3::FUnknown*>(nullptr);
    // A plug-in the adapter never bound stays in created and goes with it.
    auto* adapter = new YAudioPluginVST3Adapter(created);
    adapter->SetPluginMaker([module, plugin]() -> YAudioPlugin* {
      const YModuleHold held(module);
      return CreatePluginInstance(MakePluginCreationInfo(module, plugin));
    });
    return static_cast<vst3::FUnknown*>(adapter->AsProcessor());
  });
}
