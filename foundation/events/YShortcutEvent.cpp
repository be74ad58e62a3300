/*
 * Tests handler criteria in two places: PostIfMatches before a record is queued, and Match, on its
 * own copy of them, when admitting a record.
 */
#include "foundation/events/YShortcutEvent.h"

YShortcutFilter::Match::Match(const Criteria& criteria)
    : keyCode(criteria.keyCode),
      modifiers(criteria.modifiers),
      subset(criteria.subset),
      kind(criteria.kind),
      object(criteria.object.GetObject()) {}

bool YShortcutFilter::Match::Admit(YShortcutRecord& record) const {
  if (!YShortcutFilter::Accepts(keyCode, modifiers, subset, kind, record)) return false;
  if (object != nullptr) {
    // Held without ownership, so clearing the record's slot leaves the handler's object alive.
    record.object.Hold(object, false);
  } else {
    record.object.Clear();
  }
  return true;
}

bool YShortcutEvent::PostIfMatches(YEventQueue* target, YShortcutRecord& record) {
  bool posted = false;
  {
    GlobalReferenceLocker locker;
    // Must come before the test and the post, so both see key bits only: 0x09 becomes 0x08.
    YShortcutFilter::BeginCalls(record);
    const auto accepts = [&record](const YShortcutFilter::Criteria& criteria) {
      return YShortcutFilter::Accepts(criteria.keyCode, criteria.modifiers, criteria.subset, criteria.kind, record);
    };
    // One post however many handlers accept: the call runs each of them.
    if (FindEntry(accepts) != nullptr) posted = Post(target, record);
  }
  // Runs after the locker's scope, so an object still owned is not deleted under the lock taken
  // here.
  YShortcutFilter::EndCalls(record);
  return posted;
}
