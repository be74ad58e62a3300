/*
 * Implements a window back end on its own Xlib connection: it creates, places, embeds and paints
 * windows, and turns X events into NativeEvent values. Window calls look up a WindowState in the
 * windows map, send requests and keep the state in step; an entry stays until DestroyWindow even
 * when the server has already destroyed the window. NextEvent is the inbound path: wake-ups first,
 * then X events translated into the pending queue and handed out one by one. X errors arrive
 * asynchronously, so calls that need a verdict compare GetErrorCount before and after a round
 * trip. Calls that talk to the server are refused off the owner thread, while PostWakeUp goes
 * through an eventfd instead.
 */
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/X11WindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The error handler is one per process: it counts the errors of our connections and hands any
// other connection's (a host's) to the handler that was there before.
std::mutex handlerLock;
// Holds an entry for each connection between Register and Unregister; a display missing here is
// treated as somebody else's. Guarded by handlerLock.
std::map<Display*, std::int32_t> errorCounts;
XErrorHandler previousHandler = nullptr;
bool handlerInstalled = false;

// Xlib calls this while it reads from the connection, so an error surfaces during a later call,
// often an XSync, and not at the request that caused it.
int RecordError(Display* display, XErrorEvent* error) {
  {
    // The inner scope releases the lock before the previous handler runs, so foreign code is not
    // called with it held.
    std::lock_guard<std::mutex> hold(handlerLock);
    auto found = errorCounts.find(display);
    if (found != errorCounts.end()) {
      ++found->second;
      return 0;
    }
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// Has to run before requests whose errors should be counted; until then they go to whichever
// handler is installed.
void Register(Display* display) {
  std::lock_guard<std::mutex> hold(handlerLock);
  errorCounts[display] = 0;
  // Installing twice would store RecordError as its own predecessor, and an error of a foreign
  // connection would then recurse without end. The flag is never reset, so the handler stays in
  // place after the last back end is gone.
  if (!handlerInstalled) {
    previousHandler = XSetErrorHandler(RecordError);
    handlerInstalled = true;
  }
}

// Errors arriving after this are passed to the previous handler, so the connection must be synced
// first.
void Unregister(Display* display) {
  std::lock_guard<std::mutex> hold(handlerLock);
  errorCounts.erase(display);
}

// XEMBED_MAPPED of the _XEMBED_INFO flags; the protocol version is 0.
constexpr long kEmbedMapped = 1;

}  // namespace

// The constructing thread becomes the owner. When the display cannot be opened, the object stays
// inert: display is null, OnOwnThread answers false and the destructor returns at once.
X11WindowBackend::X11WindowBackend(std::string& error) : owner(std::this_thread::get_id()) {
  const char* name = std::getenv("DISPLAY");
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = std::string("Could not connect to the X display \"") + (name != nullptr ? name : "") + "\".";
    return;
  }
  Register(display);
  // Non-blocking, because NextEvent reads it on every call and must not stall when nothing was
  // posted. A failure leaves a negative handle, which the users of the handle check for.
  wakeUpHandle = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  int major = 0;
  int minor = 0;
  Bool pixmaps = False;
  // A remote display has the extension but not our memory.
  sharedMemoryAvailable = XShmQueryVersion(display, &major, &minor, &pixmaps) == True &&
                          (name == nullptr || name[0] == ':');
  // The available flag keeps what the server offers, while this one is the current choice: Present
  // clears it after a failure and SetSharedMemoryEnabled can set it again.
  sharedMemory = sharedMemoryAvailable;
  // Characters through the built-in input method of the locale, when there is one.
  XSetLocaleModifiers("");
  // May be null; CreateWindow then makes its windows without an input context.
  inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  // Fingers come as touch events where the server has version 2.2 of the input extension.
  int firstEvent = 0, firstError = 0;
  if (XQueryExtension(display, "XInputExtension", &touchOpcode, &firstEvent, &firstError) == True) {
    int touchMajor = 2, touchMinor = 2;
    // The version is folded into one number for the comparison: 2.2 gives 2 * 100 + 2 = 202 and
    // passes, 2.1 gives 201 and turns touch off.
    if (XIQueryVersion(display, &touchMajor, &touchMinor) != Success || touchMajor * 100 + touchMinor < 202)
      touchOpcode = -1;
  } else {
    touchOpcode = -1;
  }
}

// Server resources are released first, then the connection is synced, unregistered and closed, in
// that order.
X11WindowBackend::~X11WindowBackend() {
  if (display == nullptr) return;
  // Ended on another thread (a host letting the last instance go there), the windows are left to the
  // server, which ends them with the connection; the loop must not wait for a refused call.
  while (!windows.empty()) {
    DestroyWindow(windows.begin()->first);
    if (!windows.empty() && !OnOwnThread()) windows.clear();
  }
  if (grabbed) XUngrabPointer(display, CurrentTime);
  for (auto& [shape, cursor] : shapeCursors) XFreeCursor(display, cursor);
  for (unsigned long cursor : imageCursors) XFreeCursor(display, cursor);
  if (clipboardWindow != 0) XDestroyWindow(display, clipboardWindow);
  if (inputMethod != nullptr) XCloseIM(inputMethod);
  if (windowColormap != 0) XFreeColormap(display, windowColormap);
  // Brings in the errors of the requests above while the connection is still registered, so they
  // are counted and not handed to a host's handler.
  XSync(display, False);
  Unregister(display);
  XCloseDisplay(display);
  if (wakeUpHandle >= 0) close(wakeUpHandle);
}

// Gate for the calls that use the connection. A call from another thread is counted; a call on the
// right thread without a display is refused but not counted.
bool X11WindowBackend::OnOwnThread() const {
  const bool own = std::this_thread::get_id() == owner.load();
  if (own && display != nullptr) return true;
  if (!own) ++foreignThreadCalls;
  return false;
}

// The pointer belongs to the map and dangles once DestroyWindow erases the entry. Null stands for
// windows that are not ours, such as a host's.
X11WindowBackend::WindowState* X11WindowBackend::FindWindow(NativeWindowId window) {
  auto found = windows.find(window);
  return found != windows.end() ? found->second.get() : nullptr;
}

// False asks the server to create the atom when the name is new, so a property can be written
// under a name no client has used yet.
unsigned long X11WindowBackend::Intern(const char* name) const { return XInternAtom(display, name, False); }

// Only errors already read from the connection are included. To judge a request, take the count,
// send it, call XSync and compare.
std::int32_t X11WindowBackend::GetErrorCount() const {
  std::lock_guard<std::mutex> hold(handlerLock);
  auto found = errorCounts.find(display);
  return found != errorCounts.end() ? found->second : 0;
}

// Drops the shared images of all windows, so the next Present of each decides its path afresh.
// Enabling has no effect where the constructor found shared memory unavailable.
void X11WindowBackend::SetSharedMemoryEnabled(bool enabled) {
  if (!OnOwnThread()) return;
  for (auto& [id, state] : windows) ReleaseSharedImage(*state);
  sharedMemory = enabled && sharedMemoryAvailable;
}

// Returns 0 on refusal. The window starts unmapped at the top level, even for a child: SetParent
// moves it into its host and ShowWindow maps it.
NativeWindowId X11WindowBackend::CreateWindow(const NativeWindowAttributes& attributes) {
  if (!OnOwnThread() || attributes.rect.width < 0 || attributes.rect.height < 0) return 0;
  NativeRect rect = attributes.rect;
  if (attributes.child) rect.x = rect.y = 0;
  int screen = DefaultScreen(display);
  XSetWindowAttributes values{};
  // With no background the server does not clear exposed areas before the paint arrives, which
  // would show as flicker.
  values.background_pixmap = None;
  values.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                      KeyPressMask | KeyReleaseMask | FocusChangeMask | LeaveWindowMask;
  unsigned long valueMask = CWBackPixmap | CWEventMask;
  int depth = CopyFromParent;
  Visual* visual = CopyFromParent;
  if (windowVisual != nullptr) {
    visual = static_cast<Visual*>(windowVisual);
    depth = windowDepth;
    // A window whose visual differs from its parent's needs its own colormap and border pixel;
    // inheriting them from the root would fail with BadMatch.
    values.colormap = windowColormap;
    values.border_pixel = 0;
    valueMask |= CWColormap | CWBorderPixel;
  }
  ::Window window = XCreateWindow(display, RootWindow(display, screen), rect.x, rect.y,
                                  unsigned(std::max(rect.width, 1)), unsigned(std::max(rect.height, 1)), 0, depth,
                                  InputOutput, visual, valueMask, &values);
  if (window == 0) return 0;
  ::Atom deleteWindow = Intern("WM_DELETE_WINDOW");
  // Asks the window manager for a message in place of cutting the connection when the user closes
  // the window. NextEvent turns that message into kClose, and the window stays until
  // DestroyWindow.
  XSetWMProtocols(display, window, &deleteWindow, 1);
  if (attributes.frameless && !attributes.child) {
    // flags: decorations given; decorations: none.
    long motifHints[5] = {2, 0, 0, 0, 0};
    ::Atom motif = Intern("_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motifHints), 5);
  }
  // Window managers read these initial states when the window is mapped, so they are written here,
  // before any ShowWindow.
  std::vector<::Atom> states;
  if (attributes.topmost) states.push_back(Intern("_NET_WM_STATE_ABOVE"));
  if (attributes.toolWindow) {
    states.push_back(Intern("_NET_WM_STATE_SKIP_TASKBAR"));
    ::Atom utility = Intern("_NET_WM_WINDOW_TYPE_UTILITY");
    XChangeProperty(display, window, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&utility), 1);
  }
  if (!states.empty())
    XChangeProperty(display, window, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), int(states.size()));
  if (touchOpcode >= 0) {
    // One bit per event type, starting from all clear, so only the three touch phases are
    // selected.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_TouchBegin);
    XISetMask(bits, XI_TouchUpdate);
    XISetMask(bits, XI_TouchEnd);
    XIEventMask touchMask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(display, window, &touchMask, 1);
  }
  auto state = std::make_unique<WindowState>();
  // Keeps the requested size, zero included, although the window itself is created at least 1 by 1
  // because X refuses empty windows.
  state->rect = rect;
  if (inputMethod != nullptr)
    state->inputContext = XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                                    window, XNFocusWindow, window, nullptr);
  windows[window] = std::move(state);
  return window;
}

// Affects only windows created later. A null visual returns to the inherited one, with no colormap
// of our own.
void X11WindowBackend::SetWindowVisual(void* visual, int depth) {
  if (!OnOwnThread()) return;
  if (windowColormap != 0) XFreeColormap(display, windowColormap);
  windowColormap = 0;
  windowVisual = visual;
  windowDepth = depth;
  if (visual != nullptr)
    windowColormap = XCreateColormap(display, RootWindow(display, DefaultScreen(display)), static_cast<Visual*>(visual),
                                     AllocNone);
}

// Does nothing without a shared image, so callers need not check. The window stays usable: Present
// builds a new image when shared memory is on.
void X11WindowBackend::ReleaseSharedImage(WindowState& state) {
  if (state.sharedImage == nullptr) return;
  XShmDetach(display, &state.segment);
  // The server must have finished with the segment and detached before the memory is unmapped on
  // our side.
  XSync(display, False);
  XDestroyImage(state.sharedImage);
  // XDestroyImage frees only the image structure of a shared image; the mapping has to be given
  // back separately.
  shmdt(state.segment.shmaddr);
  state.sharedImage = nullptr;
}

// Clears what refers to the window (capture, drag, leave tracking) before its entry goes. Unknown
// ids are ignored, so a second call is harmless.
void X11WindowBackend::DestroyWindow(NativeWindowId window) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr) return;
  ReleaseSharedImage(*state);
  if (state->inputContext != nullptr) XDestroyIC(state->inputContext);
  if (captureWindow == window) SetCapture(0);
  if (drag.window == window) drag = {};
  leaveTracked.erase(window);
  // A window the server already destroyed has no valid id any more, and destroying it again would
  // only raise an error.
  if (!state->gone) XDestroyWindow(display, window);
  XSync(display, False);
  // Comes last because state points into this entry. The DestroyNotify of our own request then
  // finds no state and is dropped by NextEvent, so no kParentGone is reported for it.
  windows.erase(window);
}

void X11WindowBackend::WriteEmbedInfo(NativeWindowId window, bool mapped) {
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits; an array
  // of 32-bit integers would be misread there.
  long info[2] = {0, mapped ? kEmbedMapped : 0};
  ::Atom embedInfo = Intern("_XEMBED_INFO");
  XChangeProperty(display, window, embedInfo, embedInfo, 32, PropModeReplace, reinterpret_cast<unsigned char*>(info),
                  2);
}

// The outputs are written only on success. A property of another type, format or length counts as
// absent.
bool X11WindowBackend::ReadEmbedInfo(NativeWindowId window, std::uint32_t& version, std::uint32_t& flags) {
  if (!OnOwnThread()) return false;
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Atom embedInfo = Intern("_XEMBED_INFO");
  bool found = XGetWindowProperty(display, window, embedInfo, 0, 2, False, embedInfo, &type, &format, &count, &after,
                                  &data) == Success &&
               data != nullptr && format == 32 && count == 2;
  if (found) {
    const long* values = reinterpret_cast<const long*>(data);
    version = std::uint32_t(values[0]);
    flags = std::uint32_t(values[1]);
  }
  // Xlib may allocate the buffer even when the checks above reject the property, so it is freed on
  // both outcomes.
  if (data != nullptr) XFree(data);
  return found;
}

// For an embedded window the mapped flag is published as well as the map request, since an XEMBED
// host follows that property.
void X11WindowBackend::ShowWindow(NativeWindowId window, bool visible) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone) return;
  state->visible = visible;
  if (visible) state->minimized = false;
  if (state->embedded) WriteEmbedInfo(window, visible);
  if (visible)
    XMapWindow(display, window);
  else
    XUnmapWindow(display, window);
  XFlush(display);
}

// Answers from our own record of what was requested, without asking the server. A minimized window
// still counts as visible.
bool X11WindowBackend::IsWindowVisible(NativeWindowId window) const {
  auto found = windows.find(window);
  return found != windows.end() && found->second->visible && !found->second->gone;
}

bool X11WindowBackend::IsWindowUnviewable(NativeWindowId window) {
  if (!IsWindowVisible(window) || !OnOwnThread()) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  // Unviewable means the window is mapped but some ancestor is not, as with an editor inside a
  // hidden host window.
  return attributes.map_state == IsUnviewable;
}

void X11WindowBackend::MoveWindow(NativeWindowId window, const NativeRect& rect) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone || rect.width < 0 || rect.height < 0) return;
  // The shared image has fixed dimensions, so a new size makes it useless; a pure move keeps it.
  if (rect.width != state->rect.width || rect.height != state->rect.height) ReleaseSharedImage(*state);
  state->rect = rect;
  // The serial the move request below is about to get, so no other request may come between the
  // two lines. NextEvent uses it to recognise position reports older than this move.
  state->lastPlacement = NextRequest(display);
  XMoveResizeWindow(display, window, rect.x, rect.y, unsigned(std::max(rect.width, 1)),
                    unsigned(std::max(rect.height, 1)));
  XFlush(display);
}

void X11WindowBackend::MinimizeWindow(NativeWindowId window) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  // An embedded editor is the host's to iconify.
  if (state == nullptr || state->gone || state->embedded) return;
  // Recorded on request, not on confirmation. ShowWindow(true) and RestoreMinimizedWindow clear it
  // again.
  state->minimized = true;
  XIconifyWindow(display, window, DefaultScreen(display));
  XFlush(display);
}

void X11WindowBackend::RestoreMinimizedWindow(NativeWindowId window) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone || !state->minimized) return;
  state->minimized = false;
  state->visible = true;
  XMapRaised(display, window);
  XFlush(display);
}

bool X11WindowBackend::IsWindowMinimized(NativeWindowId window) const {
  auto found = windows.find(window);
  return found != windows.end() && found->second->minimized && !found->second->gone;
}

// May return a window of another client; 0 means none is known.
NativeWindowId X11WindowBackend::GetForegroundWindow() const {
  if (display == nullptr || !OnOwnThread()) return 0;
  ::Window active = 0;
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), Intern("_NET_ACTIVE_WINDOW"), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    active = ::Window(*reinterpret_cast<const long*>(data));
  if (data != nullptr) XFree(data);
  // Without a window manager that says, the window with the keyboard focus is the active one.
  if (active == 0) {
    int revert = 0;
    XGetInputFocus(display, &active, &revert);
    // PointerRoot is a focus mode and not a window: the keyboard follows the pointer.
    if (active == PointerRoot) active = 0;
  }
  return NativeWindowId(active);
}

// The position follows accepted ConfigureNotify reports, but the size is the one last requested.
// An unknown window gives an empty rectangle.
NativeRect X11WindowBackend::GetWindowRect(NativeWindowId window) const {
  auto found = windows.find(window);
  return found != windows.end() ? found->second->rect : NativeRect{};
}

void X11WindowBackend::SetTitle(NativeWindowId window, const std::string& utf8Title) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone) return;
  // Sets the older WM_NAME for window managers that do not read the UTF-8 property written next.
  XStoreName(display, window, utf8Title.c_str());
  XChangeProperty(display, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8Title.data()), int(utf8Title.size()));
  XFlush(display);
}

// Only a window that says so takes part in the drag-and-drop protocol (version 5); the property
// changes only when the answer does, as it is asked after every paint.
void X11WindowBackend::SetAcceptsDrops(NativeWindowId window, bool accepts) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone || state->acceptsDrops == accepts) return;
  state->acceptsDrops = accepts;
  if (accepts) {
    ::Atom dropVersion = 5;
    XChangeProperty(display, window, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dropVersion), 1);
  } else {
    XDeleteProperty(display, window, Intern("XdndAware"));
  }
  XFlush(display);
}

// A parent of 0 takes the window back to the root. The result is known only after the round trip
// at the end, so a parent that vanishes in between yields false.
bool X11WindowBackend::SetParent(NativeWindowId window, NativeWindowId parent) {
  if (!OnOwnThread()) return false;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone) return false;
  std::int32_t errorsBefore = GetErrorCount();
  XWindowAttributes parentAttributes{};
  ::Window target = parent != 0 ? ::Window(parent) : RootWindow(display, DefaultScreen(display));
  // A window id that names no window answers zero (with an error we record).
  if (XGetWindowAttributes(display, target, &parentAttributes) == 0 || GetErrorCount() != errorsBefore) return false;
  state->embedded = parent != 0;
  if (state->embedded) {
    // Written before the reparenting, so the host finds the property when the window arrives.
    WriteEmbedInfo(window, state->visible);
    state->rect.x = state->rect.y = 0;
  }
  XReparentWindow(display, window, target, state->rect.x, state->rect.y);
  XSync(display, False);
  return GetErrorCount() == errorsBefore;
}

// The buffer holds the whole window image, width by height, with stride counted in pixels and not
// bytes; rect selects the part to send. It tries shared memory first and falls back to XPutImage
// within the same call.
void X11WindowBackend::Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels,
                               std::int32_t width, std::int32_t height, std::int32_t stride) {
  if (!OnOwnThread()) return;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone || pixels == nullptr) return;
  // Clips the part to the image. With x = -10, a rect width of 50 and an image width of 100, left
  // is 0 and right is 40, so 40 columns are sent.
  std::int32_t left = std::max(rect.x, 0);
  std::int32_t top = std::max(rect.y, 0);
  std::int32_t right = std::min(rect.x + rect.width, width);
  std::int32_t bottom = std::min(rect.y + rect.height, height);
  if (right <= left || bottom <= top) return;
  int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  GC context = DefaultGC(display, screen);
  // Bytes blue, green, red, alpha are a depth-24 TrueColor pixel as it is.
  if (sharedMemory && state->sharedImage == nullptr) {
    XImage* image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &state->segment,
                                    unsigned(width), unsigned(height));
    if (image != nullptr) {
      state->segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(height),
                                    IPC_CREAT | 0600);
      void* address = state->segment.shmid >= 0 ? shmat(state->segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (address != reinterpret_cast<void*>(-1)) {
        state->segment.shmaddr = image->data = static_cast<char*>(address);
        state->segment.readOnly = False;
        // The attach can be refused only by an asynchronous error, so the count is taken here and
        // compared after the round trip.
        std::int32_t errorsBefore = GetErrorCount();
        XShmAttach(display, &state->segment);
        XSync(display, False);
        // Marked for removal now: it goes when both sides have let go.
        shmctl(state->segment.shmid, IPC_RMID, nullptr);
        if (GetErrorCount() == errorsBefore) {
          state->sharedImage = image;
        } else {
          shmdt(address);
          image->data = nullptr;
          XDestroyImage(image);
          // Stops further attempts for every window, not just this one, so a refusing server is
          // not asked again on each paint.
          sharedMemory = false;
        }
      } else {
        if (state->segment.shmid >= 0) shmctl(state->segment.shmid, IPC_RMID, nullptr);
        image->data = nullptr;
        XDestroyImage(image);
        sharedMemory = false;
      }
    } else {
      sharedMemory = false;
    }
  }
  XImage* shared = state->sharedImage;
  // A present in another size than the existing image, say 400 by 300 against 800 by 600, takes
  // the XPutImage path below; the image is kept.
  if (shared != nullptr && shared->width == width && shared->height == height) {
    for (std::int32_t y = top; y < bottom; ++y)
      std::memcpy(shared->data + std::int64_t{y} * shared->bytes_per_line + std::int64_t{left} * 4,
                  pixels + std::int64_t{y} * stride + left, std::size_t(right - left) * 4);
    XShmPutImage(display, window, context, shared, left, top, left, top, unsigned(right - left),
                 unsigned(bottom - top), False);
    // The next paint writes the same memory: the server must be done with it.
    XSync(display, False);
    return;
  }
  XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)), unsigned(width),
                               unsigned(height), 32, stride * 4);
  if (image == nullptr) return;
  XPutImage(display, window, context, image, left, top, left, top, unsigned(right - left), unsigned(bottom - top));
  // The pixels are the caller's.
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(display);
}

// Fills pixels with width * height values without padding between rows, so the caller's buffer
// must hold that many.
bool X11WindowBackend::ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                                        std::int32_t height) {
  if (!OnOwnThread()) return false;
  WindowState* state = FindWindow(window);
  if (state == nullptr || state->gone || width <= 0 || height <= 0) return false;
  // Settles earlier requests first, so their errors fall before the count and are not blamed on
  // the read.
  XSync(display, False);
  std::int32_t errorsBefore = GetErrorCount();
  XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  XSync(display, False);
  if (image == nullptr) return false;
  // The rows are copied as 4 bytes per pixel, which any other image format would break.
  bool read = GetErrorCount() == errorsBefore && image->bits_per_pixel == 32;
  if (read)
    for (std::int32_t y = 0; y < height; ++y)
      std::memcpy(pixels + std::int64_t{y} * width, image->data + std::int64_t{y} * image->bytes_per_line,
                  std::size_t(width) * 4);
  XDestroyImage(image);
  return read;
}

NativeRect X11WindowBackend::GetWorkArea() const {
  // Its requests wait for replies: off the GUI thread they would share the connection with a
  // request of that thread's.
  if (display == nullptr || !OnOwnThread()) return {};
  int screen = DefaultScreen(display);
  // The full screen is the answer when no window manager publishes a usable work area.
  NativeRect area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The property holds four values per virtual desktop; reading four from offset 0 takes the first
  // desktop's.
  if (XGetWindowProperty(display, RootWindow(display, screen), Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count >= 4) {
    const long* values = reinterpret_cast<const long*>(data);
    area = NativeRect{std::int32_t(values[0]), std::int32_t(values[1]), std::int32_t(values[2]),
                      std::int32_t(values[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

// Falls back to 96 when the resource value is unset or rejected, which ReadResourceDpi reports as
// 0.
double X11WindowBackend::GetSystemDpi() const {
  const double dpi = ReadResourceDpi();
  return dpi > 0.0 ? dpi : 96.0;
}

// Hands out at most one event per call and never blocks; false means nothing is left for now.
bool X11WindowBackend::NextEvent(NativeEvent& event) {
  if (!OnOwnThread()) return false;
  std::uint64_t posted = 0;
  // The read also resets the eventfd counter, so three posts before this call give a single
  // kWakeUp. Wake-ups come ahead of events already queued.
  if (wakeUpHandle >= 0 && read(wakeUpHandle, &posted, sizeof posted) == sizeof posted && posted != 0) {
    event = NativeEvent{NativeEvent::kWakeUp, 0, {}};
    return true;
  }
  if (!transfers.empty()) DropIdleTransfers();
  // One X event may make several native events or none, so reading goes on until something is
  // queued or the connection runs dry.
  while (pending.empty() && XPending(display) > 0) {
    XEvent x;
    XNextEvent(display, &x);
    // The input method's own events.
    if (XFilterEvent(&x, None) == True) continue;
    // Comes before the window lookup, which would discard clipboard events that concern windows
    // outside the map.
    if (HandleClipboardEvent(x)) continue;
    // Generic events carry no window field in the common header, so they must not reach the lookup
    // below.
    if (x.type == GenericEvent) {
      TranslateTouch(x);
      continue;
    }
    WindowState* state = FindWindow(x.xany.window);
    if (state == nullptr) continue;
    switch (x.type) {
      case Expose:
        pending.push_back(NativeEvent{NativeEvent::kExpose, x.xany.window,
                                      {x.xexpose.x, x.xexpose.y, x.xexpose.width, x.xexpose.height}});
        break;
      case ConfigureNotify:
        // Applied late it would undo the newer request, whose own report follows.
        if (x.xconfigure.serial < state->lastPlacement) break;
        // An embedded window keeps its stored position, as its reports are relative to the host's
        // window. The size is left as requested, and the reported one travels in the event.
        if (!state->embedded) state->rect = {x.xconfigure.x, x.xconfigure.y, state->rect.width, state->rect.height};
        pending.push_back(NativeEvent{NativeEvent::kConfigure, x.xany.window,
                                      {x.xconfigure.x, x.xconfigure.y, x.xconfigure.width, x.xconfigure.height}});
        break;
      case ClientMessage:
        if (x.xclient.message_type == Intern("WM_PROTOCOLS") &&
            ::Atom(x.xclient.data.l[0]) == Intern("WM_DELETE_WINDOW"))
          pending.push_back(NativeEvent{NativeEvent::kClose, x.xany.window, {}});
        else
          HandleDropMessage(x);
        break;
      case SelectionNotify:
        if (x.xselection.selection == Intern("XdndSelection")) ReceiveDrop(x);
        break;
      case DestroyNotify:
        if (x.xdestroywindow.window != x.xany.window) break;
        // Only a host destroying its window destroys ours without us.
        state->gone = true;
        // The entry remains so that the caller can still call DestroyWindow; until then, window
        // calls see gone and skip their requests.
        state->visible = false;
        if (captureWindow == x.xany.window) SetCapture(0);
        pending.push_back(NativeEvent{NativeEvent::kParentGone, x.xany.window, {}});
        break;
      default:
        TranslateInput(x, *state);
        break;
    }
  }
  if (pending.empty()) return false;
  event = std::move(pending.front());
  pending.pop_front();
  return true;
}

// Returns early on any input and reports nothing, so call NextEvent afterwards. Events still in
// pending are not considered: drain NextEvent until it returns false before waiting.
void X11WindowBackend::WaitForEvents(std::int32_t timeoutMilliseconds) {
  if (!OnOwnThread()) return;
  XFlush(display);
  // Xlib may already have read events into its own queue, where poll cannot see them; waiting then
  // would delay them until new data or the timeout.
  if (XPending(display) > 0) return;
  pollfd handles[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeUpHandle, POLLIN, 0}};
  // A negative timeout becomes 0, an immediate check, whereas poll itself would wait forever.
  // Without an eventfd only the connection is watched.
  poll(handles, wakeUpHandle >= 0 ? 2 : 1, std::max(timeoutMilliseconds, 0));
}

// Touches only the eventfd and not the display connection, which is why it has no thread check.
// The write ends a poll in WaitForEvents.
void X11WindowBackend::PostWakeUp() {
  std::uint64_t one = 1;
  if (wakeUpHandle >= 0) (void)!write(wakeUpHandle, &one, sizeof one);
}

// Lets an outside event loop wait on the same sources as WaitForEvents. The descriptors stay owned
// by the back end and must not be closed by the caller.
std::vector<int> X11WindowBackend::GetEventDescriptors() const {
  std::vector<int> descriptors;
  if (display == nullptr) return descriptors;
  descriptors.push_back(ConnectionNumber(display));
  if (wakeUpHandle >= 0) descriptors.push_back(wakeUpHandle);
  return descriptors;
}

// Returns null with the error text set when the display cannot be opened, so callers never receive
// an unconnected back end.
std::unique_ptr<NativeWindowBackend> CreateX11WindowBackend(std::string& error) {
  auto backend = std::make_unique<X11WindowBackend>(error);
  if (!backend->IsConnected()) return nullptr;
  return backend;
}

}  // namespace platform
