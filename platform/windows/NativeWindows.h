#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The desktop's own window identifier: an X window id, or a record number without a display.
using NativeWindowId = std::uint64_t;

// Right and bottom exclusive.
struct NativeRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const NativeRect&) const = default;
};

struct NativeWindowAttributes {
  NativeRect rect;
  // Embedded in a host's window (created at (0, 0)) instead of a managed top-level one.
  bool child = false;
  bool frameless = true;
  bool topmost = true;
  // Kept out of the taskbar.
  bool toolWindow = false;
};

struct NativeEvent {
  enum Kind : std::int32_t {
    kNone = 0,
    // The area of the rectangle needs painting.
    kExpose,
    // The window was moved or resized to the rectangle.
    kConfigure,
    // The user asked to close the window.
    kClose,
    // The host window this one was embedded in is gone; the window is a top-level one again.
    kParentGone,
    // Posted by PostWakeUp, from any thread.
    kWakeUp,
    // Mouse input at (x, y) in window coordinates; button 0 left, 1 right, 2 middle. A double
    // click stands in for the second press of a pair close in time and place.
    kButtonDown,
    kButtonUp,
    kDoubleClick,
    kMotion,
    // wheelDelta: +120 per notch away from the user.
    kWheel,
    // keyCode: the virtual-key code; nativeKey and nativeState: the desktop's own key data.
    kKeyDown,
    kKeyUp,
    // One UTF-16 unit of the text a key gave.
    kCharacter,
    kFocusIn,
    // otherWindow: the window that takes the focus, when the desktop says.
    kFocusOut,
    // The pointer left a window whose leave tracking was on.
    kMouseLeave,
    // The desktop took the pointer grab away, or we let it go.
    kCaptureLost,
    // paths: the local files dropped on the window, in order.
    kDrop,
    // A finger (pointerId) at (x, y) in screen coordinates; pointerFlags as kPointer*.
    kTouchDown,
    kTouchUpdate,
    kTouchUp,
  };
  Kind kind = kNone;
  NativeWindowId window = 0;
  NativeRect rect;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t button = 0;
  // 0x01 left, 0x02 middle, 0x04 right button, 0x10 Control, 0x20 Alt, 0x40 Shift.
  std::uint8_t modifiers = 0;
  std::int32_t keyCode = 0;
  std::uint16_t character = 0;
  std::int32_t wheelDelta = 0;
  NativeWindowId otherWindow = 0;
  std::int64_t pointerId = 0;
  std::uint32_t pointerFlags = 0;
  std::uint32_t nativeKey = 0;
  std::uint32_t nativeState = 0;
  // Input: when the desktop took it, in its wrapping milliseconds; 0 when it doesn't say.
  std::uint32_t time = 0;
  std::vector<std::string> paths{};
};

// Flags of a touch record.
constexpr std::uint32_t kPointerInContact = 0x40000;
constexpr std::uint32_t kPointerFirstButton = 0x100000;
constexpr std::uint32_t kPointerSecondButton = 0x200000;
constexpr std::uint32_t kPointerThirdButton = 0x400000;

// The pointer shapes of the desktop the framework's cursor kinds are shown with.
enum class NativeCursorShape : std::int32_t {
  kArrow,
  kWait,
  kCross,
  kIBeam,
  kHand,
  kNo,
  kSizeAll,
  kSizeNWSE,
  kSizeNS,
  kSizeWE,
  kPin,
  kPencil,
  // No pointer at all.
  kHidden,
};

// A cursor made from an image; 0 is none.
using NativeCursorId = std::uint64_t;

struct NativePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const NativePoint&) const = default;
};

// A top-level window of the desktop that keys may be forwarded to.
struct NativeTopLevelWindow {
  NativeWindowId id = 0;
  bool ownProcess = true;
  bool visible = true;
  // Its parent is the desktop itself.
  bool parentIsDesktop = true;
  bool rectReadable = true;
  NativeRect rect;
};

// The two text forms of the clipboard: UTF-8, and 8-bit text one character per byte.
enum class ClipboardForm : std::int32_t { kUTF8, kLatin1 };

// A clipboard text longer than this is not read.
constexpr std::size_t kClipboardReadLimit = std::size_t{16} << 20;

// How a clipboard call ended; each failure has its own message.
enum class ClipboardStatus : std::int32_t {
  kOk,
  // No memory for the data.
  kMemory,
  // The clipboard could not be taken for writing.
  kOpenFailed,
  // The clipboard would not take or give the data.
  kAccessFailed,
  // Nothing of the form there (or no answer in time).
  kNoData,
};

// The native calls the window system makes, over an X display or over records. Every call but
// PostWakeUp belongs to the thread that made the back end.
class NativeWindowBackend {
 public:
  virtual ~NativeWindowBackend() = default;

  // 0 when the window could not be made; it starts hidden.
  virtual NativeWindowId CreateWindow(const NativeWindowAttributes& attributes) = 0;
  virtual void DestroyWindow(NativeWindowId window) = 0;
  virtual void ShowWindow(NativeWindowId window, bool visible) = 0;
  virtual bool IsWindowVisible(NativeWindowId window) const = 0;
  // The window is shown but a window it sits in is not, so the desktop shows nothing of it: a host
  // that hides its own window hides an embedded one this way, without telling it.
  virtual bool IsWindowUnviewable(NativeWindowId) { return false; }
  virtual void MoveWindow(NativeWindowId window, const NativeRect& rect) = 0;
  virtual NativeRect GetWindowRect(NativeWindowId window) const = 0;
  virtual void SetTitle(NativeWindowId window, const std::string& utf8Title) = 0;
  // Whether the desktop offers the window files dragged from other programs (off at creation).
  virtual void SetAcceptsDrops(NativeWindowId window, bool accepts) = 0;
  // Embeds the window into a foreign one (0: back to a top-level window). False when the parent
  // does not exist.
  virtual bool SetParent(NativeWindowId window, NativeWindowId parent) = 0;

  // Copies the rectangle of a block of 32-bit pixels (bytes blue, green, red, alpha; rows of
  // stride pixels) to the same place of the window.
  virtual void Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels,
                       std::int32_t width, std::int32_t height, std::int32_t stride) = 0;
  // Reads what the window shows into width x height pixels; false when it cannot.
  virtual bool ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                                std::int32_t height) = 0;

  virtual NativeRect GetWorkArea() const = 0;
  virtual double GetSystemDpi() const = 0;
  // The desktop's kind, as a window-system description names it.
  virtual const char* GetSystemName() const { return "X11"; }
  // The work area and the DPI of the monitor nearest to the point (screen coordinates); the
  // desktop's own values where monitors are not known apart.
  virtual NativeRect GetWorkAreaAt(const NativePoint&) const { return GetWorkArea(); }
  virtual double GetDpiAt(const NativePoint&) const { return GetSystemDpi(); }

  // Minimising leaves the window shown but iconic; restoring shows it as it was.
  virtual void MinimizeWindow(NativeWindowId window) = 0;
  virtual void RestoreMinimizedWindow(NativeWindowId window) = 0;
  virtual bool IsWindowMinimized(NativeWindowId window) const = 0;
  // The window the desktop keeps active (ours or another program's); 0 when none is known.
  virtual NativeWindowId GetForegroundWindow() const = 0;

  // Takes the next event without waiting; false when there is none.
  virtual bool NextEvent(NativeEvent& event) = 0;
  // Waits until an event may be there or the time is up.
  virtual void WaitForEvents(std::int32_t timeoutMilliseconds) = 0;
  // Queues a kWakeUp event; safe from any thread.
  virtual void PostWakeUp() = 0;
  // The descriptors that turn readable when events wait (the display connection, the wake-up
  // handle), for a host's loop that watches them in place of WaitForEvents; none without a display.
  virtual std::vector<int> GetEventDescriptors() const { return {}; }
  // The calling thread takes the back end over from the one that had it; only while that one
  // makes no call (it waits for this thread, or has ended).
  virtual void AdoptCallingThread() {}

  // Brings the window (ours, or the host's window ours is in) to the front, and gives the focus
  // to ours when focus is not 0.
  virtual void ActivateWindow(NativeWindowId foreground, NativeWindowId focus) = 0;

  // Input devices. Positions are in screen coordinates unless a window is named.
  // The pointer stays with the window, wherever it goes, until released (or taken away:
  // kCaptureLost); 0 releases it.
  virtual void SetCapture(NativeWindowId window) = 0;
  virtual void SetCursor(NativeWindowId window, NativeCursorShape shape) = 0;
  // From width x height pixels, alpha 0 transparent and 255 opaque (no other value); 0 when the
  // desktop refuses.
  virtual NativeCursorId CreateImageCursor(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                           std::int32_t hotSpotX, std::int32_t hotSpotY) = 0;
  virtual void SetImageCursor(NativeWindowId window, NativeCursorId cursor) = 0;
  virtual void DestroyCursor(NativeCursorId cursor) = 0;
  virtual NativePoint GetPointerPosition() = 0;
  virtual NativePoint ScreenToWindow(NativeWindowId window, const NativePoint& point) = 0;
  virtual NativePoint WindowToScreen(NativeWindowId window, const NativePoint& point) = 0;
  // Moves the pointer and drops the motion that caused from the queue.
  virtual void WarpPointer(const NativePoint& screenPoint) = 0;
  // The next time the pointer leaves the window, one kMouseLeave.
  virtual void TrackMouseLeave(NativeWindowId window) = 0;
  // The modifier byte of kButtonDown's now.
  virtual std::uint8_t GetModifiers() = 0;

  // The top-level windows unhandled keys may go to, and the sending of a key to one.
  virtual std::vector<NativeTopLevelWindow> ListTopLevelWindows() = 0;
  virtual void ForwardKey(NativeWindowId target, const NativeEvent& key) = 0;

  // The clipboard holds one text in both forms; writing replaces it.
  virtual ClipboardStatus SetClipboardText(const std::string& utf8) = 0;
  virtual ClipboardStatus GetClipboardText(ClipboardForm form, std::string& bytes) = 0;
};

// The back end of the X display named by $DISPLAY, on a connection of its own. Null with the reason
// in the error text when there is no display.
std::unique_ptr<NativeWindowBackend> CreateX11WindowBackend(std::string& error);

}  // namespace platform
