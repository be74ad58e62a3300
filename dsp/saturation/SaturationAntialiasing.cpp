/*
 * Holds one switch in a relaxed atomic: access never tears, but orders no other memory.
 */
#include "dsp/saturation/SaturationAntialiasing.h"

#include <atomic>

namespace {

std::atomic<bool> antialiasing{true};

}  // namespace

bool IsSaturationAntialiasingOn() { return antialiasing.load(std::memory_order_relaxed); }

void SetSaturationAntialiasing(bool on) { antialiasing.store(on, std::memory_order_relaxed); }
