#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  };
  Kind kind = kNone;
  NativeWindowId window = 0;
  NativeRect rect;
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
  virtual void MoveWindow(NativeWindowId window, const NativeRect& rect) = 0;
  virtual NativeRect GetWindowRect(NativeWindowId window) const = 0;
  virtual void SetTitle(NativeWindowId window, const std::string& utf8Title) = 0;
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

  // Takes the next event without waiting; false when there is none.
  virtual bool NextEvent(NativeEvent& event) = 0;
  // Waits until an event may be there or the time is up.
  virtual void WaitForEvents(std::int32_t timeoutMilliseconds) = 0;
  // Queues a kWakeUp event; safe from any thread.
  virtual void PostWakeUp() = 0;
};

// The back end of the X display named by $DISPLAY, on a connection of its own. Null with the reason
// in the error text when there is no display.
std::unique_ptr<NativeWindowBackend> CreateX11WindowBackend(std::string& error);

}  // namespace platform
