// The module class of the product tests: the framework's module under the asked name, as the
// plug-in library makes it.

#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"

namespace {

class ProductTestModule final : public YModule {
 public:
  explicit ProductTestModule(const YString& name) { SetName(name); }
};

}  // namespace

YModule* CreateProductModule(const YString& name) { return new ProductTestModule(name); }
