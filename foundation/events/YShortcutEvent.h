#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/events/YEvent.h"
#include "foundation/memory/YOwnedObjectSlot.h"

// The record of a keyboard shortcut as controls and the window system pass it on.
struct YShortcutRecord : YEventRecord {
  // Bits 0x01, 0x02 and 0x04 are the mouse buttons, which no shortcut looks at.
  static constexpr std::uint8_t kKeyModifiers = 0xF8;

  std::int32_t keyCode = 0;
  std::uint8_t modifiers = 0;
  std::uint8_t kind = 0;
  // Posting moves an owned object into the stored copy; each called handler finds its own
  // object here instead.
  YOwnedObjectSlot object;
};

// Handlers of a shortcut event answer one kind and key code with given modifiers.
struct YShortcutFilter {
  // The kinds of a record and a handler: taken before the focused control sees the key, or only
  // once no control handled it.
  static constexpr std::uint8_t kBeforeControls = 1;
  static constexpr std::uint8_t kUnhandled = 0;

  // Kind and key equal; the held key modifiers equal the handler's, or with subset contain them.
  static bool Accepts(std::int32_t keyCode, std::uint8_t modifiers, bool subset, std::uint8_t kind,
                      const YShortcutRecord& record) {
    const std::uint8_t mask = subset ? modifiers : YShortcutRecord::kKeyModifiers;
    return record.kind == kind && record.keyCode == keyCode && (record.modifiers & mask) == modifiers;
  }

  struct Criteria {
    std::int32_t keyCode;
    std::uint8_t modifiers;
    // Set: the handler also answers when further modifiers are held.
    bool subset;
    std::uint8_t kind;
    // Deleted with the handler when owned.
    YOwnedObjectSlot object;
  };

  class Match {
   public:
    explicit Match(const Criteria& criteria);
    // When the record matches, its object slot is given a reference to the handler's object (an
    // object the record owned is deleted then).
    bool Admit(YShortcutRecord& record) const;

   private:
    std::int32_t keyCode;
    std::uint8_t modifiers;
    bool subset;
    std::uint8_t kind;
    YOwnedObjectSlot::Object* object;
  };

  static void BeginCalls(YShortcutRecord& record) { record.modifiers &= YShortcutRecord::kKeyModifiers; }
  // An object the record still owns, because no handler matched, goes now.
  static void EndCalls(YShortcutRecord& record) { record.object.Clear(); }
};

// Neither holds a pointer into itself.
template <>
struct YIsRelocatable<YShortcutRecord> : std::true_type {};
template <>
struct YIsRelocatable<YShortcutFilter::Criteria> : std::true_type {};

// The shortcut event of every control and of the window system.
class YShortcutEvent : public YEventOf<YShortcutRecord, YShortcutFilter> {
 public:
  // object (null for none) is handed to each call of this handler and, when owned, deleted with
  // the handler.
  template <class Object, class Class, class Result>
  void AddHandler(std::int32_t keyCode, std::uint8_t modifiers, bool subset, std::uint8_t kind,
                  YOwnedObjectSlot::Object* object, bool owned, Object* target,
                  Result (Class::*method)(YShortcutRecord&)) {
    YShortcutFilter::Criteria criteria{keyCode, modifiers, subset, kind, {}};
    if (object != nullptr) criteria.object.Hold(object, owned);
    AddEntry(std::make_unique<Entry>(std::move(criteria), YEventHandler(target, method)), false);
  }

  // Posts the record to target when a handler accepts it (the mouse-button bits cleared first);
  // an object the record still owns afterwards, because nothing took it, is deleted before the
  // call returns. True when posted.
  bool PostIfMatches(YEventQueue* target, YShortcutRecord& record);
};
