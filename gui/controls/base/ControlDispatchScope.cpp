/*
 * Keeps the running dispatches in a chain through previous, newest first, so nested code can find
 * the scope of its window. Only the first scope for a window joins the chain; a nested one leaves
 * its shared data to the outer scope.
 */
#include "gui/controls/base/ControlDispatchScope.h"

#include "gui/controls/base/YControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace {

// Controls live on the GUI thread only.
ControlDispatchScope* current = nullptr;

}  // namespace

// For runs before current changes, so it finds only enclosing scopes.
ControlDispatchScope::ControlDispatchScope(const YControl& control, Walk walk)
    : system(nullptr), window(control.GetWindow()), previous(current), owner(For(control) == nullptr) {
  if (!owner) {
    // A nested event may see the pointer elsewhere, so the outer scope must ask again.
    if (walk == kEvent) For(control)->pointerKnown = false;
    return;
  }
  YWindows* manager = YWindows::Get();
  system = manager != nullptr ? manager->GetWindowSystem() : nullptr;
  hoverFollowsRoute = system != nullptr && (system->GetCapabilities() & 0x01) != 0;
  current = this;
}

ControlDispatchScope::~ControlDispatchScope() {
  // Scopes must end in reverse order of their creation, or the chain would point to a dead one.
  if (owner) current = previous;
}

ControlDispatchScope* ControlDispatchScope::For(const YControl& control) {
  for (ControlDispatchScope* scope = current; scope != nullptr; scope = scope->previous)
    if (scope->window == control.GetWindow()) return scope;
  return nullptr;
}

void ControlDispatchScope::ForgetPointer() {
  for (ControlDispatchScope* scope = current; scope != nullptr; scope = scope->previous) scope->pointerKnown = false;
}

void ControlDispatchScope::ForgetStyles() {
  for (ControlDispatchScope* scope = current; scope != nullptr; scope = scope->previous) scope->styleKnown = false;
}
