#include "gui/controls/base/YControlEvents.h"

bool YShortcutEntry::Matches(std::int32_t key, std::uint8_t eventModifiers) const {
  if (key != keyCode || handler == nullptr || handler->GetHandlerCount() == 0) return false;
  const std::uint8_t held = eventModifiers & YShortcutRecord::kKeyModifiers;
  const std::uint8_t wanted = modifiers & YShortcutRecord::kKeyModifiers;
  return allowExtraModifiers ? (held & wanted) == wanted : held == wanted;
}

void YControlEvents::Release(YControlEvents* events) {
  if (events == nullptr) return;
  // Nothing of the control may run from here on, not even a handler further down a running call.
  for (YControlEvent* event : {&events->Click, &events->RightClick, &events->MiddleClick, &events->Press,
                               &events->DoubleClick, &events->RightDoubleClick, &events->MiddleDoubleClick,
                               &events->Changed, &events->StateRestored, &events->Hidden, &events->Destroyed})
    event->Detach();
  events->Input.Detach();
  if (events->running > 0) {
    // A running shortcut's event holds its one handler: nothing else of it can run.
    events->released = true;
  } else {
    delete events;
  }
}
