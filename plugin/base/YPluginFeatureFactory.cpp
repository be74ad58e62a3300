/*
 * Keeps one global factory pointer that is swapped atomically; while it is null, lookups fall back
 * to a static factory whose creators all return null.
 */
#include "plugin/base/YPluginFeatureFactory.h"

#include <atomic>

namespace {

YPluginFeatureFactory emptyFactory;
std::atomic<YPluginFeatureFactory*> installed{nullptr};

}  // namespace

YPluginFeatureFactory& GetPluginFeatureFactory() {
  YPluginFeatureFactory* factory = installed.load(std::memory_order_acquire);
  return factory != nullptr ? *factory : emptyFactory;
}

YPluginFeatureFactory* SetPluginFeatureFactory(YPluginFeatureFactory* factory) {
  return installed.exchange(factory, std::memory_order_acq_rel);
}
