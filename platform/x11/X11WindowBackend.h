#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/DoubleClickDetector.h"
#include "platform/windows/NativeMonitor.h"
#include "platform/windows/NativeWindows.h"

struct _XDisplay;
struct _XIM;
union _XEvent;

namespace platform {

// Windows on an X display through Xlib, on a connection of its own (never a host's). Pixels go
// out by MIT-SHM when the server has it, else by XPutImage. Errors of the connection are
// recorded, not fatal: a host may destroy the window ours is embedded in at any moment.
class X11WindowBackend final : public NativeWindowBackend {
 public:
  // Throws nothing; IsConnected is false (and the error text set) when the display cannot be opened.
  X11WindowBackend(std::string& error);
  ~X11WindowBackend() override;
  X11WindowBackend(const X11WindowBackend&) = delete;
  X11WindowBackend& operator=(const X11WindowBackend&) = delete;

  bool IsConnected() const { return display != nullptr; }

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
  NativeRect GetWorkArea() const override;
  double GetSystemDpi() const override;
  // Per monitor from RandR where the server has it; Xft.dpi, when set, holds on every monitor.
  NativeRect GetWorkAreaAt(const NativePoint& point) const override;
  double GetDpiAt(const NativePoint& point) const override;
  // The monitors the server reports, each with its part of the desktop's work area; empty
  // without RandR 1.5.
  std::vector<NativeMonitor> ReadMonitors() const;
  // Xft.dpi of the server's resources; 0 when unset or out of reason.
  double ReadResourceDpi() const;
  void MinimizeWindow(NativeWindowId window) override;
  void RestoreMinimizedWindow(NativeWindowId window) override;
  bool IsWindowMinimized(NativeWindowId window) const override;
  NativeWindowId GetForegroundWindow() const override;
  bool NextEvent(NativeEvent& event) override;
  void WaitForEvents(std::int32_t timeoutMilliseconds) override;
  void PostWakeUp() override;
  std::vector<int> GetEventDescriptors() const override;
  void AdoptCallingThread() override { owner.store(std::this_thread::get_id()); }

  void ActivateWindow(NativeWindowId foreground, NativeWindowId focus) override;
  void SetCapture(NativeWindowId window) override;
  void SetCursor(NativeWindowId window, NativeCursorShape shape) override;
  NativeCursorId CreateImageCursor(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                   std::int32_t hotSpotX, std::int32_t hotSpotY) override;
  void SetImageCursor(NativeWindowId window, NativeCursorId cursor) override;
  void DestroyCursor(NativeCursorId cursor) override;
  NativePoint GetPointerPosition() override;
  NativePoint ScreenToWindow(NativeWindowId window, const NativePoint& point) override;
  NativePoint WindowToScreen(NativeWindowId window, const NativePoint& point) override;
  void WarpPointer(const NativePoint& screenPoint) override;
  void TrackMouseLeave(NativeWindowId window) override;
  std::uint8_t GetModifiers() override;
  std::vector<NativeTopLevelWindow> ListTopLevelWindows() override;
  void ForwardKey(NativeWindowId target, const NativeEvent& key) override;
  ClipboardStatus SetClipboardText(const std::string& utf8) override;
  ClipboardStatus GetClipboardText(ClipboardForm form, std::string& bytes) override;

  // Transfers in pieces to other clients that have not ended (nor been given up) yet.
  std::size_t GetOpenTransferCount() const { return transfers.size(); }

  // Whether the pointer is grabbed for a window now.
  bool IsPointerGrabbed() const { return grabbed; }

  // Off for the XPutImage path even where the server has MIT-SHM.
  void SetSharedMemoryEnabled(bool enabled);
  bool IsSharedMemoryUsed() const { return sharedMemory; }
  // The _XEMBED_INFO property of the window as the server holds it; false when it has none.
  bool ReadEmbedInfo(NativeWindowId window, std::uint32_t& version, std::uint32_t& flags);
  // X errors reported for this connection so far.
  std::int32_t GetErrorCount() const;
  // Calls made from a thread other than the one that made the back end; they did nothing.
  std::int32_t GetForeignThreadCalls() const { return foreignThreadCalls; }

  // The connection, for the GL binding only (same thread).
  _XDisplay* GetDisplay() const { return display; }
  // Windows made from now on get this visual (an Xlib Visual*) and depth, with a colormap of their
  // own: OpenGL can only draw into a window of its configuration's visual. Null: the default one.
  void SetWindowVisual(void* visual, int depth);

 private:
  struct WindowState;
  struct Transfer;
  bool OnOwnThread() const;
  // Turns an input event of one of our windows into the events it makes; false for none.
  void TranslateInput(_XEvent& x, WindowState& state);
  void TranslateTouch(_XEvent& x);
  void GrabPointer(NativeWindowId window);
  void UngrabPointer();
  // The clipboard's side of the event loop; true when the event was the clipboard's.
  bool HandleClipboardEvent(_XEvent& x);
  void ServeSelectionRequest(_XEvent& x);
  void ContinueTransfer(_XEvent& x);
  void EndTransfer(std::size_t index);
  // Ends the transfers whose requestor has not asked for a piece for a while: it gave up.
  void DropIdleTransfers();
  unsigned long ClipboardWindow();
  // Waits up to 500 ms for an event the clipboard reader wants (a SelectionNotify of that target,
  // a new value of the property); false when none came.
  bool WaitForClipboardEvent(_XEvent& x, std::int32_t type, unsigned long property, unsigned long target);
  // The owner's text of the target, or none (bytes empty) on every failure.
  ClipboardStatus ReadSelection(unsigned long target, std::string& bytes);
  ClipboardStatus ReceiveSelection(unsigned long target, std::string& bytes);
  // The target side of file drops: the source's messages, and the dropped list when it comes.
  void HandleDropMessage(_XEvent& x);
  void ReceiveDrop(_XEvent& x);
  void SendDropMessage(unsigned long target, const char* type, long first, long second, long third, long fourth);
  WindowState* FindWindow(NativeWindowId window);
  void ReleaseSharedImage(WindowState& state);
  void WriteEmbedInfo(NativeWindowId window, bool mapped);
  unsigned long Intern(const char* name) const;

  _XDisplay* display = nullptr;
  std::atomic<std::thread::id> owner;
  int wakeUpHandle = -1;
  bool sharedMemoryAvailable = false;
  bool sharedMemory = false;
  mutable std::int32_t foreignThreadCalls = 0;
  std::map<NativeWindowId, std::unique_ptr<WindowState>> windows;
  // Events an X event made beyond the first, handed out by NextEvent.
  std::deque<NativeEvent> pending;
  DoubleClickDetector doubleClicks;
  _XIM* inputMethod = nullptr;
  // The input extension's code for touch events; -1 without touch.
  int touchOpcode = -1;
  NativeWindowId captureWindow = 0;
  bool grabbed = false;
  std::map<std::int32_t, unsigned long> shapeCursors;
  std::set<unsigned long> imageCursors;
  std::set<NativeWindowId> leaveTracked;
  unsigned long clipboardWindow = 0;
  bool clipboardOwned = false;
  // Shared with the transfers in pieces, which go on after it is replaced.
  std::shared_ptr<const std::string> clipboardText;
  std::size_t clipboardLatin1Length = 0;
  std::vector<std::unique_ptr<Transfer>> transfers;
  // The drag over one of our windows: its source, and whether it offers a file list.
  struct Drag {
    unsigned long source = 0;
    NativeWindowId window = 0;
    bool offersFiles = false;
  } drag;
  void* windowVisual = nullptr;
  int windowDepth = 0;
  unsigned long windowColormap = 0;
};

}  // namespace platform
