#pragma once

#include <cstdlib>
#include <deque>
#include <map>
#include <new>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/windows/NativeMonitor.h"
#include "platform/windows/NativeWindows.h"

namespace platform {

// Windows as records, for machines without a display and for tests: what the window system asks
// for is written to a log, and each window shows its pixels in a block of its own that tests read.
class HeadlessWindowBackend final : public NativeWindowBackend {
 public:
  // A window's store is calloc's zero pages, untouched until painted, as a real window's store is
  // the server's: a made element is already zero and writes nothing.
  template <class T>
  struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t count) {
      if (void* block = std::calloc(count, sizeof(T))) return static_cast<T*>(block);
      throw std::bad_alloc();
    }
    void deallocate(T* block, std::size_t) { std::free(block); }
    template <class U>
    void construct(U*) {}
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const { return true; }
  };
  using Screen = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;

  struct Window {
    NativeWindowAttributes attributes;
    NativeWindowId parent = 0;
    bool visible = false;
    bool minimized = false;
    std::string title;
    bool acceptsDrops = false;
    // Made anew for every size, never resized: only fresh elements are zero.
    Screen screen;
  };

  NativeWindowId CreateWindow(const NativeWindowAttributes& attributes) override;
  void DestroyWindow(NativeWindowId window) override;
  void ShowWindow(NativeWindowId window, bool visible) override;
  bool IsWindowVisible(NativeWindowId window) const override;
  bool IsWindowUnviewable(NativeWindowId window) override;
  void MoveWindow(NativeWindowId window, const NativeRect& rect) override;
  NativeRect GetWindowRect(NativeWindowId window) const override;
  void SetTitle(NativeWindowId window, const std::string& utf8Title) override;
  void SetAcceptsDrops(NativeWindowId window, bool accepts) override;
  bool SetParent(NativeWindowId window, NativeWindowId parent) override;
  void Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels, std::int32_t width,
               std::int32_t height, std::int32_t stride) override;
  bool ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                        std::int32_t height) override;
  NativeRect GetWorkArea() const override { return workArea; }
  double GetSystemDpi() const override { return systemDpi; }
  const char* GetSystemName() const override { return "Headless"; }
  NativeRect GetWorkAreaAt(const NativePoint& point) const override;
  double GetDpiAt(const NativePoint& point) const override;
  void MinimizeWindow(NativeWindowId window) override;
  void RestoreMinimizedWindow(NativeWindowId window) override;
  bool IsWindowMinimized(NativeWindowId window) const override;
  NativeWindowId GetForegroundWindow() const override { return foregroundWindow; }
  bool NextEvent(NativeEvent& event) override;
  void WaitForEvents(std::int32_t timeoutMilliseconds) override;
  void PostWakeUp() override;

  void ActivateWindow(NativeWindowId foreground, NativeWindowId focus) override;
  void SetCapture(NativeWindowId window) override;
  void SetCursor(NativeWindowId window, NativeCursorShape shape) override;
  NativeCursorId CreateImageCursor(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                   std::int32_t hotSpotX, std::int32_t hotSpotY) override;
  void SetImageCursor(NativeWindowId window, NativeCursorId cursor) override;
  void DestroyCursor(NativeCursorId cursor) override;
  NativePoint GetPointerPosition() override { return pointer; }
  NativePoint ScreenToWindow(NativeWindowId window, const NativePoint& point) override;
  NativePoint WindowToScreen(NativeWindowId window, const NativePoint& point) override;
  void WarpPointer(const NativePoint& screenPoint) override;
  void TrackMouseLeave(NativeWindowId window) override;
  std::uint8_t GetModifiers() override { return modifiers; }
  std::vector<NativeTopLevelWindow> ListTopLevelWindows() override;
  void ForwardKey(NativeWindowId target, const NativeEvent& key) override;
  ClipboardStatus SetClipboardText(const std::string& utf8) override;
  ClipboardStatus GetClipboardText(ClipboardForm form, std::string& bytes) override;

  // An image cursor as it was made.
  struct ImageCursor {
    std::vector<std::uint32_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    NativePoint hotSpot;
  };
  // The clipboard: each form present or not.
  struct Clipboard {
    std::optional<std::string> utf8;
    std::optional<std::string> latin1;
  };

  // The test side.
  void PostEvent(const NativeEvent& event);
  // A foreign window to embed into; removing it sends kParentGone to the windows inside.
  NativeWindowId AddForeignWindow();
  void RemoveForeignWindow(NativeWindowId window);
  // Fills every pixel the window shows.
  void FillScreen(NativeWindowId window, std::uint32_t color);
  // A foreign window hidden or shown again, as a host hides the window an editor sits in.
  void ShowForeignWindow(NativeWindowId window, bool visible);
  const Window* Find(NativeWindowId window) const;
  void SetSystemDpi(double dpi) { systemDpi = dpi; }
  void SetWorkArea(const NativeRect& area) { workArea = area; }
  // Monitors told apart; without any, every point gets the desktop's work area and DPI.
  void SetMonitors(std::vector<NativeMonitor> list) { monitors = std::move(list); }
  // What ActivateWindow last brought to the front, or a foreign window the test names.
  void SetForegroundWindow(NativeWindowId window) { foregroundWindow = window; }
  void FailNextCreation() { failNextCreation = true; }
  // Each Present the window system made, with the rectangle it asked for.
  struct Presented {
    NativeWindowId window = 0;
    NativeRect rect;
  };
  const std::vector<Presented>& GetPresented() const { return presented; }
  void ClearPresented() { presented.clear(); }
  const std::vector<std::string>& GetLog() const { return log; }
  void ClearLog() { log.clear(); }
  // Off, nothing more is written to the log or the list of presents: a long run that reads neither
  // (the editor opened again and again) keeps them from growing with each opening.
  void SetRecording(bool on) { recording = on; }
  // Log entries that start with the text, in order.
  std::vector<std::string> LogEntries(const std::string& start) const;

  void SetPointerPosition(const NativePoint& point) { pointer = point; }
  void SetModifiers(std::uint8_t state) { modifiers = state; }
  NativeWindowId GetCaptureWindow() const { return capture; }
  // The window whose leave tracking is on loses the pointer: one kMouseLeave, once.
  void LeaveWindow(NativeWindowId window);
  const ImageCursor* FindImageCursor(NativeCursorId cursor) const;
  std::int32_t GetLiveImageCursorCount() const { return std::int32_t(imageCursors.size()); }
  void FailNextCursorCreation() { failNextCursor = true; }
  void SetTopLevelWindows(std::vector<NativeTopLevelWindow> list) { topLevelWindows = std::move(list); }
  Clipboard& GetClipboard() { return clipboard; }
  // The next write or read ends with the status and changes what a failure of its kind changes.
  void FailNextClipboardWrite(ClipboardStatus status) { clipboardWriteFailure = status; }
  void FailNextClipboardRead(ClipboardStatus status) { clipboardReadFailure = status; }

 private:
  Window* FindWindow(NativeWindowId window);
  void Record(std::string entry) {
    if (recording) log.push_back(std::move(entry));
  }

  std::map<NativeWindowId, Window> windows;
  // Shown or hidden.
  std::map<NativeWindowId, bool> foreignWindows;
  NativeWindowId nextId = 1;
  NativeRect workArea{0, 0, 1920, 1080};
  double systemDpi = 96.0;
  std::vector<NativeMonitor> monitors;
  NativeWindowId foregroundWindow = 0;
  bool failNextCreation = false;
  bool recording = true;
  std::vector<std::string> log;
  std::vector<Presented> presented;
  NativePoint pointer;
  std::uint8_t modifiers = 0;
  NativeWindowId capture = 0;
  std::set<NativeWindowId> leaveTracked;
  std::map<NativeCursorId, ImageCursor> imageCursors;
  NativeCursorId nextCursor = 1;
  bool failNextCursor = false;
  std::vector<NativeTopLevelWindow> topLevelWindows;
  Clipboard clipboard;
  ClipboardStatus clipboardWriteFailure = ClipboardStatus::kOk;
  ClipboardStatus clipboardReadFailure = ClipboardStatus::kOk;
  std::mutex queueLock;
  std::deque<NativeEvent> queue;
};

}  // namespace platform
