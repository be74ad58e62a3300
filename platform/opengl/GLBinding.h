#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/opengl/GLFunctions.h"
#include "platform/windows/NativeWindows.h"

namespace platform {

// A drawable a context can be made current on: a GLX window, here.
using GLSurface = std::uint64_t;
using GLContext = void*;

// A rectangle of a drawable in GL's pixels: origin bottom-left.
struct GLBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What was current on the thread before we made a context current, to be put back afterwards.
struct GLCurrentState {
  void* display = nullptr;
  std::uint64_t drawSurface = 0;
  std::uint64_t readSurface = 0;
  GLContext context = nullptr;
};

// The window-system side of OpenGL, one per display: the library, the frame-buffer configuration
// chosen once, contexts that share their textures, drawables and buffer swaps. Each step that can
// fail returns false or 0 and says why in the error text. Belongs to the GUI thread.
class GLBinding {
 public:
  virtual ~GLBinding() = default;

  // Loads the GL library and installs its core entries as the table in use.
  virtual bool OpenLibrary(std::string& error) = 0;
  // The display speaks GLX 1.3 or later.
  virtual bool CheckDisplay(std::string& error) = 0;
  // Chooses the RGBA, double-buffered, 8/8/8 colour, 16 depth configuration once.
  virtual bool ChooseConfiguration(std::string& error) = 0;
  // An unmapped 1 x 1 window of the configuration's visual, for the context that every other one
  // shares with.
  virtual GLSurface CreateHiddenSurface(std::string& error) = 0;
  virtual void DestroyHiddenSurface(GLSurface surface) = 0;
  // A window made with the configuration's visual becomes a drawable.
  virtual GLSurface CreateWindowSurface(NativeWindowId window, std::string& error) = 0;
  virtual void DestroyWindowSurface(GLSurface surface) = 0;
  // A context of the configuration that shares textures with share (null: with none).
  virtual GLContext CreateContext(GLContext share, std::string& error) = 0;
  virtual void DestroyContext(GLContext context) = 0;

  // (0, null) makes no context current.
  virtual bool MakeCurrent(GLSurface surface, GLContext context) = 0;
  virtual GLCurrentState GetCurrent() = 0;
  // Puts back what GetCurrent saw; none current stays none current.
  virtual void RestoreCurrent(const GLCurrentState& state) = 0;
  virtual void SwapBuffers(GLSurface surface) = 0;
  // Whether the back buffer's rectangles can be shown on their own (the back buffer keeps its
  // picture then); a binding without says no.
  virtual bool CanPresentRectangles() { return false; }
  // Copies rectangles of the back buffer to the window, in GL's pixels (origin bottom-left); the
  // parts outside the window are left out.
  virtual void PresentRectangles(GLSurface, std::span<const GLBox>) {}

  // Loads the framebuffer-object entries with a context current; false when the loader fails.
  virtual bool LoadExtensions(std::string& error) = 0;
  // Framebuffer objects with a separate draw target are there.
  virtual bool HasFramebufferObjects() = 0;
};

class X11WindowBackend;

// The GLX binding over the display of an X11 back end. The back end makes its windows with the
// chosen visual from the moment the configuration is chosen. libraryName is the seam that lets a
// test name a library that is not there.
std::unique_ptr<GLBinding> CreateGLXBinding(X11WindowBackend& backend, const char* libraryName = "libGL.so.1");

// The binding of a back end that has a display (X11); null for one without (records).
std::unique_ptr<GLBinding> CreateGLBindingFor(NativeWindowBackend& backend);

}  // namespace platform
