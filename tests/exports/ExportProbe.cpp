// A plug-in library in miniature: framework code with classes, virtual functions, templates and
// inline functions behind the three VST 3 entry points, to show that only those are exported.
#include "platform/PluginEntryPoint.h"
#include "storage/tree/YXMLItem.h"

namespace {

YXMLItem* factory = nullptr;

}  // namespace

KELVORY_ENTRY_POINT bool ModuleEntry(void*) {
  if (factory == nullptr) factory = new YXMLItem("factory");
  return true;
}

KELVORY_ENTRY_POINT bool ModuleExit() {
  delete factory;
  factory = nullptr;
  return true;
}

KELVORY_ENTRY_POINT void* GetPluginFactory() { return factory; }
