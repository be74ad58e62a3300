#include "host/vst3/YVST3Dispatch.h"

#include <functional>
#include <memory>

#include "foundation/system/Guard.h"
#include "host/module/YModuleRegistry.h"
#include "host/module/YPluginInstanceMaker.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/YAudioPlugin.h"

vst3::FUnknown* YVST3DispatchCreateInstance(void*, const char* moduleName, const char* pluginName) {
  return Guarded("VST3 Plugin main", static_cast<vst3::FUnknown*>(nullptr), [&] {
    const YString module = YString::FromLatin1(moduleName != nullptr ? moduleName : "");
    const YString plugin = YString::FromLatin1(pluginName != nullptr ? pluginName : "");
    const std::function<YAudioPlugin*()> make = MakePluginInstanceMaker(module, plugin);
    // Keeps the module alive until the adapter has bound the plug-in to it.
    const YModuleHold hold(module);
    std::unique_ptr<YAudioPlugin> created(make());
    if (!created) return static_cast<vst3::FUnknown*>(nullptr);
    // A plug-in the adapter never bound stays in created and goes with it.
    auto* adapter = new YAudioPluginVST3Adapter(created);
    adapter->SetPluginMaker(make);
    return static_cast<vst3::FUnknown*>(adapter->AsProcessor());
  });
}
