#include "host/vst2/YVST2Dispatch.h"

#include <functional>
#include <memory>

#include "foundation/system/Guard.h"
#include "host/module/YModuleRegistry.h"
#include "host/module/YPluginInstanceMaker.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"

YAudioPluginVSTAdapter* YVST2DispatchCreateInstance(const char* moduleName, const char* pluginName,
                                                    std::int32_t uniqueID, vst2::HostCallback audioMaster) {
  return Guarded("VST Plugin main", static_cast<YAudioPluginVSTAdapter*>(nullptr), [&] {
    const YString module = YString::FromLatin1(moduleName != nullptr ? moduleName : "");
    const YString plugin = YString::FromLatin1(pluginName != nullptr ? pluginName : "");
    // More than two channels per bus only where the configuration asks for surround or ambisonics.
    const std::function<YAudioPlugin*()> make =
        MakePluginInstanceMaker(module, plugin, &plugin_calls::WithdrawSurroundInVST2);
    // Keeps the module alive until the adapter has bound the plug-in to it.
    const YModuleHold hold(module);
    std::unique_ptr<YAudioPlugin> created(make());
    if (!created) return static_cast<YAudioPluginVSTAdapter*>(nullptr);
    // A plug-in the adapter never bound stays in created and goes with it.
    auto* adapter = new YAudioPluginVSTAdapter(audioMaster, created, uniqueID);
    adapter->SetPluginMaker(make);
    return adapter;
  });
}

vst2::Effect* YVSTPluginMain(vst2::HostCallback audioMaster) {
  // A program's argument count arrives here when the library is run instead of loaded.
  if (reinterpret_cast<std::uintptr_t>(audioMaster) < 0x100) return nullptr;
  if (audioMaster(nullptr, vst2::kHostVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  YAudioPluginVSTAdapter* adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, audioMaster);
  return adapter != nullptr ? adapter->getAeffect() : nullptr;
}
