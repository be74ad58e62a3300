#pragma once

#include <atomic>
#include <memory>

#include "foundation/text/YString.h"
#include "platform/opengl/GLBinding.h"
#include "platform/windows/NativeWindows.h"

class YBitmap;
class YDrawerOpenGL;
class YRegion;
class YWindowClient;
struct YWindowDrawer;

// The OpenGL side of the window system while the GPU switch ("Enable" of "GPU.xml") is on: the
// display's binding, chosen before the first window so windows are made with its visual, and one
// drawer per window. A failure shows its text, switches GPU drawing off and leaves the window to
// the software path; a back end without a display has no OpenGL and draws in software quietly.
class YOpenGLWindows {
 public:
  explicit YOpenGLWindows(platform::NativeWindowBackend& backend) : backend(backend) {}
  // Releases every OpenGL resource of the process when it made the binding.
  ~YOpenGLWindows();
  YOpenGLWindows(const YOpenGLWindows&) = delete;
  YOpenGLWindows& operator=(const YOpenGLWindows&) = delete;

  // Before a window is made: true when it is to be drawn with OpenGL.
  bool Prepare();
  // After it was made: the record gets its drawer, or none after a failure.
  void Attach(YWindowDrawer& record);
  // One frame. Drawn through the drawer (when switched on and the client can), the controls of the
  // paint area paint straight into the window's target, which keeps the picture between frames
  // (everything after a resize or when the target lost it). Otherwise the client paints into the
  // back buffer, and the window's context shows the paint area of it. False when the window has no
  // drawer.
  bool Paint(YWindowDrawer& record, YWindowClient& client, const YRegion& area);
  // On unless a test turns it off: windows' controls paint through their OpenGL drawer, which
  // draws in software over its copy of the target what GL cannot draw to the bit, so the picture
  // is the software drawer's; off, they paint in software into the back buffer. Process-wide.
  static std::atomic<bool>& DrawControlsThroughOpenGL();
  // The desktop reported the window's size (its host may size it later than the window asked).
  void NoteWindowSize(YWindowDrawer& record, std::int32_t width, std::int32_t height);
  // The last frame's pixels; false when the window has no drawer or they cannot be read.
  bool ReadPicture(YWindowDrawer& record, YBitmap& bitmap);

 private:
  void SwitchOff(const YString& reason);
  // The frame drawn by the controls through the drawer; false when the client paints only into a
  // back buffer (nothing was drawn then).
  bool PaintThroughDrawer(YDrawerOpenGL& drawer, YWindowClient& client, const YRegion& area, bool kept);

  platform::NativeWindowBackend& backend;
  std::unique_ptr<platform::GLBinding> binding;
  bool unavailable = false;
};
