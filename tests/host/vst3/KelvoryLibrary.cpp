/*
 * Loads the plug-in library on first use, turns its exports into typed function pointers and
 * drives one component through them. An instance enters the module, takes the factory, creates the
 * component and initialises it; starting it sets up, activates and then begins processing.
 * Destruction walks the same path backwards. The loaded library is shared by all instances.
 */
#include "KelvoryLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts with the missing name, so a pointer it returns is never null. The cast checks nothing:
// the Function type given has to match the export's real signature.
template <class Function>
Function Find(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "The plug-in library does not export %s\n", name);
    std::abort();
  }
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

KelvoryLibrary& KelvoryLibrary::Get() {
  // The static's initialiser runs once, even when several threads call Get first.
  static KelvoryLibrary library = [] {
    KelvoryLibrary loaded;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    loaded.handle = dlopen(KELVORY_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (loaded.handle == nullptr) {
      std::fprintf(stderr, "Cannot load %s: %s\n", KELVORY_PLUGIN_LIBRARY, dlerror());
      std::abort();
    }
    loaded.moduleEntry = Find<bool (*)(void*)>(loaded.handle, "ModuleEntry");
    loaded.moduleExit = Find<bool (*)()>(loaded.handle, "ModuleExit");
    loaded.initDll = Find<bool (*)()>(loaded.handle, "InitDll");
    loaded.exitDll = Find<bool (*)()>(loaded.handle, "ExitDll");
    loaded.getPluginFactory = Find<vst3::IPluginFactory* (*)()>(loaded.handle, "GetPluginFactory");
    loaded.dispatchCreateInstance =
        Find<vst3::FUnknown* (*)(void*, const char*, const char*)>(loaded.handle, "YVST3DispatchCreateInstance");
    const char* names[3] = {"VSTPluginMain", "main", "MAIN"};
    for (int i = 0; i < 3; ++i) loaded.vstPluginMain[i] = Find<vst2::Effect* (*)(vst2::HostCallback)>(loaded.handle, names[i]);
    return loaded;
  }();
  return library;
}

KelvoryInstance::KelvoryInstance(FakeHostContext& host) {
  KelvoryLibrary& library = KelvoryLibrary::Get();
  library.moduleEntry(library.handle);
  factory = library.getPluginFactory();
  void* object = nullptr;
  // The context goes in before any instance is created, and the extra reference is given back at
  // once.
  if (factory->queryInterface(IID(vst3::kIPluginFactory3ID), &object) == vst3::kResultOk) {
    auto* factory3 = static_cast<vst3::IPluginFactory3*>(object);
    factory3->setHostContext(host.AsUnknown());
    factory3->release();
  }
  factory->createInstance(kKelvoryClassID, IID(vst3::kIComponentID), &object);
  component = static_cast<vst3::IComponent*>(object);
  // Processor and controller stay null here, which is why the destructor tests the component
  // before touching any of the three.
  if (component == nullptr) return;
  component->queryInterface(IID(vst3::kIAudioProcessorID), &object);
  processor = static_cast<vst3::IAudioProcessor*>(object);
  component->queryInterface(IID(vst3::kIEditControllerID), &object);
  controller = static_cast<vst3::IEditController*>(object);
  component->initialize(host.AsUnknown());
}

KelvoryInstance::~KelvoryInstance() {
  if (component != nullptr) {
    // Processing stops before deactivation, and terminate runs while the interfaces are still
    // held. The factory goes last, before the module exit.
    processor->setProcessing(0);
    component->setActive(0);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
  }
  factory->release();
  KelvoryLibrary::Get().moduleExit();
}

void KelvoryInstance::Start(double rate, std::int32_t maxBlock) {
  // The rate and block size must be set while the component is still inactive.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlock, rate};
  processor->setupProcessing(&setup);
  component->setActive(1);
  processor->setProcessing(1);
}
