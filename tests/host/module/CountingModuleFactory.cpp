/*
 * Supplies CreateProductModule with a module that raises shared atomic counters when it is built,
 * initialised and destroyed, so that tests can compare the totals. With the failing flag set,
 * creation throws before anything is counted.
 */
#include "CountingModuleFactory.h"

#include "foundation/system/YException.h"
#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"

std::atomic<std::int32_t> CountingModuleFactory::constructions{0};
std::atomic<std::int32_t> CountingModuleFactory::initializations{0};
std::atomic<std::int32_t> CountingModuleFactory::destructions{0};
std::atomic<bool> CountingModuleFactory::failing{false};

namespace {

class CountingModule final : public YModule {
 public:
  explicit CountingModule(const YString& name) {
    SetName(name);
    ++CountingModuleFactory::constructions;
  }
  ~CountingModule() override { ++CountingModuleFactory::destructions; }

  void Initialize() override {
    // Counted before the base call, so an initialisation that throws there still counts.
    ++CountingModuleFactory::initializations;
    YModule::Initialize();
  }
};

}  // namespace

YModule* CreateProductModule(const YString& name) {
  if (CountingModuleFactory::failing) throw YException("The factory refused.");
  return new CountingModule(name);
}
