/*
 * Runs the native windows of one system: it makes and destroys them, feeds their messages through
 * one queue, runs the main and modal loops and paints what is invalid. Back-end events pass
 * through TranslateEvent into the posted queue, or straight into a window's update region for an
 * expose; GetMessage hands out one message at a time and DispatchMessage runs it or passes it to
 * YWindowProc. Invalid areas gather per window until PaintPending takes them and PaintWindow draws
 * them. A window's record is reached in two ways, through the client's attachment slot and through
 * the id map, and creation and destruction must keep both in step. The recursive lock covers the
 * map, the queue and the update regions, and is released before painting and dispatching.
 */
#include "gui/windows/YWindowSystem.h"

#include <algorithm>
#include <cstdio>

#include "foundation/events/YInputStateScope.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YSystemCursor.h"
#include "gui/windows/YTimerSchedule.h"
#include "gui/windows/YWindowProc.h"
#include "platform/PlatformClock.h"

namespace {

// Bounds one ProcessPendingMessages call, so handlers that keep posting new messages cannot hold
// its caller for ever.
constexpr std::int32_t kPumpLimit = 1024;
// A run of this many paint and timer messages (the last one dispatched) ends the pump.
constexpr std::int32_t kPaintRunLimit = 11;

// YRect corners are inclusive, the native form is origin and size, hence the + 1: (10, 20, 109,
// 69) becomes x 10, y 20, width 100, height 50.
platform::NativeRect ToNative(const YRect& rect) {
  return {rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1};
}

YRect Intersect(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The client's whole drawing area from (0, 0) with inclusive corners; a width of 0 gives right =
// -1.
YRect Surface(const YWindowClient& client) {
  return {0, 0, client.GetSurfaceWidth() - 1, client.GetSurfaceHeight() - 1};
}

}  // namespace

// The backend must not be null: openGL is initialised from *backend, which works only because
// backend is declared before it in the class. The constructing thread is recorded twice, as a
// thread id for IsGUIThread and as a shared marker for callers that keep it longer.
YWindowSystem::YWindowSystem(std::unique_ptr<platform::NativeWindowBackend> backend)
    : backend(std::move(backend)),
      guiThread(std::this_thread::get_id()),
      guiMarker(std::make_shared<std::atomic<const void*>>(ThreadMarker())),
      className(MakeWindowClassName(this)) {}

YWindowSystem::~YWindowSystem() {
  // The lock is held while DestroyNativeWindow takes it again, which needs a recursive mutex. The
  // loop ends because each call erases its record from the map, so every listed client must still
  // be alive and still carry its record in its slot.
  std::lock_guard<std::recursive_mutex> hold(lock);
  while (!records.empty()) DestroyNativeWindow(*records.begin()->second->client);
  temporaryCursor.reset();
  // The list holds plain pointers to cursors owned elsewhere, so only their native side is
  // destroyed here. It has to happen in the destructor body, while the backend member still
  // exists.
  for (YSystemCursor* cursor : imageCursors) {
    backend->DestroyCursor(cursor->GetCursor());
    cursor->Forget();
  }
}

std::unique_ptr<YWindowSystem> YWindowSystem::CreateForDisplay() {
  std::string error;
  std::unique_ptr<platform::NativeWindowBackend> display = platform::CreateX11WindowBackend(error);
  // The back end reports its failure as UTF-8 text; it is decoded here and becomes the exception's
  // message.
  if (display == nullptr) throw YException(DecodeUTF8(reinterpret_cast<const std::uint8_t*>(error.data()),
                                                      std::int64_t(error.size()), false));
  return std::make_unique<YWindowSystem>(std::move(display));
}

YString YWindowSystem::MakeWindowClassName(const void* address) {
  // 7 letters, 16 digits and the terminator take 24 of the 32 bytes. Address 0x7F00 gives
  // "YWindow0000000000007F00".
  char text[32];
  std::snprintf(text, sizeof text, "YWindow%016llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return YString::FromLatin1(text);
}

std::atomic<std::int32_t>& YWindowSystem::MessagePumpCounter() {
  // Starts at 1, so pumping is on until someone brings the counter down to 0.
  static std::atomic<std::int32_t> counter{1};
  return counter;
}

// Shared by the whole process, unlike exclusiveClient, which belongs to one system and is tested
// in DispatchMessage.
std::atomic<YWindowClient*>& YWindowSystem::ExclusiveWindow() {
  static std::atomic<YWindowClient*> window{nullptr};
  return window;
}

namespace {
constexpr std::uint32_t kInputHoldMilliseconds = 100;
}  // namespace

// Begins the hold on two clocks: holdStart and holdEnd in this process's ticks for unstamped
// input, heldFromInput in the desktop's time for stamped input. A holdEnd of 0 stands for no hold.
void YWindowSystem::HoldInput() {
  std::uint32_t now = platform::MillisecondTicks();
  holdStart = now;
  holdEnd = now + kInputHoldMilliseconds;
  heldFromInput = handledInputTime;
}

bool YWindowSystem::IsInputHeld() {
  std::uint32_t end = holdEnd.load();
  if (end == 0) return false;
  // Unsigned differences from the start survive the wrap of the tick counter: a start of
  // 0xFFFFFFF0 gives an end of 0x54, and at 0x10 the distance is 32, less than 100, so input is
  // still held.
  std::uint32_t now = platform::MillisecondTicks();
  // In wrapping milliseconds: not before the start and before the end.
  if (std::uint32_t(now - holdStart.load()) < std::uint32_t(end - holdStart.load())) return true;
  // Clearing a finished hold also keeps the same span from matching again once the tick counter
  // has wrapped round.
  holdEnd = 0;
  return false;
}

bool YWindowSystem::IsInputHeld(std::uint32_t inputTime) {
  // The two stamps can be compared only when both exist; otherwise the local clock decides.
  if (inputTime == 0 || heldFromInput == 0) return IsInputHeld();
  // The hold was already ended, by EndInputHold or by an earlier check that found it over.
  if (holdEnd.load() == 0) return false;
  // Input taken before the closing one, or with it, is held too: it was aimed at what closed.
  if (std::int32_t(inputTime - heldFromInput) < std::int32_t(kInputHoldMilliseconds)) return true;
  // Reached by input stamped 100 ms or more after the closing one. With heldFromInput 5000, stamps
  // 4990 and 5099 are held (differences -10 and 99), while 5100 passes and ends the hold for
  // unstamped input as well.
  holdEnd = 0;
  return false;
}

std::atomic<std::int32_t>& YWindowSystem::PaintAllMode() {
  static std::atomic<std::int32_t> mode{0};
  return mode;
}

YWindowDrawer* YWindowSystem::GetWindowRecord(const YWindowClient& client) {
  // The const_cast only reaches a non-const accessor; the slots are read, not changed.
  auto& slots = const_cast<YWindowClient&>(client).GetAttachments();
  for (const YAttachmentSlot& slot : slots)
    if (slot.tag == YWindowDrawer::kWindowDrawerTag) return static_cast<YWindowDrawer*>(slot.data);
  return nullptr;
}

// The lock covers the lookup, not the use of the result: the pointer is good only until
// DestroyNativeWindow deletes the record.
YWindowDrawer* YWindowSystem::FindWindowRecord(platform::NativeWindowId window) const {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto found = records.find(window);
  return found != records.end() ? found->second : nullptr;
}

// Finds a slot and checks the thread before asking the desktop for anything, so a refusal leaves
// nothing to undo. The record made here is freed by DestroyNativeWindow; the slot and the map hold
// plain pointers to it.
YWindowHandle YWindowSystem::CreateNativeWindow(YWindowClient& client, const YRect& rect, bool child,
                                                bool inTaskbar) {
  static const YString failure = "Sorry, your system is out of resources.\n\nInformation: Could not create a window.";
  YAttachmentSlots& slots = client.GetAttachments();
  const std::int32_t count = std::int32_t(slots.size());
  // The home slot first, then the ones above it, then the ones below: each slot is looked at once.
  std::int32_t slot = -1;
  for (std::int32_t step = 0; step < count && slot < 0; ++step) {
    // With 10 slots the order is 7, 8, 9, 0, 1 up to 6; with 5 it is 2, 3, 4, 0, 1. With no slots
    // the loop body never runs, so there is no division by zero.
    std::int32_t candidate = (7 + step) % count;
    if (slots[std::size_t(candidate)].tag == 0) slot = candidate;
  }
  if (slot < 0 || !IsGUIThread()) {
    ShowMessageBox(failure);
    return nullptr;
  }
  platform::NativeWindowAttributes attributes;
  attributes.rect = ToNative(rect);
  attributes.child = child;
  attributes.toolWindow = !inTaskbar;
  const bool withOpenGL = openGL.Prepare();
  platform::NativeWindowId id = backend->CreateWindow(attributes);
  if (id == 0) {
    ShowMessageBox(failure);
    return nullptr;
  }
  auto* record = new YWindowDrawer;
  record->client = &client;
  record->window.id = id;
  // Remembered so that destruction can empty exactly this slot.
  record->slot = slot;
  record->child = child;
  record->scale = GetSystemScale(GetGPUSettings().highDpi);
  slots[std::size_t(slot)] = {YWindowDrawer::kWindowDrawerTag, record};
  if (withOpenGL) openGL.Attach(*record);
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Entered last: until now FindWindowRecord does not know the id, so no event reaches a
    // half-built record.
    records[id] = record;
  }
  // The handle points into the record and dies with it.
  return &record->window;
}

// Unhooks the record from the slot and the map first, then destroys the native window, and deletes
// the record last, so a lookup made during the destruction finds nothing. A second call finds no
// record and returns.
void YWindowSystem::DestroyNativeWindow(YWindowClient& client) {
  // Every frame of this client is marked, since loops may be nested. RunModalLoop reads the mark
  // before it touches the client again.
  for (ModalFrame* frame : modalFrames)
    if (frame->client == &client) frame->destroyed = true;
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  client.GetAttachments()[std::size_t(record->slot)] = {};
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    records.erase(record->window.id);
  }
  // The context goes before its window.
  record->openGL.reset();
  {
    MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
    backend->DestroyWindow(record->window.id);
  }
  delete record;
}

void YWindowSystem::SetHostWindow(YWindowClient& client, platform::NativeWindowId host) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->SetParent(record->window.id, host);
  record->host = host;
  record->hostGone = false;
  record->child = host != 0;
  // Embedding changes which windows are top-level, so the remembered main window has to be looked
  // for again.
  hostMainWindowKnown = false;
}

// Takes an id instead of a record because a posted request may arrive after its window was
// destroyed; the lookup then fails and nothing happens.
void YWindowSystem::ShowOnGUIThread(platform::NativeWindowId window, bool visible) {
  if (FindWindowRecord(window) == nullptr) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->ShowWindow(window, visible);
}

void YWindowSystem::SetVisibility(YWindowClient& client, bool visible) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  if (IsGUIThread())
    ShowOnGUIThread(record->window.id, visible);
  else
    PostMessage({visible ? Message::kShow : Message::kHide, record->window.id, nullptr});
}

void YWindowSystem::ShowNativeWindow(YWindowClient& client) { SetVisibility(client, true); }

// The hold begins at the call, even when the client has no window or the hiding itself is only
// posted to the GUI thread.
void YWindowSystem::HideNativeWindow(YWindowClient& client) {
  SetVisibility(client, false);
  // The click that closed a pop-up must not reach the window beneath it.
  HoldInput();
}

bool YWindowSystem::IsWindowVisible(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return false;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  return backend->IsWindowVisible(record->window.id);
}

void YWindowSystem::SetWindowRect(YWindowClient& client, const YRect& rect) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  {
    MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
    PlaceNativeWindow(*record, ToNative(rect));
  }
  // Runs after the move, since the new place may lie on a monitor with another scale.
  UpdateWindowScale(client, GetGPUSettings().highDpi);
}

void YWindowSystem::PlaceNativeWindow(YWindowDrawer& record, const platform::NativeRect& rect) {
  backend->MoveWindow(record.window.id, rect);
  // Reports of the window's place waiting in the queue are older than this request: applied
  // now they would put back what it replaced.
  const platform::NativeWindowId window = record.window.id;
  // Taken after the native move, for the queue alone; the caller must be on the GUI thread.
  std::lock_guard<std::recursive_mutex> hold(lock);
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [window](const Message& message) {
                                // A maximized size message is a request to fill the work area, not
                                // a report of the old place, so it stays queued.
                                return message.window == window &&
                                       (message.kind == Message::kMove ||
                                        (message.kind == Message::kSize && !message.maximized));
                              }),
               posted.end());
}

YRect YWindowSystem::GetWindowRect(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return {};
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  platform::NativeRect rect = backend->GetWindowRect(record->window.id);
  // The reverse of ToNative: x 10 and width 100 give a right edge of 109.
  return {rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
}

void YWindowSystem::UpdateWindowTitle(YWindowClient& client, const YString& title) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  YBuffer text = ConvertToUTF8(title, false);
  backend->SetTitle(record->window.id,
                    std::string(reinterpret_cast<const char*>(text.GetData()), std::size_t(text.GetSize())));
}

double YWindowSystem::GetSystemScale(bool highDpi) const {
  // 144 dpi gives 1.5; 72 dpi would give 0.75 and is raised to 1.
  return highDpi ? std::max(backend->GetSystemDpi() / 96.0, 1.0) : 1.0;
}

void YWindowSystem::SetTick(std::function<void()> newTick, std::uint32_t periodMilliseconds) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  tick = std::move(newTick);
  // At least 1 ms: with a period of 0 the tick would be due on every look, and GetMessage would
  // never get as far as GUI timers and paints. An empty function switches the tick off.
  tickPeriod = tick ? std::max<std::uint32_t>(periodMilliseconds, 1) : 0;
  nextTick = std::uint64_t(platform::MicrosecondTicks() / 1000) + tickPeriod;
}

void YWindowSystem::PostMessage(const Message& message) {
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    posted.push_back(message);
  }
  // Only another thread needs to wake the loop: the GUI thread looks at the queue in GetMessage
  // before it waits.
  if (!IsGUIThread()) backend->PostWakeUp();
}

// Turns one native event into queued messages; events for windows without a record are dropped. An
// expose queues nothing: it joins the window's update region, so many exposes end in one paint.
void YWindowSystem::TranslateEvent(const platform::NativeEvent& event) {
  using platform::NativeEvent;
  YWindowDrawer* record = FindWindowRecord(event.window);
  if (record == nullptr) return;
  static constexpr Message::Kind kDown[] = {Message::kLeftDown, Message::kRightDown, Message::kMiddleDown};
  static constexpr Message::Kind kUp[] = {Message::kLeftUp, Message::kRightUp, Message::kMiddleUp};
  static constexpr Message::Kind kDouble[] = {Message::kLeftDoubleClick, Message::kRightDoubleClick,
                                              Message::kMiddleDoubleClick};
  // The whole event is copied into data, so fields not touched below travel on unchanged.
  Message message{Message::kNone, event.window, nullptr, event};
  // Keeps the index inside the three tables: a button of 5 counts as 2, the middle one.
  const std::size_t button = std::size_t(std::clamp(event.button, 0, 2));
  switch (event.kind) {
    case NativeEvent::kExpose: {
      YRect exposed{event.rect.x, event.rect.y, event.rect.x + event.rect.width - 1,
                    event.rect.y + event.rect.height - 1};
      std::lock_guard<std::recursive_mutex> hold(lock);
      record->update.Add(Intersect(exposed, Surface(*record->client)));
      return;
    }
    case NativeEvent::kConfigure:
      openGL.NoteWindowSize(*record, event.rect.width, event.rect.height);
      // The desktop tells position and size at once; a size that did not change changes nothing.
      message.kind = Message::kMove;
      message.data.x = event.rect.x;
      message.data.y = event.rect.y;
      PostMessage(message);
      // The same message goes out a second time with x and y now holding the size. A window at
      // (30, 40) of 800 by 600 posts kMove with 30, 40 and then kSize with 800, 600.
      message.kind = Message::kSize;
      message.data.x = event.rect.width;
      message.data.y = event.rect.height;
      break;
    case NativeEvent::kClose: message.kind = Message::kClose; break;
    case NativeEvent::kParentGone: message.kind = Message::kParentGone; break;
    case NativeEvent::kButtonDown: message.kind = kDown[button]; break;
    case NativeEvent::kButtonUp: message.kind = kUp[button]; break;
    case NativeEvent::kDoubleClick: message.kind = kDouble[button]; break;
    case NativeEvent::kMotion: message.kind = Message::kMouseMove; break;
    case NativeEvent::kWheel: message.kind = Message::kMouseWheel; break;
    case NativeEvent::kKeyDown: message.kind = Message::kKeyDown; break;
    case NativeEvent::kKeyUp: message.kind = Message::kKeyUp; break;
    case NativeEvent::kCharacter: message.kind = Message::kChar; break;
    case NativeEvent::kFocusIn: message.kind = Message::kSetFocus; break;
    case NativeEvent::kFocusOut: message.kind = Message::kKillFocus; break;
    case NativeEvent::kMouseLeave: message.kind = Message::kMouseLeave; break;
    case NativeEvent::kCaptureLost: message.kind = Message::kCaptureChanged; break;
    case NativeEvent::kDrop: message.kind = Message::kDropFiles; break;
    case NativeEvent::kTouchDown: message.kind = Message::kPointerDown; break;
    case NativeEvent::kTouchUpdate: message.kind = Message::kPointerUpdate; break;
    case NativeEvent::kTouchUp: message.kind = Message::kPointerUp; break;
    default: return;
  }
  PostMessage(message);
}

// Gives the next message in a fixed order: posted ones, the tick, due GUI timers, then paints.
// With wait it returns only once it has a message; without, it returns false when there is none.
bool YWindowSystem::GetMessage(Message& message, bool wait) {
  for (;;) {
    platform::NativeEvent event;
    while (backend->NextEvent(event)) TranslateEvent(event);
    {
      std::lock_guard<std::recursive_mutex> hold(lock);
      if (!posted.empty()) {
        message = posted.front();
        posted.pop_front();
        return true;
      }
      std::uint64_t now = std::uint64_t(platform::MicrosecondTicks() / 1000);
      if (tick && now >= nextTick) {
        // Counted from now, not from the missed deadline, so late ticks are not made up: with a
        // period of 20, a tick due at 100 and seen at 170 runs once and is next due at 190.
        nextTick = now + tickPeriod;
        message = {Message::kTimer, 0, nullptr};
        return true;
      }
      if (YTimerSchedule* timers = YTimerSchedule::Get(); timers != nullptr && timers->HasDueTimers()) {
        message = {Message::kGUITimers, 0, nullptr};
        return true;
      }
      // Paints come last, as the desktop's do.
      for (auto& [id, record] : records) {
        // The region is not cleared here. PaintPending does that, and until then the window is
        // offered again; among several dirty windows the lowest id comes first.
        if (record->update.IsEmpty()) continue;
        message = {Message::kPaint, id, nullptr};
        return true;
      }
      if (!wait) return false;
    }
    // The longest wait; nearer deadlines shorten it. A tick due in 12 ms and a timer due in 30 ms
    // give 12, and an overdue tick gives 0.
    std::int32_t timeout = 50;
    if (tick) {
      std::int64_t left = std::int64_t(nextTick) - platform::MicrosecondTicks() / 1000;
      timeout = std::int32_t(std::clamp<std::int64_t>(left, 0, 50));
    }
    if (YTimerSchedule* timers = YTimerSchedule::Get()) {
      const std::int64_t left = timers->GetTimeToNextDeadline();
      // A negative value is taken as no deadline and leaves the timeout as it is.
      if (left >= 0) timeout = std::int32_t(std::min<std::int64_t>(left, timeout));
    }
    backend->WaitForEvents(timeout);
  }
}

// Runs the tick, the GUI timers and the loss of a parent here, before the exclusive test, so an
// exclusive client does not stop them. What remains goes to the window procedure.
std::int64_t YWindowSystem::DispatchMessage(const Message& message) {
  // No input is being handled here, even in a modal loop an input's handler runs: the window
  // procedure names the input of its own message.
  YInputStateScope noInput(YInputStateScope::kNone);
  if (message.kind == Message::kTimer) {
    try {
      MessageLoopCounter counter(loopState, MessageLoopCounter::kChecking);
      // The tick is copied under the lock and called without it: it may call SetTick and replace
      // itself while running, and other threads can post meanwhile.
      std::function<void()> run;
      {
        std::lock_guard<std::recursive_mutex> hold(lock);
        run = tick;
      }
      if (run) run();
    } catch (const YException&) {
      // Refused while another thread is inside; the next tick comes.
    }
    return 0;
  }
  if (message.kind == Message::kGUITimers) {
    MessageLoopCounter counter(loopState, MessageLoopCounter::kChecking);
    YTimerSchedule::RunDueTimers();
    return 0;
  }
  if (message.kind == Message::kParentGone) {
    if (YWindowDrawer* record = FindWindowRecord(message.window)) {
      record->host = 0;
      record->hostGone = true;
      hostMainWindowKnown = false;
    }
    return 0;
  }
  // Messages whose window has no record, or that name no window, pass this test.
  if (exclusiveClient != nullptr) {
    const YWindowDrawer* record = FindWindowRecord(message.window);
    if (record != nullptr && record->client != exclusiveClient) return 0;
  }
  // The procedure may change its message in place, as kSizing does with its rectangle; the
  // caller's stays as it was.
  Message handled = message;
  return YWindowProc(*this, handled);
}

void YWindowSystem::PaintPending(YWindowDrawer& record, bool unseen) {
  YRegion area;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Taken and cleared in one locked step before any drawing, so an invalidation made while
    // painting starts a new region and is not lost. It is cleared for a hidden window too, which
    // keeps GetMessage from offering the same paint over and over.
    area = record.update;
    record.update.Clear();
  }
  // Nothing is painted of a window its host hides: when it shows again, the desktop asks for all
  // of it (an expose).
  if (!unseen && backend->IsWindowUnviewable(record.window.id)) return;
  try {
    PaintWindow(*record.client, area);
  } catch (const YException&) {
    // A failed paint ends quietly; the window is painted again when next invalidated.
  }
  // A control that takes dropped files may have come into the window since the last paint.
  backend->SetAcceptsDrops(record.window.id, record.client->GetWindowFlags().acceptFiles);
}

// Handles what is waiting without blocking and returns how many messages were dispatched; a quit
// is not counted.
std::int32_t YWindowSystem::ProcessPendingMessages() {
  if (MessagePumpCounter().load() == 0) return 0;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  std::int32_t count = 0;
  std::int32_t run = 0;
  Message message;
  while (count < kPumpLimit && GetMessage(message, false)) {
    if (message.kind == Message::kQuit) {
      // The quit has left the queue, so the flag carries it to RunMessageLoop, which tests it
      // before fetching its next message.
      quitting = true;
      break;
    }
    DispatchMessage(message);
    ++count;
    if (message.kind == Message::kPaint || message.kind == Message::kTimer || message.kind == Message::kGUITimers) {
      // Paints that cause further paints would otherwise keep the pump busy. Ten paints, a mouse
      // move and ten more paints do not stop it, as the move sets the run back to 0; eleven in a
      // row do.
      if (++run >= kPaintRunLimit) break;
    } else {
      run = 0;
    }
  }
  return count;
}

// Dispatches messages for all windows until this client's loop is over. The client may be
// destroyed by any dispatched message, so it is read only while frame.destroyed is false.
std::int32_t YWindowSystem::RunModalLoop(YWindowClient& client, bool* clientDestroyed) {
  modalLoopStart = platform::MillisecondTicks();
  ModalFrame frame{&client};
  modalFrames.push_back(&frame);
  // The frame lives on this stack, so it must leave the list even when a handler throws. Inner
  // loops end before outer ones, so the last entry is this one.
  struct Unlist {
    std::vector<ModalFrame*>& frames;
    ~Unlist() { frames.pop_back(); }
  } unlist{modalFrames};
  // The result the end message carries counts when the client's own was cleared since (a nested
  // dialog that closed clears its owner's).
  std::int32_t ended = 0;
  std::vector<Message> deferred;
  Message message;
  while (!frame.destroyed && client.GetModalResult() == 0) {
    if (!GetMessage(message, true)) break;
    if (message.kind == Message::kQuit) {
      // The quit belongs to the main loop.
      PostMessage(message);
      break;
    }
    if (message.kind == Message::kUser && message.target == &client) {
      // The posted result is kept apart from the client's own, which wins at the return if it is
      // still non-zero.
      ended = message.data.x;
      break;
    }
    // Posting it back at once would make GetMessage return it again and again. If A's loop runs
    // B's and A is ended first, A's message waits here until B is done, is posted again, and then
    // ends A.
    if (message.kind == Message::kUser && message.target != nullptr &&
        std::any_of(modalFrames.begin(), modalFrames.end(), [&](const ModalFrame* outer) {
          return outer->client == message.target && !outer->destroyed;
        })) {
      // The end of a loop further out: it waits until this loop is over.
      deferred.push_back(message);
      continue;
    }
    DispatchMessage(message);
  }
  // Compares the client's address without reading the client, so this is allowed after its
  // destruction. The deferred messages name other clients and go back afterwards.
  DropEndMessages(client);
  for (const Message& end : deferred) PostMessage(end);
  if (clientDestroyed != nullptr) *clientDestroyed = frame.destroyed;
  if (frame.destroyed) return 2;
  const std::int32_t result = client.GetModalResult();
  return result != 0 ? result : ended;
}

void YWindowSystem::DropEndMessages(const YWindowClient& client) {
  // A loop that ended on its result leaves its end message queued, and a second close posts
  // another: either would end the client's next modal loop at once.
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::erase_if(posted, [&](const Message& queued) { return queued.kind == Message::kUser && queued.target == &client; });
}

// The message matters as much as the stored result: a loop waiting in GetMessage wakes only for a
// message. A result of 0 ends the loop through the message alone and leaves a later call free to
// give another one.
void YWindowSystem::EndModalLoop(YWindowClient& client, std::int32_t result) {
  if (client.GetModalResult() != 0) return;
  client.SetModalResult(result);
  YWindowDrawer* record = GetWindowRecord(client);
  Message end{Message::kUser, record != nullptr ? record->window.id : 0, &client};
  end.data.x = result;
  PostMessage(end);
}

void YWindowSystem::RunMessageLoop() {
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  Message message;
  while (!quitting && GetMessage(message, true)) {
    if (message.kind == Message::kQuit) break;
    DispatchMessage(message);
  }
  // Reset on the way out, so that a loop started later is not over at once.
  quitting = false;
}

// Queued behind what was posted before, so those messages are handled first.
void YWindowSystem::QuitMessageLoop() { PostMessage({Message::kQuit, 0, nullptr}); }

// May be called from any thread. On a 200 by 100 surface, (150, 50, 250, 150) is cut to (150, 50,
// 199, 99); a rectangle wholly outside causes no paint.
void YWindowSystem::InvalidateNativeRect(YWindowClient& client, const YRect& rect) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  YRect cut = Intersect(rect, Surface(client));
  if (cut.IsEmpty()) return;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    record->update.Add(cut);
  }
  if (!IsGUIThread()) backend->PostWakeUp();
}

// Paints without going through the queue; does nothing off the GUI thread.
void YWindowSystem::PaintNow(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  bool dirty;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Asked first because an empty region in paint-all mode would repaint the whole surface.
    dirty = !record->update.IsEmpty();
  }
  if (dirty) PaintPending(*record);
}

// The bitmap belongs to the record, so the pointer is good only until the window is destroyed.
YBitmap* YWindowSystem::GetWindowDrawer(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return nullptr;
  record->backBuffer.SetClipRect({0, 0, record->backBuffer.GetWidth() - 1, record->backBuffer.GetHeight() - 1});
  return &record->backBuffer;
}

bool YWindowSystem::TakeScreenshot(YWindowClient& client, YBitmap& bitmap) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return false;
  // Twice: layout changes made by the first paint are painted too.
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  for (std::int32_t round = 0; round < 2; ++round) {
    client.InvalidateAll();
    client.FlushInvalidation();
    PaintPending(*record, true);
  }
  // With a context the picture is read from OpenGL, since a paint that openGL.Paint completes
  // never reaches the back buffer.
  if (record->openGL != nullptr) return openGL.ReadPicture(*record, bitmap);
  if (record->backBuffer.GetWidth() <= 0 || record->backBuffer.GetHeight() <= 0) return false;
  bitmap.Assign(record->backBuffer);
  bitmap.SetAlpha(255);
  return true;
}

void YWindowSystem::PaintWindow(YWindowClient& client, const YRegion& paintArea) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  // This mutex is not recursive, so nothing called during a paint may start another PaintWindow on
  // the same thread.
  std::lock_guard<std::mutex> painting(paintLock);
  YRect surface = Surface(client);
  YRegion area = paintArea;
  // An empty area normally means there is nothing to do; only paint-all mode turns it into the
  // whole surface.
  if (area.IsEmpty()) {
    if (PaintAllMode().load() == 0) return;
    area.Add(surface);
  }
  // When this succeeds the window is done, and the back buffer is neither resized nor drawn.
  if (openGL.Paint(*record, client, area)) return;
  YBitmap& backBuffer = record->backBuffer;
  // A resized buffer no longer holds the earlier drawing, so every control is made dirty and the
  // whole surface is sent, whatever area was asked for.
  if (backBuffer.GetWidth() != client.GetSurfaceWidth() || backBuffer.GetHeight() != client.GetSurfaceHeight()) {
    backBuffer.SetSizeWithSystemBitmap({client.GetSurfaceWidth(), client.GetSurfaceHeight()});
    client.InvalidateAll();
    area.Clear();
    area.Add(surface);
  }
  // The client's dirty controls decide what is drawn; area only decides which pixels are sent to
  // the window below.
  client.PerformPaintDispatch(backBuffer);
  // Without pixels there is nothing to send.
  if (backBuffer.GetPixels() == nullptr) return;
  // Each rectangle on its own: spots far apart send only their own pixels.
  for (const YRect& each : area.Clipped(surface)) {
    backend->Present(record->window.id, ToNative(each), backBuffer.GetPixels(), backBuffer.GetWidth(),
                     backBuffer.GetHeight(), backBuffer.GetWidth());
  }
}
