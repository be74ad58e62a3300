#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/graphics/YRect.h"
#include "foundation/text/YString.h"
#include "gui/windows/MessageLoopCounter.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YWindowDrawer.h"
#include "platform/windows/NativeWindows.h"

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
  bool IsGUIThread() const { return std::this_thread::get_id() == guiThread; }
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
  void SetWindowRect(YWindowClient& client, const YRect& rect);
  YRect GetWindowRect(YWindowClient& client);
  void UpdateWindowTitle(YWindowClient& client, const YString& title);
  std::int32_t GetCapabilities() const { return 3; }
  bool BeginNativeMove(YWindowClient&) { return false; }
  double GetBaseScale() const { return 1.0; }
  // max(dpi / 96, 1) when high-DPI is on, else 1.
  double GetSystemScale(bool highDpi) const;
  // Tells the control when its window's scale changed.
  void UpdateWindowScale(YWindowClient& client, bool highDpi);

  // At most 1024 messages, and no more after a run of 11 paint and timer messages; 0 while the
  // message pump is held.
  std::int32_t ProcessPendingMessages();
  // Until the control's modal result is non-zero, its end message or a quit; returns the result.
  std::int32_t RunModalLoop(YWindowClient& client);
  // The first result given is kept.
  void EndModalLoop(YWindowClient& client, std::int32_t result);
  void RunMessageLoop();
  void QuitMessageLoop();
  // Inclusive corners; cut to the surface.
  void InvalidateNativeRect(YWindowClient& client, const YRect& rect);
  // Paints what is invalid at once.
  void PaintNow(YWindowClient& client);
  // The back buffer with its clip reset to the whole surface; null without a record.
  YBitmap* GetWindowDrawer(YWindowClient& client);
  // Repaints twice and copies the back buffer with alpha 255; false when there is nothing to copy.
  bool TakeScreenshot(YWindowClient& client, YBitmap& bitmap);
  // Draws the dirty controls into the back buffer and copies the paint rectangle (inclusive) out.
  void PaintWindow(YWindowClient& client, const YRect& paintRect);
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
    enum Kind : std::int32_t { kNone, kPaint, kTimer, kUser, kShow, kHide, kQuit, kClose, kParentGone };
    Kind kind = kNone;
    platform::NativeWindowId window = 0;
    // kUser: the control whose modal loop ends (compared, never used).
    const YWindowClient* target = nullptr;
  };
  void PostMessage(const Message& message);
  // The window procedure: refused messages (another thread inside) get no handling, and a refused
  // paint leaves the whole window invalid.
  void DispatchMessage(const Message& message);

 private:
  bool GetMessage(Message& message, bool wait);
  YWindowDrawer* FindById(platform::NativeWindowId window) const;
  void TranslateEvent(const platform::NativeEvent& event);
  void PaintPending(YWindowDrawer& record);
  void ShowOnGUIThread(platform::NativeWindowId window, bool visible);
  // Posted to the GUI thread from another one.
  void SetVisibility(YWindowClient& client, bool visible);

  std::unique_ptr<platform::NativeWindowBackend> backend;
  std::thread::id guiThread;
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
};
