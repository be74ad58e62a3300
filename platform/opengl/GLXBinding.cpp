/*
 * Implements the GLBinding interface over GLX by resolving the OpenGL and GLX entries at run time
 * from a named library. OpenLibrary comes first, since it fills the entry pointers that the other
 * steps call. CheckDisplay and ChooseConfiguration follow, and surfaces and contexts are then made
 * from the one stored configuration. LoadExtensions needs a context current and completes the same
 * function table that GL() hands to the drawer. X reports errors asynchronously, so the steps that
 * send fallible requests hold an XErrorTrap and turn what it catches into a return value or an
 * error text.
 */
#include <GL/glew.h>
// After GLEW, which must come first.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/opengl/GLBinding.h"
#include "platform/opengl/XErrorTrap.h"
#include "platform/x11/X11WindowBackend.h"

namespace platform {

namespace {

// The table's values are the ABI's.
static_assert(gl::kQuads == GL_QUADS && gl::kPolygon == GL_POLYGON && gl::kTriangleFan == GL_TRIANGLE_FAN);
// The drawer passes the gl constants straight to the library's functions, so a value that differs
// from the GL headers stops the build here instead of selecting another mode at run time.
static_assert(gl::kOneMinusDstColor == GL_ONE_MINUS_DST_COLOR && gl::kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA);
static_assert(gl::kBGRA == GL_BGRA && gl::kClampToEdge == GL_CLAMP_TO_EDGE && gl::kColorArray == GL_COLOR_ARRAY);
static_assert(gl::kDrawFramebuffer == GL_DRAW_FRAMEBUFFER && gl::kFramebufferComplete == GL_FRAMEBUFFER_COMPLETE);
static_assert(gl::kReadFramebuffer == GL_READ_FRAMEBUFFER);
static_assert(gl::kUnpackAlignment == GL_UNPACK_ALIGNMENT && gl::kMaxTextureSize == GL_MAX_TEXTURE_SIZE);
static_assert(gl::kUnpackRowLength == GL_UNPACK_ROW_LENGTH && gl::kUnpackSkipRows == GL_UNPACK_SKIP_ROWS &&
              gl::kUnpackSkipPixels == GL_UNPACK_SKIP_PIXELS);
static_assert(gl::kLineSmoothHint == GL_LINE_SMOOTH_HINT && gl::kTextureEnvMode == GL_TEXTURE_ENV_MODE);

using QueryVersion = Bool (*)(Display*, int*, int*);
using ChooseFBConfig = GLXFBConfig* (*)(Display*, int, const int*, int*);
using GetVisualFromFBConfig = XVisualInfo* (*)(Display*, GLXFBConfig);
using CreateGLXWindow = GLXWindow (*)(Display*, GLXFBConfig, Window, const int*);
using DestroyGLXWindow = void (*)(Display*, GLXWindow);
using CreateNewContext = GLXContext (*)(Display*, GLXFBConfig, int, GLXContext, Bool);
using DestroyGLXContext = void (*)(Display*, GLXContext);
using MakeContextCurrent = Bool (*)(Display*, GLXDrawable, GLXDrawable, GLXContext);
using GetCurrentContext = GLXContext (*)();
using GetCurrentDrawable = GLXDrawable (*)();
using GetCurrentDisplay = Display* (*)();
using SwapGLXBuffers = void (*)(Display*, GLXDrawable);
using QueryExtensionsString = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
using ErrorStringFunction = const unsigned char* (*)(GLenum);

// Borrows the display from the back end, so the back end must outlive it. The function table is a
// member and SetGLFunctions stores its address, which ties the installed table to this object's
// lifetime.
class GLXBinding final : public GLBinding {
 public:
  // Loads nothing and sends nothing to the server. A null display is accepted here and reported
  // later by CheckDisplay.
  GLXBinding(X11WindowBackend& backend, const char* libraryName)
      : backend(backend), display(backend.GetDisplay()), libraryName(libraryName) {}

  ~GLXBinding() override {
    if (visualInfo != nullptr) XFree(visualInfo);
    if (configurations != nullptr) XFree(configurations);
    // The installed table may belong to another binding by now, so it is removed only when it is
    // this object's own. Otherwise GL() would keep pointing into a destroyed object, or a live
    // binding would lose its table.
    if (HasGLFunctions() && &GL() == &functions) SetGLFunctions(nullptr);
    // The libraries stay loaded: a driver may keep threads and handlers that outlive us.
  }

  bool OpenLibrary(std::string& error) override {
    // A repeated call loads nothing again but reinstalls the table, because another binding or a
    // test may have replaced it in between.
    if (library != nullptr) {
      SetGLFunctions(&functions);
      return true;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at a first draw call, and RTLD_LOCAL
    // keeps the library's names from satisfying other modules' lookups.
    library = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror may return null, and building a std::string from null is undefined, hence the
      // fallback text.
      const char* reason = dlerror();
      error = reason != nullptr ? reason : "The library is missing.";
      return false;
    }
    if (!LoadCore(error)) {
      // The handle doubles as the mark of a complete load. Clearing it makes the next call resolve
      // everything again instead of installing a partly filled table through the early return
      // above.
      library = nullptr;
      return false;
    }
    SetGLFunctions(&functions);
    return true;
  }

  // Calls queryVersion, so OpenLibrary must have succeeded before. The display is tested first
  // because the query needs one.
  bool CheckDisplay(std::string& error) override {
    int major = 0;
    int minor = 0;
    if (display == nullptr) {
      error = "There is no X display.";
      return false;
    }
    // Major and minor are compared together: 1.2 is refused, while 1.3, 1.4 and 2.0 pass. GLX 1.3
    // is the version that brought frame-buffer configurations and glXCreateWindow, on which the
    // rest of the class is built.
    if (!queryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
      error = "The X display has no GLX 1.3.";
      return false;
    }
    return true;
  }

  bool ChooseConfiguration(std::string& error) override {
    // The choice is final once made. Contexts and drawables must come from compatible
    // configurations, so a second call must not pick a different one.
    if (configuration != nullptr) return true;
    // Pairs of name and value, ended by None. The sizes are minimums, so a configuration with a
    // 24-bit depth buffer also matches the 16 asked for here.
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                              GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                              GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 16, None};
    XErrorTrap trap(display);
    int count = 0;
    configurations = chooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // A visual of the screen's own depth first: a window that falls back to software pixels
    // copies them in that depth.
    const int screenDepth = DefaultDepth(display, DefaultScreen(display));
    // The first pass accepts a visual of the screen's depth only, the second takes the first
    // configuration that has a visual at all. With a 24-bit screen and candidates of depth 32, 24
    // and 24, the first pass skips the 32 and stops at the first 24; with only a 32 on offer, the
    // second pass takes it.
    for (int pass = 0; pass < 2 && configuration == nullptr; ++pass) {
      for (int i = 0; configurations != nullptr && i < count; ++i) {
        XVisualInfo* candidate = getVisualFromFBConfig(display, configurations[i]);
        // A configuration without an X visual cannot back a window, so it is passed over in both
        // passes.
        if (candidate == nullptr) continue;
        if (pass == 1 || candidate->depth == screenDepth) {
          // The accepted visual is kept until the destructor, since window creation reads its
          // visual and depth. Rejected ones are freed at once, as each query allocates a new
          // record.
          visualInfo = candidate;
          configuration = configurations[i];
          break;
        }
        XFree(candidate);
      }
    }
    if (configuration == nullptr) {
      // An X error explains more than the general text, so it wins when there is one.
      error = trap.Failed() ? trap.GetText() : "No frame-buffer configuration has an RGBA, double-buffered visual.";
      return false;
    }
    // Has to happen before the back end creates a window that will be drawn with GL, because a
    // window's visual is fixed at its creation and glXCreateWindow refuses one that does not match
    // the configuration.
    backend.SetWindowVisual(visualInfo->visual, visualInfo->depth);
    return true;
  }

  // Needs ChooseConfiguration to have succeeded, for it reads visualInfo. The window and colormap
  // are remembered in members while the caller gets just the GLX drawable, so one hidden surface
  // at a time is tracked.
  GLSurface CreateHiddenSurface(std::string& error) override {
    XErrorTrap trap(display);
    XSetWindowAttributes values{};
    // A visual other than the parent's needs a colormap of its own. Without the colormap and an
    // explicit border pixel the window would inherit the root's, and X answers a differing depth
    // with BadMatch.
    values.colormap = XCreateColormap(display, RootWindow(display, DefaultScreen(display)), visualInfo->visual,
                                      AllocNone);
    values.border_pixel = 0;
    Window window = XCreateWindow(display, RootWindow(display, DefaultScreen(display)), 0, 0, 1, 1, 0,
                                  visualInfo->depth, InputOutput, visualInfo->visual, CWColormap | CWBorderPixel,
                                  &values);
    GLXWindow surface = 0;
    if (window != 0 && !trap.Failed()) surface = createWindow(display, configuration, window, nullptr);
    // Xlib hands out window ids before the server has seen the request, so a non-zero id proves
    // nothing by itself and the trap has to be asked too. On failure whatever was made is undone,
    // the GLX window before the X window it wraps.
    if (surface == 0 || trap.Failed()) {
      error = trap.Failed() ? trap.GetText() : "The hidden window could not be made.";
      if (surface != 0) destroyWindow(display, surface);
      if (window != 0) XDestroyWindow(display, window);
      XFreeColormap(display, values.colormap);
      return 0;
    }
    hiddenWindow = window;
    hiddenColormap = values.colormap;
    return surface;
  }

  // Takes things down in the reverse of their creation: the GLX window, its X window, then the
  // colormap that window used. The window and colormap go even when surface is 0, and clearing the
  // members keeps a second call from destroying them again.
  void DestroyHiddenSurface(GLSurface surface) override {
    XErrorTrap trap(display);
    if (surface != 0) destroyWindow(display, GLXWindow(surface));
    if (hiddenWindow != 0) XDestroyWindow(display, hiddenWindow);
    if (hiddenColormap != 0) XFreeColormap(display, hiddenColormap);
    hiddenWindow = 0;
    hiddenColormap = 0;
  }

  // The window must have been created with the visual given to the back end. It stays the
  // caller's: only the GLX drawable around it is made here and later destroyed.
  GLSurface CreateWindowSurface(NativeWindowId window, std::string& error) override {
    XErrorTrap trap(display);
    GLXWindow surface = createWindow(display, configuration, Window(window), nullptr);
    if (trap.Failed() || surface == 0) {
      error = trap.Failed() ? trap.GetText() : "The window cannot take the configuration.";
      return 0;
    }
    // Assignment replaces any record left under the same id, so a drawable that reuses an old
    // number starts with gone false.
    windows[surface] = WindowSurface{Window(window), false};
    return surface;
  }

  // The record goes first, so PresentRectangles ignores the surface from here on. The trap also
  // takes the error that arises when the host has already destroyed the window underneath.
  void DestroyWindowSurface(GLSurface surface) override {
    if (surface == 0) return;
    windows.erase(surface);
    XErrorTrap trap(display);
    destroyWindow(display, GLXWindow(surface));
  }

  // Every context comes from the same configuration, which keeps it usable with both hidden and
  // window surfaces and able to share textures. The final True asks for direct rendering; GLX may
  // still return an indirect context.
  GLContext CreateContext(GLContext share, std::string& error) override {
    XErrorTrap trap(display);
    GLXContext context = createNewContext(display, configuration, GLX_RGBA_TYPE, static_cast<GLXContext>(share), True);
    if (trap.Failed() || context == nullptr) {
      error = trap.Failed() ? trap.GetText() : "GLX gave no context.";
      if (context != nullptr) destroyContext(display, context);
      return nullptr;
    }
    return context;
  }

  void DestroyContext(GLContext context) override {
    if (context == nullptr) return;
    XErrorTrap trap(display);
    destroyContext(display, static_cast<GLXContext>(context));
  }

  // The surface serves for both drawing and reading. Success needs a true result and no trapped
  // error, since the server can refuse a request after the call has returned.
  bool MakeCurrent(GLSurface surface, GLContext context) override {
    // Letting go of the context cannot fail on the server's side: no wait for it.
    if (surface == 0 && context == nullptr) return makeContextCurrent(display, None, None, nullptr);
    // A window its host destroyed takes no frame. The call sends no request on a software driver,
    // and then nothing is waited for: a window's frames learn that its host destroyed it from the
    // failed copy at the end of one.
    auto found = windows.find(surface);
    // The hidden surface is never entered in the map, so it is not found here and goes on to the
    // normal call.
    if (found != windows.end() && found->second.gone) return false;
    XErrorTrap trap(display, XErrorTrap::Waits::kForSentRequests);
    bool made = makeContextCurrent(display, GLXDrawable(surface), GLXDrawable(surface), static_cast<GLXContext>(context));
    return made && !trap.Failed();
  }

  // With no context current the other fields stay null or 0, and RestoreCurrent reads that as a
  // request to release. The display is saved as well, because the context found may not belong to
  // this binding's connection.
  GLCurrentState GetCurrent() override {
    GLCurrentState state;
    state.context = getCurrentContext();
    if (state.context == nullptr) return state;
    state.display = getCurrentDisplay();
    state.drawSurface = getCurrentDrawable();
    state.readSurface = getCurrentReadDrawable();
    return state;
  }

  void RestoreCurrent(const GLCurrentState& state) override {
    // Releases our context rather than leaving it current, so a thread that had none before is
    // handed back with none.
    if (state.context == nullptr || state.display == nullptr) {
      MakeCurrent(0, nullptr);
      return;
    }
    // A host's context may live on a connection of its own.
    makeContextCurrent(static_cast<Display*>(state.display), GLXDrawable(state.drawSurface),
                       GLXDrawable(state.readSurface), static_cast<GLXContext>(state.context));
  }

  void SwapBuffers(GLSurface surface) override { swapBuffers(display, GLXDrawable(surface)); }

  // Asks once and remembers the answer, a no included. It is also what fills copySubBuffer, so
  // PresentRectangles copies nothing until this has been called and returned true.
  bool CanPresentRectangles() override {
    if (!copySubBufferChecked) {
      copySubBufferChecked = true;
      // The entry can be there (a dispatching library) while the display's GLX lacks it.
      auto query = reinterpret_cast<QueryExtensionsString>(dlsym(library, "glXQueryExtensionsString"));
      const char* list = query != nullptr ? query(display, DefaultScreen(display)) : nullptr;
      if (HasToken(list, "GLX_MESA_copy_sub_buffer"))
        copySubBuffer = reinterpret_cast<CopySubBuffer>(dlsym(library, "glXCopySubBufferMESA"));
    }
    return copySubBuffer != nullptr;
  }

  // Draws nothing for a surface without a window record, which includes the hidden one and those
  // already destroyed.
  void PresentRectangles(GLSurface surface, std::span<const GLBox> boxes) override {
    auto found = windows.find(surface);
    if (copySubBuffer == nullptr || boxes.empty() || found == windows.end()) return;
    // The copy fails on a rectangle reaching past the window, whose size may lag the picture's: then
    // the rectangles go again cut to the window's size, asked only then, which saves a wait for the
    // server a frame. A window its host destroyed reports its error here, not to the back end, and
    // is not made current again.
    {
      // This trap ends with the block, before the second one starts, so the error that triggered
      // the retry is not counted against it. Here the right and bottom limits are the box's own,
      // which leaves only negative origins to be cut.
      XErrorTrap trap(display);
      for (const GLBox& box : boxes) CopyBox(surface, box, box.x + box.width, box.y + box.height);
      if (!trap.Failed()) return;
    }
    XErrorTrap trap(display);
    Window root = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // A result of 0 means the server no longer knows the window. Setting gone makes later
    // MakeCurrent calls for this surface return false.
    if (XGetGeometry(display, found->second.window, &root, &left, &top, &width, &height, &border, &depth) == 0) {
      found->second.gone = true;
      return;
    }
    for (const GLBox& box : boxes) CopyBox(surface, box, width, height);
  }

  // GLEW looks its entries up through the current context, so one must be current on the first
  // call. A failure leaves extensionsLoaded false and the next call tries again.
  bool LoadExtensions(std::string& error) override {
    if (!extensionsLoaded) {
      GLenum result = glewInit();
      if (result != GLEW_OK) {
        error = reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
      }
      extensionsLoaded = true;
    }
    // Version or extension alone is not enough: each entry the drawer depends on must have
    // resolved too. Otherwise none is copied and the table's framebuffer entries stay null.
    // glBlitFramebuffer is left out of the test, so it can be null even when HasFramebufferObjects
    // says yes.
    framebufferObjects = (GLEW_ARB_framebuffer_object || GLEW_VERSION_3_0) && glGenFramebuffers != nullptr &&
                         glBindFramebuffer != nullptr && glFramebufferTexture2D != nullptr &&
                         glCheckFramebufferStatus != nullptr && glDeleteFramebuffers != nullptr &&
                         glDrawBuffers != nullptr;
    if (framebufferObjects) {
      functions.GenFramebuffers = glGenFramebuffers;
      functions.DeleteFramebuffers = glDeleteFramebuffers;
      functions.BindFramebuffer = glBindFramebuffer;
      functions.FramebufferTexture2D = glFramebufferTexture2D;
      functions.CheckFramebufferStatus = glCheckFramebufferStatus;
      functions.DrawBuffers = glDrawBuffers;
      functions.BlitFramebuffer = glBlitFramebuffer;
    }
    return true;
  }

  bool HasFramebufferObjects() override { return framebufferObjects; }

 private:
  // Copies the box cut to the window's left and top edges and to the given right and bottom ones.
  void CopyBox(GLSurface surface, const GLBox& box, long right, long bottom) {
    // For a box with x -5 and width 20 in a window 10 wide, x0 is 0 and x1 is min(15, 10) = 10, so
    // 10 columns are copied. The width must come from the cut edges, not from the box. A box
    // wholly outside gives x1 <= x0 or y1 <= y0 and is dropped.
    const long x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const long x1 = std::min<long>(long(box.x) + box.width, right);
    const long y1 = std::min<long>(long(box.y) + box.height, bottom);
    if (x1 > x0 && y1 > y0) copySubBuffer(display, GLXDrawable(surface), int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  }

  template <class Function>
  bool Resolve(Function& target, const char* name, std::string& error) {
    // dlsym returns an untyped address, and the cast takes its type from the target. Nothing
    // checks the name against that type, so the member's signature has to match the library's
    // function exactly.
    target = reinterpret_cast<Function>(dlsym(library, name));
    // Writes only into an empty text, so after several misses the message names the first missing
    // entry.
    if (target == nullptr && error.empty()) error = std::string("The library has no ") + name + ".";
    return target != nullptr;
  }

  // Uses &= rather than &&, so a miss does not stop the rest from being looked up. One missing
  // core or GLX entry fails the whole load. A new entry that the drawer calls unconditionally
  // belongs in this list, or it stays null in the table.
  bool LoadCore(std::string& error) {
    GLFunctions& f = functions;
    bool all = true;
    all &= Resolve(f.Begin, "glBegin", error);
    all &= Resolve(f.End, "glEnd", error);
    all &= Resolve(f.Vertex2i, "glVertex2i", error);
    all &= Resolve(f.Vertex2f, "glVertex2f", error);
    all &= Resolve(f.TexCoord2f, "glTexCoord2f", error);
    all &= Resolve(f.Color4ub, "glColor4ub", error);
    all &= Resolve(f.BlendFunc, "glBlendFunc", error);
    all &= Resolve(f.Scissor, "glScissor", error);
    all &= Resolve(f.Viewport, "glViewport", error);
    all &= Resolve(f.Enable, "glEnable", error);
    all &= Resolve(f.Disable, "glDisable", error);
    all &= Resolve(f.EnableClientState, "glEnableClientState", error);
    all &= Resolve(f.DisableClientState, "glDisableClientState", error);
    all &= Resolve(f.Hint, "glHint", error);
    all &= Resolve(f.TexEnvi, "glTexEnvi", error);
    all &= Resolve(f.MatrixMode, "glMatrixMode", error);
    all &= Resolve(f.LoadIdentity, "glLoadIdentity", error);
    all &= Resolve(f.Ortho, "glOrtho", error);
    all &= Resolve(f.Translatef, "glTranslatef", error);
    all &= Resolve(f.ClearColor, "glClearColor", error);
    all &= Resolve(f.Clear, "glClear", error);
    all &= Resolve(f.LineWidth, "glLineWidth", error);
    all &= Resolve(f.GenTextures, "glGenTextures", error);
    all &= Resolve(f.DeleteTextures, "glDeleteTextures", error);
    all &= Resolve(f.BindTexture, "glBindTexture", error);
    all &= Resolve(f.TexImage2D, "glTexImage2D", error);
    all &= Resolve(f.TexSubImage2D, "glTexSubImage2D", error);
    all &= Resolve(f.TexParameteri, "glTexParameteri", error);
    all &= Resolve(f.IsTexture, "glIsTexture", error);
    all &= Resolve(f.GetError, "glGetError", error);
    all &= Resolve(f.GetIntegerv, "glGetIntegerv", error);
    all &= Resolve(f.GetString, "glGetString", error);
    all &= Resolve(f.PixelStorei, "glPixelStorei", error);
    all &= Resolve(f.ReadPixels, "glReadPixels", error);
    all &= Resolve(f.ReadBuffer, "glReadBuffer", error);
    all &= Resolve(f.Flush, "glFlush", error);
    all &= Resolve(f.Finish, "glFinish", error);
    all &= Resolve(f.VertexPointer, "glVertexPointer", error);
    all &= Resolve(f.ColorPointer, "glColorPointer", error);
    all &= Resolve(f.DrawArrays, "glDrawArrays", error);
    all &= Resolve(queryVersion, "glXQueryVersion", error);
    all &= Resolve(chooseFBConfig, "glXChooseFBConfig", error);
    all &= Resolve(getVisualFromFBConfig, "glXGetVisualFromFBConfig", error);
    all &= Resolve(createWindow, "glXCreateWindow", error);
    all &= Resolve(destroyWindow, "glXDestroyWindow", error);
    all &= Resolve(createNewContext, "glXCreateNewContext", error);
    all &= Resolve(destroyContext, "glXDestroyContext", error);
    all &= Resolve(makeContextCurrent, "glXMakeContextCurrent", error);
    all &= Resolve(getCurrentContext, "glXGetCurrentContext", error);
    all &= Resolve(getCurrentDrawable, "glXGetCurrentDrawable", error);
    all &= Resolve(getCurrentReadDrawable, "glXGetCurrentReadDrawable", error);
    all &= Resolve(getCurrentDisplay, "glXGetCurrentDisplay", error);
    all &= Resolve(swapBuffers, "glXSwapBuffers", error);
    // GLU only gives error texts: without it the codes stay without words.
    if (void* glu = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL))
      f.ErrorString = reinterpret_cast<ErrorStringFunction>(dlsym(glu, "gluErrorString"));
    return all;
  }

  // An extension list is separated by spaces. Padding both list and token makes the match cover
  // whole names, also at either end: in "GLX_A_long GLX_B", the token "GLX_A" is not found but
  // "GLX_B" is. A null list counts as empty.
  static bool HasToken(const char* list, const std::string& token) {
    if (list == nullptr) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(" " + token + " ") != std::string::npos;
  }

  X11WindowBackend& backend;
  Display* display;
  std::string libraryName;
  // Non-null only after every core entry was resolved.
  void* library = nullptr;
  // The braces zero the table, which gives the framebuffer entries and ErrorString their null
  // until something fills them.
  GLFunctions functions{};
  // The array GLX allocated, released with XFree in the destructor; configuration is one of its
  // elements.
  GLXFBConfig* configurations = nullptr;
  GLXFBConfig configuration = nullptr;
  XVisualInfo* visualInfo = nullptr;
  Window hiddenWindow = 0;
  Colormap hiddenColormap = 0;
  bool extensionsLoaded = false;
  bool framebufferObjects = false;

  // Null until LoadCore fills them, so no method that reaches GLX may run before OpenLibrary has
  // succeeded.
  QueryVersion queryVersion = nullptr;
  ChooseFBConfig chooseFBConfig = nullptr;
  GetVisualFromFBConfig getVisualFromFBConfig = nullptr;
  CreateGLXWindow createWindow = nullptr;
  DestroyGLXWindow destroyWindow = nullptr;
  CreateNewContext createNewContext = nullptr;
  DestroyGLXContext destroyContext = nullptr;
  MakeContextCurrent makeContextCurrent = nullptr;
  GetCurrentContext getCurrentContext = nullptr;
  GetCurrentDrawable getCurrentDrawable = nullptr;
  GetCurrentDrawable getCurrentReadDrawable = nullptr;
  GetCurrentDisplay getCurrentDisplay = nullptr;
  SwapGLXBuffers swapBuffers = nullptr;
  CopySubBuffer copySubBuffer = nullptr;
  // The X window is kept beside its GLX drawable because XGetGeometry is asked about the window
  // itself, whose id differs from the drawable's.
  struct WindowSurface {
    Window window = 0;
    // Its copy failed and the window was not there: the host destroyed it.
    bool gone = false;
  };
  // Keyed by GLX drawable, with an entry from CreateWindowSurface until DestroyWindowSurface.
  std::map<GLSurface, WindowSurface> windows;
  bool copySubBufferChecked = false;
};

}  // namespace

// Always returns an object; a library or display that cannot be used shows up as false from
// OpenLibrary or CheckDisplay.
std::unique_ptr<GLBinding> CreateGLXBinding(X11WindowBackend& backend, const char* libraryName) {
  return std::make_unique<GLXBinding>(backend, libraryName);
}

// The cast picks out X11 back ends at run time. One that is not connected gets null as well, so
// callers must test the result before using it.
std::unique_ptr<GLBinding> CreateGLBindingFor(NativeWindowBackend& backend) {
  auto* display = dynamic_cast<X11WindowBackend*>(&backend);
  if (display == nullptr || !display->IsConnected()) return nullptr;
  return CreateGLXBinding(*display);
}

}  // namespace platform
