#include "host/module/YModuleRegistry.h"

#include <memory>

#include "foundation/containers/YHashTable.h"
#include "foundation/system/CPULevel.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YLocker.h"
#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"

namespace {

// Made on the first host call, after the framework state, so it is destroyed before the state:
// modules left at process exit go while the state still exists.
YHashTable<YString, YModule*>& Modules() {
  static YHashTable<YString, YModule*> modules;
  return modules;
}

YCriticalSection& RegistryLock() { return YLibraryGlobals::Get().GetRegistryLock(); }

}  // namespace

YModule* YModuleRegistry::FindModule(const YString& name) {
  YLocker locker(&RegistryLock());
  return Modules().Find(name);
}

std::int32_t YModuleRegistry::GetCount() {
  YLocker locker(&RegistryLock());
  return Modules().GetCount();
}

void YInitModule(const YString& name) { YModuleGetOrCreate(name); }

YModule* YModuleGetOrCreate(const YString& name) {
  YLocker locker(&RegistryLock());
  YHashTable<YString, YModule*>& modules = Modules();
  if (YModule* found = modules.Find(name)) return found;
  if (modules.GetCount() < 1) GetCPULevel();
  std::unique_ptr<YModule> module(CreateProductModule(name));
  modules.Insert(name, module.get());
  YModule* made = module.release();
  made->Initialize();
  return made;
}

void YModuleDecRef(YModule* module) {
  Guarded("YModuleDecRef", [module] {
    if (module == nullptr) return;
    // Counted down under the lock: two releases that both saw 0 would both delete it.
    YLocker locker(&RegistryLock());
    if (module->ReleaseReference() > 0) return;
    YHashTable<YString, YModule*>& modules = Modules();
    // The name is copied first: removing deletes the module that holds it.
    const YString name = module->GetName();
    if (modules.Find(name) != module) return;
    modules.Remove(name, false);
    if (modules.GetCount() <= 0) YLibraryGlobals::Get().Stop();
  });
}

YModuleHold::YModuleHold(const YString& name) {
  YLocker locker(&RegistryLock());
  module = YModuleGetOrCreate(name);
  module->AddRef();
}

YModuleHold::~YModuleHold() {
  YLocker locker(&RegistryLock());
  module->ReleaseReference();
}

YPluginCreationInfo MakePluginCreationInfo(const YString& moduleName, const YString& pluginName) {
  return YPluginCreationInfo(YModuleRegistry::FindModule(moduleName), moduleName, pluginName);
}
