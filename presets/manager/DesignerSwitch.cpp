/*
 * Keeps the switch in a relaxed atomic: any thread may read it, but it orders no other memory.
 */
#include "presets/manager/DesignerSwitch.h"

#include <atomic>

namespace {

std::atomic<bool> designerMode{false};

}  // namespace

bool IsDesignerMode() { return designerMode.load(std::memory_order_relaxed); }

void SetDesignerModeForTests(bool on) { designerMode.store(on, std::memory_order_relaxed); }
