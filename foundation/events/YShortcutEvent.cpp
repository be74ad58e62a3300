#include "foundation/events/YShortcutEvent.h"

YShortcutFilter::Match::Match(const Criteria& criteria)
    : keyCode(criteria.keyCode),
      modifiers(criteria.modifiers),
      subset(criteria.subset),
      kind(criteria.kind),
      object(criteria.object.GetObject()) {}

bool YShortcutFilter::Match::Admit(YShortcutRecord& record) const {
  if (record.kind != kind || record.keyCode != keyCode) return false;
  const std::uint8_t held = subset ? (record.modifiers & modifiers) : record.modifiers;
  if (held != modifiers) return false;
  if (object != nullptr) {
    record.object.Hold(object, false);
  } else {
    record.object.Clear();
  }
  return true;
}
