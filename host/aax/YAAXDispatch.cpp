#include "host/aax/YAAXDispatch.h"

#include <memory>

#include "foundation/system/Guard.h"
#include "host/aax/YAAXGUI.h"
#include "host/aax/YAudioPluginAAXAdapter.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"
#include "host/module/YPluginInstanceFactory.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

YString ModuleName(const char* name) { return YString::FromLatin1(name != nullptr ? name : ""); }

// A reference to the module for a scope, given back at its end: a module that only described
// itself goes again with it.
class ModuleReference {
 public:
  explicit ModuleReference(const YString& name) {
    const YModuleHold hold(name);
    module = hold.Get();
    module->AddRef();
  }
  ~ModuleReference() { YModuleDecRef(module); }
  ModuleReference(const ModuleReference&) = delete;
  ModuleReference& operator=(const ModuleReference&) = delete;

 private:
  YModule* module;
};

}  // namespace

void YAAXGetPluginInformation(const char* moduleName, const char* pluginName, YAAXPluginInformation* information) {
  const YString module = ModuleName(moduleName);
  const ModuleReference reference(module);
  std::unique_ptr<YAudioPlugin> plugin(CreatePluginInstance(MakePluginCreationInfo(module, ModuleName(pluginName))));
  if (!plugin) return;
  plugin_calls::Initialize(*plugin);
  if (information != nullptr) {
    const plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(*plugin);
    information->inputBuses = layout.inputBuses;
    information->outputBuses = layout.outputBuses;
    information->minimumChannels = plugin_calls::GetMinimumChannelCount(*plugin);
    information->maximumChannels = plugin_calls::GetMaximumChannelCount(*plugin);
    information->midiInput = plugin_calls::ReceivesMIDI(*plugin);
    information->midiOutput = plugin_calls::SendsMIDI(*plugin);
  }
  plugin_calls::Shutdown(*plugin);
}

YAudioPluginAAXAdapter* YAAXCreateInstance(const char* moduleName, const char* pluginName) {
  return Guarded("AAX Plugin main", static_cast<YAudioPluginAAXAdapter*>(nullptr), [&] {
    const YString module = ModuleName(moduleName);
    // Keeps the module alive until the adapter has bound the plug-in to it.
    const YModuleHold hold(module);
    std::unique_ptr<YAudioPlugin> created(CreatePluginInstance(MakePluginCreationInfo(module, ModuleName(pluginName))));
    if (!created) return static_cast<YAudioPluginAAXAdapter*>(nullptr);
    auto* adapter = new YAudioPluginAAXAdapter(created);
    // An adapter that could not bind the plug-in is of no use to the host.
    if (created) {
      delete adapter;
      return static_cast<YAudioPluginAAXAdapter*>(nullptr);
    }
    return adapter;
  });
}

AAX_CEffectParameters* YAAXCreateEffectParameters() { return YAAXCreateInstance("Kelvory", ""); }

AAX_CEffectGUI* YAAXCreateEffectGUI() { return YAAXGUI::Create("Kelvory"); }
