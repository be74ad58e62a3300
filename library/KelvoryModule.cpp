// The library's module class: the framework's module under the product's name.

#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"

namespace {

class KelvoryModule final : public YModule {
 public:
  explicit KelvoryModule(const YString& name) { SetName(name); }
};

}  // namespace

YModule* CreateProductModule(const YString& name) { return new KelvoryModule(name); }
