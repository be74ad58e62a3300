#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/events/YShortcutEvent.h"
#include "gui/windows/YInputEvent.h"

class YControl;
struct YControlEvents;
struct YHelpExport;

// The record of a control's events: the control and, where it applies, the mouse position.
struct YControlEventArgs : YEventRecord {
  YControl* control = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;

  YControl* GetControl() const { return control; }
};

// The record of the input event: a copy of the event on its way; a handler that sets the copy's
// type to -1 swallows it.
struct YControlInputArgs : YEventRecord {
  YControl* control = nullptr;
  YInputEvent event;
};

// The record of the help-export events: the control whose windows the export asks for, and the
// export's context.
struct YHelpExportArgs : YEventRecord {
  YControl* control = nullptr;
  YHelpExport* help = nullptr;
};

template <>
struct YIsRelocatable<YControlEventArgs> : std::true_type {};
template <>
struct YIsRelocatable<YControlInputArgs> : std::true_type {};
template <>
struct YIsRelocatable<YHelpExportArgs> : std::true_type {};

// An event embedded in a control. A handler may delete the control whose event runs it: the
// events then outlive the control until the call returns, with no handler and nothing pending
// left, so nothing more runs for it.
template <class Record>
class YControlEventOf : public YEventOf<Record> {
 public:
  explicit YControlEventOf(YControlEvents& owner) : block(owner) {}

  template <class Object, YHandlerOf<Record> Method>
  void AddHandler(Object* target, Method method) {
    YEventOf<Record>::AddHandler(target, method);
    Remember(target);
  }
  template <class Object, YHandlerOf<Record> Method>
  void AddMethodHandler(Object* target, Method method) {
    YEventOf<Record>::AddMethodHandler(target, method);
    Remember(target);
  }
  bool HasHandlers() const { return this->GetHandlerCount() > 0; }

  void ExecutePendingEvent() override;
  // Fires at once, kept alive the same way.
  bool Fire(Record& record);
  // Drops every handler and every pending record.
  void Detach() {
    this->CancelPending();
    for (YTrackedObject* target : targets) this->RemoveHandlersOf(target);
    targets.clear();
  }

 private:
  // Detach removes by target: each one listed once.
  void Remember(YTrackedObject* target) {
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  }
  YControlEvents& block;
  std::vector<YTrackedObject*> targets;
};

using YControlEvent = YControlEventOf<YControlEventArgs>;

// The input event also sets a bit on its control when a handler joins, so the mouse's route
// passes a level whose control nobody listens at without reading its handler list. The bit stays
// set when the handlers leave: clear, it means there are none; set, the list decides.
class YControlInputEvent : public YControlEventOf<YControlInputArgs> {
 public:
  explicit YControlInputEvent(YControlEvents& owner) : YControlEventOf(owner) {}
  YControlInputEvent(YControlEvents& owner, bool& joined) : YControlEventOf(owner), joinedBit(&joined) {}

  template <class Object, YHandlerOf<YControlInputArgs> Method>
  void AddHandler(Object* target, Method method) {
    YControlEventOf::AddHandler(target, method);
    MarkJoined();
  }
  template <class Object, YHandlerOf<YControlInputArgs> Method>
  void AddMethodHandler(Object* target, Method method) {
    YControlEventOf::AddMethodHandler(target, method);
    MarkJoined();
  }
  // Drops every handler; the control is going, so its bit is no longer written.
  void Detach() {
    YControlEventOf::Detach();
    joinedBit = nullptr;
  }

 private:
  void MarkJoined() {
    if (joinedBit != nullptr) *joinedBit = true;
  }
  bool* joinedBit = nullptr;
};

// A control's shortcut event: its posted calls keep the control's events alive, as the others do.
class YControlShortcutEvent : public YShortcutEvent {
 public:
  explicit YControlShortcutEvent(YControlEvents& owner) : block(owner) {}
  void ExecutePendingEvent() override;

 private:
  YControlEvents& block;
};

// One entry of a control's shortcut table: what it matches, and its one handler.
struct YShortcutEntry {
  std::int32_t keyCode = 0;
  std::uint8_t modifiers = 0;
  bool allowExtraModifiers = false;
  // Tried before the event is routed; the others after the focused control left it unhandled.
  bool windowLevel = false;
  std::unique_ptr<YControlShortcutEvent> handler;

  // Mouse-button bits of the event play no part. An entry whose handler's object is gone
  // matches nothing.
  bool Matches(std::int32_t key, std::uint8_t eventModifiers) const;
  // The record of a key event for a table: of the kind taken before the controls for
  // window-level entries.
  static YShortcutRecord MakeRecord(std::int32_t key, std::uint8_t eventModifiers, bool windowLevel);
  std::uint8_t GetKind() const;
};

// The thirteen events of a control, in one block that a running handler keeps alive.
struct YControlEvents {
  YControlEvents() : Input{*this} {}
  // inputJoined: the control's bit that tells whether an input handler ever joined.
  explicit YControlEvents(bool& inputJoined) : Input{*this, inputJoined} {}
  YControlEvents(const YControlEvents&) = delete;
  YControlEvents& operator=(const YControlEvents&) = delete;

  // Drops the block now, or when the last running call of one of its events returns.
  static void Release(YControlEvents* events);

  YControlEvent Click{*this};
  YControlEvent RightClick{*this};
  YControlEvent MiddleClick{*this};
  YControlEvent Press{*this};
  YControlEvent DoubleClick{*this};
  YControlEvent RightDoubleClick{*this};
  YControlEvent MiddleDoubleClick{*this};
  YControlEvent Changed{*this};
  YControlEvent StateRestored{*this};
  YControlEvent Hidden{*this};
  YControlEvent Destroyed{*this};
  YControlInputEvent Input;
  // The shortcut table, in the order entries were added: only the first match runs, and a key
  // up asks whether one matches without running it.
  std::vector<YShortcutEntry> Shortcuts;

  std::int32_t running = 0;
  bool released = false;
};

// Counts a running call on the block; the last one out of a released block deletes it.
class YControlEventsHold {
 public:
  explicit YControlEventsHold(YControlEvents& events) : block(events) { ++block.running; }
  ~YControlEventsHold() {
    if (--block.running == 0 && block.released) delete &block;
  }
  YControlEventsHold(const YControlEventsHold&) = delete;
  YControlEventsHold& operator=(const YControlEventsHold&) = delete;

 private:
  YControlEvents& block;
};

template <class Record>
void YControlEventOf<Record>::ExecutePendingEvent() {
  YControlEventsHold hold(block);
  YEventOf<Record>::ExecutePendingEvent();
}

template <class Record>
bool YControlEventOf<Record>::Fire(Record& record) {
  YControlEventsHold hold(block);
  return this->ExecuteImmediately(record);
}
