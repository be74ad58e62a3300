#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/text/YString.h"
#include "foundation/threads/ThreadMarker.h"
#include "gui/windows/MessageLoopCounter.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YOpenGLWindows.h"
#include "gui/windows/YWindowDrawer.h"
#include "platform/windows/NativeWindows.h"

struct YCursorImage;
class YSystemCursor;
class YWindows;

// The window system written once over a native back end (an X display, or records without one).
// Windows, their loops and their paints belong to the thread that made it (the GUI thread); other
// threads only post to it.
class YWindowSystem {
 public:
  explicit YWindowSystem(std::unique_ptr<platform::NativeWindowBackend> backend);
  ~YWindowSystem();
  YWindowSystem(const YWindowSystem&) = delete;
  YWindowSystem& operator=(const YWindowSystem&) = delete;

  // The back end of the display named by $DISPLAY; raises "Could not connect to the X display ..."
  // when there is none.
  static std::unique_ptr<YWindowSystem> CreateForDisplay();

  platform::NativeWindowBackend& GetBackend() { return *backend; }
  // A leading word (0), the system's name and where it comes from.
  struct Description {
    std::int32_t reserved = 0;
    YString name;
    YString attribution;
  };
  Description GetDescription() const;
  // Binds the system to its manager; the calling thread becomes the GUI thread. The class number.
  std::uint32_t RegisterWindowClass(YWindows* owner);
  YWindows* GetOwner() const { return owner; }
  bool IsGUIThread() const { return std::this_thread::get_id() == guiThread.load(); }
  // The GUI thread's ThreadMarker, for callers that ask on every invalidation; shared, so a paint
  // target may outlive the system.
  using ThreadMarkerRef = std::shared_ptr<const std::atomic<const void*>>;
  ThreadMarkerRef GetGUIThreadMarker() const { return guiMarker; }
  // The calling thread becomes the GUI thread, with the back end's connection; only while the
  // previous one makes no call (it waits for this thread, or has ended).
  void AdoptGUIThread();
  // "YWindow" and the address in 16 upper-case hex digits.
  static YString MakeWindowClassName(const void* address);
  const YString& GetWindowClassName() const { return className; }

  // Null (after the creation-failure box) when the control has no free attachment slot or the
  // desktop refuses the window. A child window is made at (0, 0).
  YWindowHandle CreateNativeWindow(YWindowClient& client, const YRect& rect, bool child, bool inTaskbar);
  void DestroyNativeWindow(YWindowClient& client);
  // Reads only the client's attachments: no lock, no window system needed.
  static YWindowDrawer* GetWindowRecord(const YWindowClient& client);
  // Embeds the window into the host's window (0: back to a top-level window); a failure is ignored.
  void SetHostWindow(YWindowClient& client, platform::NativeWindowId host);
  // From another thread the request is posted to the GUI thread.
  void ShowNativeWindow(YWindowClient& client);
  void HideNativeWindow(YWindowClient& client);
  bool IsWindowVisible(YWindowClient& client);
  // Both end with the window's scale brought up to date.
  void SetWindowRect(YWindowClient& client, const YRect& rect);
  void SetWindowPosition(YWindowClient& client, const YPoint& point);
  // The work area of the monitor nearest to the window; the desktop's without a window.
  YRect GetWindowWorkArea(const YWindowClient& client) const;
  // Of the monitor nearest to the point; null: the desktop's work area.
  YRect GetWorkAreaAt(const YPoint* point) const;
  // The window fills its work area and keeps the rectangle it had; restoring puts it back, or
  // un-minimises a minimised window.
  void MaximizeWindow(YWindowClient& client);
  void RestoreWindow(YWindowClient& client);
  void MinimizeWindow(YWindowClient& client);
  bool IsWindowMaximized(YWindowClient& client);
  bool IsWindowMinimized(YWindowClient& client);
  // The control of the window the desktop keeps active; null when that is not one of ours.
  YWindowClient* GetForegroundControl();
  // With apply, the window becomes a child of the parent's window (none: top-level again).
  void SetParentWindow(YWindowClient& client, YWindowClient* parent, bool apply);
  // 0 without a window.
  static platform::NativeWindowId GetNativeHandle(const YWindowClient& client);
  // Hover and press state changes need nothing of the desktop here.
  void OnMouseStateReset(YWindowClient&) {}
  void OnHoverChanged(YWindowClient&) {}
  YRect GetWindowRect(YWindowClient& client);
  void UpdateWindowTitle(YWindowClient& client, const YString& title);
  // 0x01: hover counts the control as under the pointer; 0x02: a window follows the pointer while
  // it is resized (no outline frame). Tests take the bits away to reach the other paths.
  std::int32_t GetCapabilities() const { return capabilities; }
  void SetCapabilities(std::int32_t bits) { capabilities = bits; }
  bool BeginNativeMove(YWindowClient&) { return false; }
  double GetBaseScale() const { return 1.0; }
  // max(dpi / 96, 1) when high-DPI is on, else 1.
  double GetSystemScale(bool highDpi) const;
  // Tells the control when its window's scale changed: the scale of the monitor under the window's
  // centre, at least 1. Nothing while high-DPI is off.
  void UpdateWindowScale(YWindowClient& client, bool highDpi);
  void RefreshWindowScale(YWindowClient& client, bool highDpi) { UpdateWindowScale(client, highDpi); }
  // The window's own scale while high-DPI is on, else the system scale.
  double GetWindowScale(const YWindowClient& client, bool highDpi) const;

  // At most 1024 messages, and no more after a run of 11 paint and timer messages; 0 while the
  // message pump is held.
  std::int32_t ProcessPendingMessages();
  // Until the control's modal result is non-zero, its end message or a quit; returns the result.
  // A client whose native window is destroyed meanwhile is not touched again: the loop returns 2
  // and sets clientDestroyed when given.
  std::int32_t RunModalLoop(YWindowClient& client, bool* clientDestroyed = nullptr);
  // The first result given is kept.
  void EndModalLoop(YWindowClient& client, std::int32_t result);
  void RunMessageLoop();
  void QuitMessageLoop();
  // While set, only that window's messages are handled; the messages of every other window are
  // dropped (timers and messages for no window still run). For a window being captured that nothing
  // else may change. GUI thread.
  void SetExclusiveClient(const YWindowClient* client) { exclusiveClient = client; }
  const YWindowClient* GetExclusiveClient() const { return exclusiveClient; }
  // Inclusive corners; cut to the surface.
  void InvalidateNativeRect(YWindowClient& client, const YRect& rect);
  // Paints what is invalid at once, unless the window's host hides it.
  void PaintNow(YWindowClient& client);
  // The back buffer with its clip reset to the whole surface; null without a record.
  YBitmap* GetWindowDrawer(YWindowClient& client);
  // Repaints twice and copies the back buffer with alpha 255; false when there is nothing to copy.
  bool TakeScreenshot(YWindowClient& client, YBitmap& bitmap);
  // Draws the dirty controls into the back buffer and copies the paint area out, rectangle by
  // rectangle.
  void PaintWindow(YWindowClient& client, const YRegion& paintArea);
  // No drawing on the desktop outside our windows here.
  void DrawDragFrame(YWindowClient&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) {}

  // The periodic tick of the window manager, run by the loops on the GUI thread.
  void SetTick(std::function<void()> tick, std::uint32_t periodMilliseconds);
  MessageLoopState& GetMessageLoopState() { return loopState; }

  // Process-wide: the pump does nothing while the counter is 0; a non-zero paint-all mode paints
  // the whole surface on an empty paint.
  static std::atomic<std::int32_t>& MessagePumpCounter();
  static std::atomic<std::int32_t>& PaintAllMode();

  // A message of the loop; public for tests that dispatch by hand.
  struct Message {
    enum Kind : std::int32_t {
      kNone,
      kPaint,
      kTimer,
      kUser,
      kShow,
      kHide,
      kQuit,
      kClose,
      kParentGone,
      // data.x, data.y: the new position.
      kMove,
      // data.x, data.y: the new client size; maximized: the window asks to fill its work area.
      kSize,
      kSetFocus,
      // data.otherWindow: the window that takes the focus.
      kKillFocus,
      // data.keyCode (and the native key for forwarding).
      kKeyDown,
      kKeyUp,
      // data.character.
      kChar,
      // data.x, data.y in the window, data.modifiers; the wheel's position is the pointer's.
      kMouseMove,
      kLeftDown,
      kRightDown,
      kMiddleDown,
      kLeftUp,
      kRightUp,
      kMiddleUp,
      kLeftDoubleClick,
      kRightDoubleClick,
      kMiddleDoubleClick,
      kMouseWheel,
      // data.rect: the proposed outer rectangle, changed in place.
      kSizing,
      kCaptureChanged,
      // data.paths.
      kDropFiles,
      // data.pointerId, data.pointerFlags, data.x, data.y in screen coordinates.
      kPointerUpdate,
      kPointerDown,
      kPointerUp,
      kMouseLeave,
      // The GUI timers' deadline list has due timers (YTimerSchedule).
      kGUITimers,
    };
    Kind kind = kNone;
    platform::NativeWindowId window = 0;
    // kUser: the control whose modal loop ends (compared, never used).
    const YWindowClient* target = nullptr;
    platform::NativeEvent data{};
    bool maximized = false;
  };
  void PostMessage(const Message& message);
  // Thread messages run here, window messages go to the window procedure; the procedure's result.
  std::int64_t DispatchMessage(const Message& message);
  YWindowDrawer* FindWindowRecord(platform::NativeWindowId window) const;
  // Paints what is invalid in the window, with unseen the same when its host hides it (a
  // screenshot); a failed paint ends quietly.
  void PaintPending(YWindowDrawer& record, bool unseen = false);
  void ShowOnGUIThread(platform::NativeWindowId window, bool visible);

  // Input switches: without mouse input mouse messages only update hover, without keyboard input
  // keys are ignored.
  void SetInputEnabled(bool mouse, bool keyboard) {
    mouseInput = mouse;
    keyboardInput = keyboard;
  }
  bool IsMouseInputEnabled() const { return mouseInput; }
  bool IsKeyboardInputEnabled() const { return keyboardInput; }
  // While set, every other window gets default processing only (a help export renders it).
  static std::atomic<YWindowClient*>& ExclusiveWindow();
  // For 100 ms from now, mouse input but moves and all touch input are swallowed. Input the desktop
  // stamped with its time is held for 100 ms of that time from the input being handled (the click
  // that closed a pop-up), so a busy thread that reads a later click late still takes it.
  void HoldInput();
  void EndInputHold() { holdEnd = 0; }
  // Whether input that arrives now is swallowed; a hold that is over is cleared.
  bool IsInputHeld();
  // Whether input the desktop took at that time is swallowed (0: unstamped, judged as arriving now).
  bool IsInputHeld(std::uint32_t inputTime);
  // The desktop's time of the input being handled (0: unstamped), for a hold begun meanwhile.
  void SetHandledInputTime(std::uint32_t inputTime) { handledInputTime = inputTime; }
  std::uint32_t GetModalLoopStart() const { return modalLoopStart; }

  // The window the desktop's unhandled keys go to: the tallest visible top-level window of ours;
  // looked for once and kept. 0 when there is none.
  platform::NativeWindowId FindHostMainWindow();

  // Lets go of the capture, brings the window (or the host's window it is in) to the front and
  // gives it the focus, unless it is embedded and plug-ins take no keyboard input.
  void ActivateNativeWindow(YWindowClient& client);

  // Cursors, capture and pointer.
  void SetMouseCapture(YWindowClient& client, bool on);
  // Kinds 0 to 15 show the desktop's shapes (while system cursors are on); any other kind shows
  // the image, made into a cursor once and kept on it. Without either the cursor stays.
  void SetCursorShape(YWindowClient& client, YCursorImage* image, std::int32_t kind);
  // Raises "Could not create system cursor." when the desktop refuses it.
  std::unique_ptr<YSystemCursor> CreateCursorFromImage(const YCursorImage& image);
  void SetSystemCursorsEnabled(bool enabled) { systemCursors = enabled; }
  YPoint GetCursorScreenPosition();
  // (0, 0) without a window.
  YPoint GetCursorWindowPosition(YWindowClient& client);
  // Moves the pointer there unless it is there already; false while a touch is handled.
  bool WarpCursor(YWindowClient& client, const YPoint& point);
  // Warping is off while a touch is handled.
  void SetPointerWarping(bool allowed) { pointerWarping = allowed; }
  bool IsPointerWarpingAllowed() const { return pointerWarping; }
  void TrackMouseLeave(YWindowClient& client, bool on);
  // 0x01 left, 0x02 middle, 0x04 right button, 0x10 Ctrl, 0x20 Alt, 0x40 Shift: those of the
  // input being handled (also by what it posted), else the desktop's now.
  std::uint8_t GetKeyModifiers();
  // The cursors made from images that are still alive; they lose their cursor when this goes.
  void AddImageCursor(YSystemCursor* cursor) { imageCursors.push_back(cursor); }
  void RemoveImageCursor(YSystemCursor* cursor);

 private:
  bool GetMessage(Message& message, bool wait);
  void TranslateEvent(const platform::NativeEvent& event);
  // Moves and sizes the native window and drops the reports of its place still queued.
  void PlaceNativeWindow(YWindowDrawer& record, const platform::NativeRect& rect);
  // Posted to the GUI thread from another one.
  void SetVisibility(YWindowClient& client, bool visible);

  // One running modal loop, on its stack; destroying the client's window marks it.
  struct ModalFrame {
    const YWindowClient* client;
    bool destroyed = false;
  };
  std::vector<ModalFrame*> modalFrames;
  const YWindowClient* exclusiveClient = nullptr;
  void DropEndMessages(const YWindowClient& client);

  std::unique_ptr<platform::NativeWindowBackend> backend;
  YWindows* owner = nullptr;
  YOpenGLWindows openGL{*backend};
  std::atomic<std::thread::id> guiThread;
  std::shared_ptr<std::atomic<const void*>> guiMarker;
  YString className;
  MessageLoopState loopState;
  // Guards the records, the posted queue and the update rectangles.
  mutable std::recursive_mutex lock;
  std::mutex paintLock;
  std::map<platform::NativeWindowId, YWindowDrawer*> records;
  std::deque<Message> posted;
  std::function<void()> tick;
  std::uint32_t tickPeriod = 0;
  std::uint64_t nextTick = 0;
  bool quitting = false;
  bool mouseInput = true;
  bool keyboardInput = true;
  bool systemCursors = true;
  bool pointerWarping = true;
  std::int32_t capabilities = 3;
  std::atomic<std::uint32_t> holdStart{0};
  std::atomic<std::uint32_t> holdEnd{0};
  // Both in the desktop's milliseconds; heldFromInput 0 for a hold begun outside stamped input.
  std::uint32_t handledInputTime = 0;
  std::uint32_t heldFromInput = 0;
  std::uint32_t modalLoopStart = 0;
  bool hostMainWindowKnown = false;
  platform::NativeWindowId hostMainWindow = 0;
  std::vector<YSystemCursor*> imageCursors;
  // The cursor of an image whose attachment table was full: kept until the next one is set.
  std::unique_ptr<YSystemCursor> temporaryCursor;
};
