// A plug-in library in miniature for the host tests: the module runtime with a product module
// factory and an embedded resource library, loaded by the tests with dlopen like a host loads a
// plug-in. It exports one function that reports what the module found.

#include <string>

#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"
#include "host/module/YModuleRegistry.h"
#include "platform/PluginEntryPoint.h"
#include "storage/files/FileNames.h"
#include "storage/files/YDataPaths.h"
#include "storage/resources/YResourceStore.h"

namespace {

class LibraryModule final : public YModule {
 public:
  explicit LibraryModule(const YString& name) { SetName(name); }
};

std::string Narrow(const YString& text) {
  const SystemPath path(text);
  return path.IsValid() ? path.Get() : "?";
}

}  // namespace

YModule* CreateProductModule(const YString& name) { return new LibraryModule(name); }

// Creates the module, reports its findings as "key=value" lines and releases it again.
KELVORY_ENTRY_POINT const char* KelvoryTestModuleDescribe(const char* name) {
  static std::string report;
  YModule* module;
  {
    YModuleHold hold(YString::FromLatin1(name));
    module = hold.Get();
    module->AddRef();
  }
  std::string resources;
  for (const YResource* resource : GetResourceStore().GetResources()) {
    if (!resources.empty()) resources += ",";
    resources += Narrow(resource->GetName());
  }
  report = "path=" + Narrow(module->GetFilePath()) + "\nfolder=" + Narrow(module->GetFolderName()) +
           "\nresources=" + resources + "\nglobal=" + Narrow(YDataPaths::GetDataPath_Global(YString())) +
           "\nuser=" + Narrow(module->GetDataPath_File_User("settings.xml")) + "\n";
  YModuleDecRef(module);
  return report.c_str();
}
