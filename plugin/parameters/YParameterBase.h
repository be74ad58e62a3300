#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/events/YLazyEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "plugin/parameters/YParameterHostRows.h"
#include "storage/store/YStoreContext.h"

class YMultiParameter;
class YParameterBase;
class YStorableObject;
class YParameterOwner;
class YValue;
struct YParameterTouch;

// What holds marks of parameters for a timer (a plug-in's meter and value marks): a parameter that
// goes takes its marks out (off the audio thread).
class YParameterMarkTable {
 public:
  virtual void Forget(const YParameterBase* parameter) = 0;

 protected:
  ~YParameterMarkTable() = default;
};

// The record every parameter event carries: the parameter it concerns.
struct YParameterRecord : YEventRecord {
  YParameterBase* parameter = nullptr;
};

// The record of GestureEvent: an edit gesture (a drag, a text entry) begins or ends.
struct YParameterGestureRecord : YParameterRecord {
  bool begin = false;
  // Another mouse event on the parameter's control (a right or middle button): the plug-in reads
  // it instead of begin and may mark it consumed. Null for a gesture.
  YParameterTouch* touch = nullptr;
};

using YParameterEvent = YEventOf<YParameterRecord>;
using YParameterGestureEvent = YEventOf<YParameterGestureRecord>;

// What a plug-in's host rows hear of their parameter: sends, edits, user edits and gestures come
// through one call of each row the parameter lists, so a row costs its parameter one place.
struct YParameterHostRecord {
  enum Kind : std::uint8_t { Send, Edit, UserEdit, Gesture };
  Kind kind = Send;
  // The gesture's record; null for the other kinds.
  YParameterGestureRecord* gesture = nullptr;
};

// The base of every parameter: flags, the storage key, the help text and the change events. A
// parameter keeps an edited value (what controls, presets and the host set) and, for continuous
// kinds, an applied value (what the processing reads); setting a value never applies it, the
// caller applies it through ApplyNormalized or SetValueAndNotify.
//
// Threads: ApplyNormalized and the ramp reads run on the audio thread; every other operation runs
// on the GUI thread or under the plug-in's settings lock. Only PostValueChanged takes a lock.
class YParameterBase : public YTrackedObject {
 public:
  enum FlagBits : std::uint32_t {
    // Sub-blocks stay short (the ramp limit) while the parameter's automation ramp runs.
    ShortSubBlocks = 1u << 0,
    Stepped = 1u << 1,
    // The plug-in base gives the parameter a host row when HostRow is set and NoHostRow clear.
    NoHostRow = 1u << 2,
    HostRow = 1u << 3,
    // Counted by the plug-in base when it numbers its host rows.
    Counted = 1u << 4,
    HostRegistered = 1u << 5,
    // Applying a value marks the owning plug-in's settings as changed.
    MarksPluginChanged = 1u << 6,
    // Mirrored to the attached control.
    Enabled = 1u << 10,
    Stored = 1u << 15,
    // Also stored in preset trees.
    InPresets = 1u << 16,
    // Set for every parameter: a section switch with it ends the section before it
    // (YAudioPluginCore::StoreParameterSection).
    SectionStart = 1u << 17,
    UseHostName = 1u << 21,
    // Keep the last and the second-last character of a key that a generic store reduces.
    KeepLastCharacter = 1u << 23,
    KeepSecondLastCharacter = 1u << 24,
    // Written in the generic form (every value, under the generic key) when its section is stored
    // so.
    SectionForm = 1u << 25,
  };
  // Counted, MarksPluginChanged, Enabled, Stored, InPresets and SectionStart among them; the bits not named
  // above are kept for stored compatibility and read by nobody here.
  static constexpr std::uint32_t kInitialFlags = 0x004F85D8;

  // The kinds GetKind reports.
  enum Kind : std::int32_t {
    Continuous = 1,
    Integer = 2,
    Enumeration = 3,
    Boolean = 4,
    SectionSwitch = 7,
    // A heading of the plug-in's parameter list (YSectionHeader).
    SectionHeader = 8
  };

  bool HasFlags(std::uint32_t bits) const { return (Flags & bits) == bits; }
  void SetFlags(std::uint32_t bits, bool on) { Flags = on ? Flags | bits : Flags & ~bits; }

  virtual std::int32_t GetKind() const { return Continuous; }
  // The embedded value object, when the kind has one.
  virtual YValue* GetValue() { return nullptr; }
  virtual YString GetHelpText() const { return YString(HelpText); }
  // Makes x the value the processing reads, then NotifyApplied.
  virtual void ApplyNormalized(double x);
  // Makes x the edited value; true when it changed. Does not apply it.
  virtual bool SetNormalized(double x);
  // Sets the value now, without a ramp: the one path for a host set, a live edit without audio and
  // an automation point. A continuous kind applies x; a stepped kind has no applied value of its
  // own, so x becomes its edited value and that value, as the kind reads it back, is applied.
  void SetNowNormalized(double x);
  virtual double GetAppliedNormalized() const { return GetNormalized(); }
  virtual double GetNormalized() const { return 0.0; }
  // The applied value catches up with the edited one, without a ramp.
  virtual void SyncApplied() {}
  // The next gain ramp starts at the edited value.
  virtual void ResetRamp() {}
  virtual double GetDefaultNormalized() const { return 0.5; }
  // 0 for a continuous parameter.
  virtual std::int32_t GetStepCount() const { return 0; }
  virtual void Clamp() {}
  virtual void RefreshAttachment() {}
  virtual void Randomize() {}
  // Adds a gain factor to a parameter in dB; false for a kind that is no gain.
  virtual bool ApplyGainDecibels(double) { return false; }
  virtual YStorableObject* GetModulation() { return nullptr; }
  // The multiparameter whose Value this parameter is; null for every other parameter.
  virtual YMultiParameter* GetMultiParameterOfValue() const { return nullptr; }
  // The name, or with hostForm the name hosts show.
  virtual YString GetName(bool hostForm) const;
  // A name for hosts that the parameter makes itself, in a long or a short form.
  virtual bool HasCustomHostName() const { return false; }
  virtual YString GetCustomHostName(bool) const { return YString(); }
  virtual YString GetText() const { return GetTextForNormalized(GetNormalized()); }
  virtual YString GetTextForNormalized(double) const { return YString(); }
  // The text read as a number, "," accepted as the decimal separator.
  virtual double ParseNormalized(const YString& text) const { return StringToDouble(text); }
  // The unit a host shows after the value.
  virtual YString GetUnitLabel() const { return YString(); }
  // Writes the value to the context's item or reads it back. A generic store (sub-editor presets
  // shared between instances) writes every value, defaults too, under the generic key.
  virtual void Store(const YStoreContext&, bool) {}

  // Sets the owner's settings-changed mark when MarksPluginChanged is set, then OnApplied, then
  // fires AppliedEvent.
  void NotifyApplied();
  // Posts ValueChangedEvent to the GUI queue, unless it has no handler or a post of it is still
  // pending: many changes before the GUI thread drains the queue give one refresh. Without wait
  // the post is skipped when the global reference lock is held elsewhere. Inside a block
  // (YAudioThreadScope) nothing is posted: the parameter is marked in its owner's table, which the
  // owner's timer posts. The result is false when nothing was posted or marked, or while a
  // PostDeferral lives on the thread.
  bool PostValueChanged(bool wait = true);

  // While one lives on a thread, PostValueChanged posts nothing there: its owner refreshes the
  // displays itself later (a host set marks the row for the interface timer), so that setting a
  // value never waits for the global lock or allocates.
  class PostDeferral {
   public:
    PostDeferral() { ++depth; }
    ~PostDeferral() { --depth; }
    PostDeferral(const PostDeferral&) = delete;
    PostDeferral& operator=(const PostDeferral&) = delete;
    static bool IsActive() { return depth > 0; }

   private:
    static inline thread_local std::int32_t depth = 0;
  };
  // Applies the edited value: a host-registered continuous parameter asks its owner to schedule it
  // (FireEdit) unless force is set, any other applies it at once. Then, as asked, FireSend runs and
  // the change is posted.
  void SetValueAndNotify(bool send, bool force, bool post);

  // Each fires the event of its name for the listeners beside the host rows, then the host rows'
  // event, whose handlers (a gesture's may open a menu) are the last to touch the parameter.
  void FireSend(YParameterRecord& record) { FireForHost(SendEvent, record, YParameterHostRecord::Send, nullptr); }
  void FireEdit(YParameterRecord& record) { FireForHost(EditEvent, record, YParameterHostRecord::Edit, nullptr); }
  void FireUserEdit(YParameterRecord& record) {
    FireForHost(UserEditEvent, record, YParameterHostRecord::UserEdit, nullptr);
  }
  void FireGesture(YParameterGestureRecord& record) {
    FireForHost(GestureEvent, record, YParameterHostRecord::Gesture, &record);
  }

  // What a host may do with the parameter's row. Every row keeps its id and its stored value, so
  // that saved states and sessions stay as they were; only Automatable rows are offered for
  // automation. Output: a reading the plug-in writes itself (a meter), read-only to hosts.
  // Hidden: a row no user sets, kept only for its id, which hosts do not show.
  enum class HostAccess : std::uint8_t { Automatable, Output, Hidden };
  HostAccess Access = HostAccess::Automatable;
  bool IsAutomatable() const { return Access == HostAccess::Automatable; }

  // Owned by the plug-in base; never read here.
  std::int32_t Tag = 0;
  std::uint32_t Flags = kInitialFlags;
  // The settings version since which the parameter exists (100500 for 10.5); set when its host
  // row is added.
  std::int32_t Version = 0;
  // Each made with its first handler (on the GUI or update thread): most parameters have none.
  // Posted to the GUI queue.
  YLazyEvent<YParameterEvent> ValueChangedEvent;
  YLazyEvent<YParameterEvent> AppliedEvent;
  YLazyEvent<YParameterEvent> SendEvent;
  YLazyEvent<YParameterEvent> EditEvent;
  // Fired by the controls, once for every edit the user makes and at both ends of a gesture.
  YLazyEvent<YParameterEvent> UserEditEvent;
  YLazyEvent<YParameterGestureEvent> GestureEvent;
  // The host rows' (a plug-in's table and a container's that lists the parameter too).
  YParameterHostRows HostRows;
  YParameterOwner* Plugin = nullptr;
  // A parameter takes its marks with it when it goes: no timer posts a freed parameter.
  ~YParameterBase() override;
  // The mark tables that may hold a mark of this parameter (its plug-in's meter and value marks):
  // a table notes itself before it takes a mark (audio thread, lock-free) and forgets itself
  // before it gives one out or goes.
  void NoteMarkedIn(YParameterMarkTable* table);
  void ForgetMarkedIn(const YParameterMarkTable* table) const;
  // The row in the owner's host table; the owner writes it when it numbers its rows.
  std::int32_t HostIndex = -1;
  // The key of the stored value.
  YTinyString ShortName;
  YTinyString HelpText;

 protected:
  // What a parameter tells the one that hears every apply of it, before AppliedEvent's handlers
  // and guarded as one of them: a list's range proxies tell their list, which would otherwise keep
  // an event and a handler record for each of them. Nothing by default.
  virtual void OnApplied(YParameterRecord&) {}

 private:
  // Bookkeeping of the tables, not the parameter's state: a table forgets itself through a const one.
  mutable std::atomic<YParameterMarkTable*> markedIn[2] = {};
  // Under the global reference lock: the post, unless nobody listens or one is pending.
  void PostIfIdle();
  YParameterRecord MakeRecord() {
    YParameterRecord record;
    record.parameter = this;
    return record;
  }
  template <class Event, class Record>
  void FireForHost(YLazyEvent<Event>& listeners, Record& record, YParameterHostRecord::Kind kind,
                   YParameterGestureRecord* gesture) {
    listeners.ExecuteImmediately(record);
    YParameterHostRecord host;
    host.kind = kind;
    host.gesture = gesture;
    HostRows.Call(host);
  }
};
