// The module class of the product tests: the framework's module under the asked name, as the
// plug-in library makes it.

#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"
#include "host/module/YPluginInstanceFactory.h"

namespace {

class ProductTestModule final : public YModule {
 public:
  explicit ProductTestModule(const YString& name) { SetName(name); }
};

}  // namespace

YModule* CreateProductModule(const YString& name) { return new ProductTestModule(name); }

// The host entries create the product through this function, and the product's library comes
// before the host's on the link line: naming it here links it into every product test program,
// also one that holds only the thread suites.
[[gnu::used]] static YAudioPlugin* (*const kCreateProduct)(const YPluginCreationInfo&) = &CreatePluginInstance;
