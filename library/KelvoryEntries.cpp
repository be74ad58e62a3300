// The entry points of the plug-in library. Loading it starts nothing of the framework: the module
// runtime starts with the first instance a host creates and stops with the last one released.

#include "foundation/system/Guard.h"
#include "host/aax/YAAXDispatch.h"
#include "host/aax/YAAXGUI.h"
#include "host/aax/YAudioPluginAAXAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/YVST3Dispatch.h"
#include "host/vst3/YVST3Factory.h"
#include "platform/PluginEntryPoint.h"

namespace {

const YVST3ClassDescription kKelvoryVST3 = {
    .vendor = "Tessvane",
    .url = "https://www.tessvane.com",
    .email = "support@tessvane.com",
    .classID = "nvsTpaorKvLyKvLy",
    .name = "Kelvory",
    .category = "Audio Module Class",
    .subCategories = "Fx",
    .classVendor = "",
    .version = "1.0",
    .sdkVersion = "VST 3.6.5",
    .moduleName = "Kelvory",
    .pluginName = "",
};

}  // namespace

KELVORY_ENTRY_POINT bool InitDll() { return true; }
KELVORY_ENTRY_POINT bool ExitDll() { return true; }
KELVORY_ENTRY_POINT bool ModuleEntry(void*) { return true; }
KELVORY_ENTRY_POINT bool ModuleExit() { return true; }

KELVORY_ENTRY_POINT vst3::IPluginFactory* GetPluginFactory() { return YVST3Factory::Acquire(kKelvoryVST3); }

// The AAX services by module name. No AAX host runs on Linux: these are reached by the tests only.
KELVORY_ENTRY_POINT AAX_CEffectParameters* YAAXDispatchCreateInstance(const char* moduleName, const char* pluginName) {
  return YAAXCreateInstance(moduleName, pluginName);
}
KELVORY_ENTRY_POINT AAX_CEffectGUI* YAAXDispatchCreateGUI(const char* moduleName) { return YAAXGUI::Create(moduleName); }
KELVORY_ENTRY_POINT void YAAXDispatchGetPluginInformation(const char* moduleName, const char* pluginName,
                                                          YAAXPluginInformation* information) {
  Guarded("YAAXDispatchGetPluginInformation", [&] { YAAXGetPluginInformation(moduleName, pluginName, information); });
}
KELVORY_ENTRY_POINT void YAAXProcessCallback(void* const instancesBegin[], const void* instancesEnd) {
  YAudioPluginAAXAdapter::YAAXProcessCallback(instancesBegin, instancesEnd);
}
KELVORY_ENTRY_POINT vst2::Effect* VSTPluginMain(vst2::HostCallback audioMaster) { return YVSTPluginMain(audioMaster); }
KELVORY_ENTRY_POINT vst2::Effect* MAIN(vst2::HostCallback audioMaster) { return YVSTPluginMain(audioMaster); }
// Older hosts look the entry up as main, a name C++ keeps for the program's own: the function gets
// the symbol through the assembler.
KELVORY_ENTRY_POINT vst2::Effect* VSTPluginMainAsMain(vst2::HostCallback audioMaster) __asm__("main");
vst2::Effect* VSTPluginMainAsMain(vst2::HostCallback audioMaster) { return YVSTPluginMain(audioMaster); }
