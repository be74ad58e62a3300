#include "gui/controls/base/YControlEvents.h"

YShortcutRecord YShortcutEntry::MakeRecord(std::int32_t key, std::uint8_t eventModifiers, bool windowLevel) {
  YShortcutRecord record;
  record.keyCode = key;
  record.modifiers = eventModifiers & YShortcutRecord::kKeyModifiers;
  record.kind = windowLevel ? YShortcutFilter::kBeforeControls : YShortcutFilter::kUnhandled;
  return record;
}

std::uint8_t YShortcutEntry::GetKind() const {
  return windowLevel ? YShortcutFilter::kBeforeControls : YShortcutFilter::kUnhandled;
}

bool YShortcutEntry::Matches(std::int32_t key, std::uint8_t eventModifiers) const {
  if (handler == nullptr || handler->GetHandlerCount() == 0) return false;
  return YShortcutFilter::Accepts(keyCode, modifiers & YShortcutRecord::kKeyModifiers, allowExtraModifiers,
                                  GetKind(), MakeRecord(key, eventModifiers, windowLevel));
}

void YControlEvents::Release(YControlEvents* events) {
  if (events == nullptr) return;
  // Nothing of the control may run from here on, not even a handler further down a running call.
  for (YControlEvent* event : {&events->Click, &events->RightClick, &events->MiddleClick, &events->Press,
                               &events->DoubleClick, &events->RightDoubleClick, &events->MiddleDoubleClick,
                               &events->Changed, &events->StateRestored, &events->Hidden, &events->Destroyed})
    event->Detach();
  events->Input.Detach();
  // A posted shortcut of a control that is gone runs nothing.
  for (YShortcutEntry& entry : events->Shortcuts) entry.handler->CancelPending();
  if (events->running > 0) {
    // A running shortcut's event holds its one handler: nothing else of it can run.
    events->released = true;
  } else {
    delete events;
  }
}

void YControlShortcutEvent::ExecutePendingEvent() {
  YControlEventsHold hold(block);
  YShortcutEvent::ExecutePendingEvent();
}
