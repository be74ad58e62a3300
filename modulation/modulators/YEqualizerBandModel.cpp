/*
 * Keeps one process-wide factory pointer, which may be replaced while other threads create models.
 */
#include "modulation/modulators/YEqualizerBandModel.h"

#include <atomic>

namespace {

std::atomic<YEqualizerBandModelFactory> installedFactory{nullptr};

}  // namespace

void SetEqualizerBandModelFactory(YEqualizerBandModelFactory factory) {
  installedFactory.store(factory, std::memory_order_release);
}

std::unique_ptr<YEqualizerBandModel> CreateEqualizerBandModel() {
  // Loaded once, so the null test and the call use the same pointer.
  const YEqualizerBandModelFactory factory = installedFactory.load(std::memory_order_acquire);
  return factory != nullptr ? factory() : nullptr;
}
