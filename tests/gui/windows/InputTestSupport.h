/*
 * Supplies the doubles that input tests put around a window system: a client that records what
 * reaches it, a probe for held modifier keys and a clock moved by hand. The system under test
 * calls the client, which appends to its lists and answers from plain fields the test sets
 * beforehand. The probe samples the keys once directly and once from the global event queue, so
 * the two moments can be compared. The clock replaces the process-wide millisecond source for as
 * long as it lives.
 */
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/text/YStringList.h"
#include "gui/windows/YInputEvent.h"
#include "platform/PlatformClock.h"

// Stand-ins for controls: distinct addresses, never dereferenced.
inline YControl* ControlToken(int index) {
  // Being a static of an inline function, the array is one object for the whole program, so an
  // index gives the same address in every test source. Valid indices are 0 to 7; 0 stands for the
  // window's own control and 1 is the default control under the pointer.
  static char tokens[8];
  return reinterpret_cast<YControl*>(&tokens[index]);
}

// A window whose control records every event and call it gets.
class InputClient : public FakeWindowClient {
 public:
  struct Sent {
    YControl* target;
    YInputEvent event;
    bool redispatch;
  };

  YControl* GetControl() override { return ControlToken(0); }
  YWindowFlags GetWindowFlags() const override { return flags; }
  void SetWindowPosition(std::int32_t x, std::int32_t y) override { Call("position " + Pair(x, y)); }
  std::int32_t DispatchEvent(const YInputEvent& event) override {
    // Recorded before the callback runs, so a callback that looks at the list finds its own event
    // there, and events it causes in turn are listed after it.
    events.push_back(event);
    if (onDispatch) onDispatch(event);
    // The answer is looked up after the callback, which may therefore still change what counts as
    // handled.
    return handled.count(event.type) != 0 ? 1 : 0;
  }
  std::int32_t SendEvent(YControl* target, const YInputEvent& event, bool redispatch) override {
    sent.push_back({target, event, redispatch});
    // Tries to move the cursor by one pixel while the send is in progress and keeps the system's
    // answer. Without a system set, nothing is tried and the list stays shorter than the list of
    // sends.
    if (system != nullptr) warpsDuringSend.push_back(system->WarpCursor(*this, {event.x + 1, event.y + 1}));
    return handled.count(event.type) != 0 ? 1 : 0;
  }
  YControl* GetDeepestControlAt(std::int32_t, std::int32_t) override { return under; }
  bool TakesInputWithoutActivation(const YControl*) const override { return inputWithoutActivation; }
  void ActivateWindow() override { Call("activate"); }
  bool IsInActiveModalChain() const override { return inModalChain; }
  void UpdateMouseHover() override { Call("hover"); }
  void OnPointerLeftWindow() override { Call("leave"); }
  void OnNativeResize(std::int32_t width, std::int32_t height) override { Call("resize " + Pair(width, height)); }
  void OnCaptureLost() override { Call("capture lost"); }
  bool OnFilesDropped(const YStringList& paths) override {
    for (std::int32_t index = 0; index < paths.GetCount(); ++index) dropped.push_back(paths[index]);
    return acceptFiles;
  }
  // The cast cuts off the fraction: 7 at a scale of 1.5 is 10.5 and becomes 10.
  std::int32_t ScaleLength(std::int32_t length) const override { return std::int32_t(length * scale); }
  void SetCursorPosition(std::int32_t x, std::int32_t y) override { Call("set cursor " + Pair(x, y)); }

  static std::string Pair(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
  // Calls of all kinds share one list, as texts such as "resize 640,480", so tests can check their
  // order among each other. Events are kept apart, so their order relative to calls is not
  // recorded.
  void Call(const std::string& call) { calls.push_back(call); }
  std::vector<std::int32_t> Types() const {
    std::vector<std::int32_t> types;
    for (const YInputEvent& event : events) types.push_back(event.type);
    return types;
  }
  // Empties the recordings between the steps of a test. The answers set by the test stay as they
  // are, and so do the dropped paths.
  void Forget() {
    events.clear();
    sent.clear();
    calls.clear();
    warpsDuringSend.clear();
  }

  YWindowFlags flags;
  YControl* under = ControlToken(1);
  bool inputWithoutActivation = false;
  bool inModalChain = true;
  bool acceptFiles = true;
  double scale = 1.0;
  std::set<std::int32_t> handled;
  // Runs on each dispatched event, as a control's handler would.
  std::function<void(const YInputEvent&)> onDispatch;
  std::vector<YInputEvent> events;
  std::vector<Sent> sent;
  std::vector<std::string> calls;
  std::vector<YString> dropped;
  std::vector<bool> warpsDuringSend;
};

// Reads the keys the window system says are held: at once, as an input's handler does, and again
// when what the handler posted runs.
class HeldKeysProbe : public YTrackedObject {
 public:
  // The system is held by reference and read again from the queue, so it must still exist when
  // posted events run.
  explicit HeldKeysProbe(YWindowSystem& system) : system(system) { posted.AddHandler(this, &HeldKeysProbe::OnPosted); }
  void ReadAndPost() {
    read.push_back(system.GetKeyModifiers());
    Post();
  }
  // Posting alone adds to the second list only; the two lists match index by index only when each
  // post came from ReadAndPost.
  void Post() {
    YEventRecord record;
    posted.Post(&GlobalEventQueue(), record);
  }
  void Forget() {
    read.clear();
    readWhenPosted.clear();
  }

  std::vector<std::uint8_t> read;
  std::vector<std::uint8_t> readWhenPosted;

 private:
  void OnPosted(YEventRecord&) { readWhenPosted.push_back(system.GetKeyModifiers()); }

  YWindowSystem& system;
  YEventOf<YEventRecord> posted;
};

// A clock the test moves by hand.
class VirtualClock {
 public:
  // Installing the source hands back the one before it, which the destructor restores. Clocks that
  // overlap must therefore end in reverse order, and they share a single time.
  explicit VirtualClock(std::uint32_t start) : previous(platform::SetMillisecondSource(&Now)) { Time() = start; }
  ~VirtualClock() { platform::SetMillisecondSource(previous); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;
  void Set(std::uint32_t time) { Time() = time; }
  // Unsigned addition wraps, so a test can cross the end of the range: 0xFFFFFFF0 advanced by 0x20
  // reads 0x10.
  void Advance(std::uint32_t milliseconds) { Time() += milliseconds; }

 private:
  static std::uint32_t& Time() {
    static std::uint32_t time = 0;
    return time;
  }
  static std::uint32_t Now() { return Time(); }
  platform::MillisecondSource previous;
};
