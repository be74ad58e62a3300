#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/base/YPluginCreationInfo.h"

class YModule;

// The process-wide registry of module objects by name (names equal but for case reach one module),
// under the framework state's registry lock. It owns the modules: removing one deletes it. Modules
// still registered at process exit are deleted before the framework state is destroyed.
class YModuleRegistry {
 public:
  // The module registered under the name, or null.
  static YModule* FindModule(const YString& name);
  static std::int32_t GetCount();
};

// Makes sure one module exists for the name; called first by every adapter entry that may create
// or describe a plug-in.
void YInitModule(const YString& name);
// The module registered under the name; when there is none, one is made by the product's module
// factory, registered and initialised. A factory or constructor failure passes on (a module that
// failed is not registered), as does "Could not acquire lock.".
YModule* YModuleGetOrCreate(const YString& name);
// One reference less; the last removes and deletes the module, and the last module's removal stops
// the framework state. Never raises.
void YModuleDecRef(YModule* module);

// Holds a module from its lookup until an adapter has bound a plug-in to it, so that the last
// release of another plug-in on another thread cannot delete it in between. The hold's own release
// never removes the module: one that ends up with no reference stays registered, as a module that
// was only asked to describe itself does.
class YModuleHold {
 public:
  // YModuleGetOrCreate and one reference, both under the registry lock; raises as it does.
  explicit YModuleHold(const YString& name);
  ~YModuleHold();
  YModuleHold(const YModuleHold&) = delete;
  YModuleHold& operator=(const YModuleHold&) = delete;

  YModule* Get() const { return module; }

 private:
  YModule* module;
};

// The record a plug-in is created with: the module registered under moduleName (null when there is
// none) and both names.
YPluginCreationInfo MakePluginCreationInfo(const YString& moduleName, const YString& pluginName);
