/*
 * Plays the clients that surround a window under test: the user's pointer and keys, a window
 * manager, an embedding host, a clipboard owner or reader, and a source of dragged files. The
 * constructor opens a connection and one small window, which owns selections, receives their
 * answers and stands as the drag's source. Input and tree queries are short exchanges with the
 * server, while the clipboard and drop methods run event loops that end at a deadline or a stop
 * flag. Those loops share one event queue and throw away events they do not handle, so calls must
 * not overlap. Several methods use the connection unchecked, so IsAvailable has to be true first.
 */
#include "platform/x11/testing/X11TestInput.h"

#include "platform/x11/X11WindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <chrono>

namespace platform {

X11TestInput::X11TestInput() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  int event = 0, error = 0, major = 0, minor = 0;
  // Without XTest the connection is closed and nulled again, so a null display is the one sign of
  // an unusable object and the destructor has nothing to undo.
  if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
    XCloseDisplay(display);
    display = nullptr;
    return;
  }
  // Never mapped, so it does not show on screen; it exists to own selections and carry properties.
  // CountWindows includes it in its total.
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

X11TestInput::~X11TestInput() {
  if (display == nullptr) return;
  // Monitors set through RandR belong to the server and outlive the connection, so they are
  // deleted while it is still open.
  ClearMonitors();
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

void X11TestInput::MovePointer(int x, int y) {
  // The last argument is a delay in milliseconds, not a time stamp; CurrentTime is 0, which means
  // at once.
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  Sync();
}

void X11TestInput::Button(unsigned int button, bool press) {
  XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime);
  Sync();
}

void X11TestInput::Click(unsigned int button, int count) {
  // A count of 2 queues press, release, press, release; a count of 0 sends no input and only waits
  // for the server.
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  Sync();
}

void X11TestInput::Key(const char* keySymName, bool press) {
  // The name leads to a physical key of the current keyboard mapping, and no modifier is added. On
  // a usual layout "a" and "A" press the same key, so a capital needs Shift_L held around it.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(keySymName)), press ? True : False,
                    CurrentTime);
  Sync();
}

// False keeps the events that have arrived in the queue; True would discard the requests and
// notifications that the loops below look for.
void X11TestInput::Sync() { XSync(display, False); }

bool X11TestInput::TryGrabPointer() {
  // The root window is always viewable, so the grab is not refused for the sake of an unmapped
  // window.
  int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  // The grab has waited for its own reply; this round trip is for the ungrab, so that the pointer
  // is free again on return.
  Sync();
  return result == GrabSuccess;
}

unsigned long X11TestInput::QueryParent(unsigned long target) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  Sync();
  // Xlib allocates the list of children even though only the parent is wanted, and leaves it null
  // when there are none. The root has no parent, so asking for it gives 0 too.
  if (XQueryTree(display, target, &root, &parent, &children, &count) == 0) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

bool X11TestInput::GetGeometry(unsigned long target, int& x, int& y, int& width, int& height) {
  ::Window root = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  Sync();
  // On failure the method returns before it writes width and height, so the caller's values stay.
  if (XGetGeometry(display, target, &root, &x, &y, &w, &h, &border, &depth) == 0) return false;
  width = int(w);
  height = int(h);
  return true;
}

namespace {

// A child that asked and is gone by the time it is answered is no failure.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Events of other types stay in the queue in their order. Xlib forbids calls into itself from such
// a predicate, so it only looks at the type.
Bool IsChildRequest(Display*, XEvent* event, XPointer) {
  return event->type == ConfigureRequest || event->type == MapRequest ? True : False;
}

}  // namespace

void X11TestInput::RedirectChildRequests(unsigned long parent) {
  // The server lets one client at a time hold this mask on a window. The call also replaces
  // whatever this connection had selected on the parent before.
  XSelectInput(display, parent, SubstructureRedirectMask);
  Sync();
}

int X11TestInput::AnswerChildRequests() {
  // Brings in the requests made so far, and delivers errors from earlier calls while the previous
  // handler is still set.
  Sync();
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(&IgnoreError);
  int answered = 0;
  XEvent event;
  while (XCheckIfEvent(display, &event, &IsChildRequest, nullptr) == True) {
    ++answered;
    if (event.type == MapRequest) {
      // The client that holds the redirect is not redirected itself, so this really maps the
      // window instead of queuing another MapRequest.
      XMapWindow(display, event.xmaprequest.window);
      continue;
    }
    const XConfigureRequestEvent& request = event.xconfigurerequest;
    XWindowChanges changes{};
    // All five values are copied, but the mask below decides which count. A child that asks only
    // for a new size sends CWWidth | CWHeight, 4 + 8 = 12, and its x and y are then ignored.
    changes.x = request.x;
    changes.y = request.y;
    changes.width = request.width;
    changes.height = request.height;
    changes.border_width = request.border_width;
    // The place in the stack is left as it is: a sibling named there may be gone.
    XConfigureWindow(display, request.window,
                     static_cast<unsigned int>(request.value_mask & (CWX | CWY | CWWidth | CWHeight | CWBorderWidth)),
                     &changes);
  }
  // Errors arrive later than the requests that cause them. This round trip collects those of the
  // loop while IgnoreError is in place; the handler is process-wide, so it is put back straight
  // after.
  Sync();
  XSetErrorHandler(previous);
  return answered;
}

bool X11TestInput::RequestClose(unsigned long target) {
  if (display == nullptr) return false;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* taken = nullptr;
  int count = 0;
  bool takesClose = false;
  // Zero means the window has no readable protocol list; it then counts as not taking the request,
  // and no message is sent.
  if (XGetWMProtocols(display, target, &taken, &count) != 0) {
    for (int i = 0; i < count; ++i) takesClose = takesClose || taken[i] == deleteWindow;
    XFree(taken);
  }
  if (!takesClose) return false;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = target;
  message.xclient.message_type = protocols;
  message.xclient.format = 32;
  // The first value names the protocol meant, since WM_PROTOCOLS is the message type for all of
  // them; the second is the time.
  message.xclient.data.l[0] = long(deleteWindow);
  message.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client has selected. True therefore means the request was sent, not that the
  // window has closed.
  XSendEvent(display, target, False, NoEventMask, &message);
  Sync();
  return true;
}

unsigned long X11TestInput::FindEmbeddedChild(unsigned long parent, std::uint32_t& version, std::uint32_t& flags) {
  ::Window root = 0, up = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  Sync();
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
  unsigned long found = 0;
  // The server lists children from the bottom of the stack to the top, so the lowest matching one
  // wins. Without a match, version and flags keep the caller's values.
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], info, 0, 2, False, info, &type, &format, &items, &after, &data) ==
            Success &&
        type == info && format == 32 && items == 2) {
      // Xlib hands out 32-bit property items as longs, also where a long has 64 bits, so the array
      // must be read as long and narrowed afterwards.
      const auto* values = reinterpret_cast<const long*>(data);
      version = std::uint32_t(values[0]);
      flags = std::uint32_t(values[1]);
      found = children[i];
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

namespace {

// Adds the direct children and then what lies below each; the window itself is not counted. Two
// children, one of them with three of its own, give 2 + 3 = 5.
int CountBelow(Display* display, ::Window window) {
  ::Window root = 0, up = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  // A window another client destroys meanwhile counts as none.
  if (XQueryTree(display, window, &root, &up, &children, &count) == 0) return 0;
  int total = int(count);
  for (unsigned int i = 0; i < count; ++i) total += CountBelow(display, children[i]);
  if (children != nullptr) XFree(children);
  return total;
}

}  // namespace

int X11TestInput::CountWindows() {
  if (display == nullptr) return -1;
  Sync();
  // While the server is grabbed, other clients can neither create nor destroy windows, so the walk
  // counts the tree of a single moment.
  XGrabServer(display);
  const int count = CountBelow(display, DefaultRootWindow(display));
  XUngrabServer(display);
  // The ungrab may still sit in the output buffer; this sends it, and until then the other clients
  // stay blocked.
  Sync();
  return count;
}

std::vector<std::string> X11TestInput::ReadClipboardTargets() {
  std::vector<std::string> names;
  const Atom property = XInternAtom(display, "TEST_TARGETS", False);
  // The owner writes its list to the property on our window and then notifies us. When nobody owns
  // the clipboard, the server itself answers with no property, and the result is empty without the
  // full wait.
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "TARGETS", False),
                    property, window, CurrentTime);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == False) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return names;
    pollfd handle{ConnectionNumber(display), POLLIN, 0};
    // An unrelated event also ends the poll; the loop then looks again and waits only for the time
    // left.
    poll(&handle, 1, int(left.count()));
  }
  if (event.xselection.property == None) return names;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 64 atoms. A property of another type yields no items, so the result stays empty;
  // one read to its end is deleted by the same call.
  XGetWindowProperty(display, window, property, 0, 64, True, XA_ATOM, &type, &format, &count, &after, &data);
  if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long index = 0; index < count; ++index) {
      char* name = XGetAtomName(display, atoms[index]);
      if (name != nullptr) names.emplace_back(name);
      if (name != nullptr) XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  return names;
}

namespace {

// The window that sends goes into the first of the five values, where the drag-and-drop protocol
// expects the source so that the target can answer it.
void Send(Display* display, ::Window target, ::Window source, const char* type, long second, long third, long fourth,
          long fifth) {
  SendClientMessage(display, target, XInternAtom(display, type, False), {long(source), second, third, fourth, fifth});
}

// The display's next event, waited for in steps of 10 ms; false once the deadline has passed.
bool NextEventBefore(Display* display, std::chrono::steady_clock::time_point deadline, XEvent& event) {
  // The deadline is checked before the queue, so once it has passed even waiting events are left
  // for a later call.
  while (std::chrono::steady_clock::now() < deadline) {
    // Events may already have been read from the socket into Xlib's queue, where poll would not
    // see them. XPending looks there first and also sends buffered requests.
    if (XPending(display) == 0) {
      pollfd handle{ConnectionNumber(display), POLLIN, 0};
      poll(&handle, 1, 10);
      continue;
    }
    XNextEvent(display, &event);
    return true;
  }
  return false;
}

// The answer to a selection request, with no property until the caller gives one.
XEvent SelectionReply(const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  // Selection, target and time are repeated from the request so that the requestor can match the
  // answer to it.
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  return reply;
}

}  // namespace

void X11TestInput::HoldClipboardWithoutText(int milliseconds, bool answer) {
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  XEvent event;
  while (NextEventBefore(display, deadline, event)) {
    // With answer false, requests are taken off the queue and dropped, so the requestor is left to
    // its own timeout. The call blocks for the whole duration, so whoever asks must run alongside
    // it.
    if (event.type != SelectionRequest || !answer) continue;
    XEvent reply = SelectionReply(event.xselectionrequest);
    XSendEvent(display, reply.xselection.requestor, False, NoEventMask, &reply);
    XFlush(display);
  }
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), None, CurrentTime);
  XFlush(display);
}

void X11TestInput::TakeClipboard() {
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
  // Ownership is settled on return. Requests made from then on wait in this connection's queue
  // until ServeTextInPieces reads them.
  Sync();
}

int X11TestInput::ServeTextInPieces(unsigned long announced, int pieces, bool ends, const std::atomic<bool>& stop) {
  const std::string piece(64 * 1024, 'z');
  ::Window requestor = 0;
  Atom property = None, type = None;
  int sent = 0, asked = 0;
  bool ended = false;
  XEvent event;
  for (bool last = false;;) {
    if (XPending(display) == 0) {
      // The loop ends only when the queue is empty again after the final round trip. Events
      // waiting when the stop is set, and those the round trip brings in, are still handled.
      if (last) break;
      if (stop) {
        // Whatever the server made for us before the stop is in once this round trip is back.
        XSync(display, False);
        last = true;
        continue;
      }
      pollfd handle{ConnectionNumber(display), POLLIN, 0};
      poll(&handle, 1, 10);
      continue;
    }
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply = SelectionReply(request);
      // Other targets, such as TARGETS, get the reply with no property, which refuses them. A new
      // text request replaces the transfer under way and starts its pieces afresh, while the count
      // of pieces asked for runs on.
      if (request.target == XInternAtom(display, "UTF8_STRING", False) || request.target == XA_STRING) {
        requestor = request.requestor;
        property = request.property;
        type = request.target;
        sent = 0;
        ended = false;
        // Selected before the property is written, so that the requestor's first deletion cannot
        // be missed.
        XSelectInput(display, requestor, PropertyChangeMask);
        // The announced size is independent of what follows: two pieces send 131072 bytes whatever
        // was announced. It is a long because Xlib takes 32-bit items in that form.
        long size = long(announced);
        XChangeProperty(display, requestor, property, XInternAtom(display, "INCR", False), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
        reply.xselection.property = property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask, &reply);
      XFlush(display);
      continue;
    }
    // Our own writes to the property are reported too, as new values; only a deletion asks for the
    // next piece.
    if (event.type != PropertyNotify || event.xproperty.window != requestor || event.xproperty.atom != property ||
        event.xproperty.state != PropertyDelete)
      continue;
    // Deletions after the last piece count as well. With two pieces and an end, a requestor that
    // reads everything deletes the announcement, both pieces and the empty one, which makes 4.
    ++asked;
    if (sent < pieces) {
      XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(piece.data()), int(piece.size()));
      ++sent;
    } else if (ends && !ended) {
      // A property of zero length marks the end of the transfer. It is sent once, so the deletion
      // that follows it gets no further answer.
      XChangeProperty(display, requestor, property, type, 8, PropModeReplace, nullptr, 0);
      ended = true;
    }
    XFlush(display);
  }
  if (requestor != 0) XSelectInput(display, requestor, NoEventMask);
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), None, CurrentTime);
  Sync();
  return asked;
}

long X11TestInput::ReadClipboardPieces(int pieces) {
  const Atom property = XInternAtom(display, "TEST_PIECES", False);
  // Each piece shows itself only as a property change on our own window, so these events must be
  // on before the request goes out.
  XSelectInput(display, window, PropertyChangeMask);
  // An earlier call may have walked away with a piece or an announcement still in the property.
  XDeleteProperty(display, window, property);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "UTF8_STRING", False),
                    property, window, CurrentTime);
  XFlush(display);
  // One deadline covers the announcement and all the pieces; when it passes midway, the bytes
  // taken so far are returned.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  long taken = -1;
  XEvent event;
  bool announced = false;
  while (NextEventBefore(display, deadline, event)) {
    if (event.type == SelectionNotify) {
      if (event.xselection.property == None) break;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // Reads a single unit without deleting, just to learn the type. A text that came whole has
      // another type than INCR and leaves the result at -1.
      XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                         &data);
      if (data != nullptr) XFree(data);
      if (type != XInternAtom(display, "INCR", False)) break;
      announced = true;
      taken = 0;
      // With no pieces wanted, the announcement is left undeleted, so the owner is never asked for
      // the first piece and the result is 0.
      if (pieces == 0) break;
      XDeleteProperty(display, window, property);
      XFlush(display);
      continue;
    }
    // The owner's write of the announcement is itself a new value and arrives before the
    // SelectionNotify; the announced flag keeps it from being taken for a piece.
    if (!announced || event.type != PropertyNotify || event.xproperty.atom != property ||
        event.xproperty.state != PropertyNewValue)
      continue;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in units of four bytes, so up to 4 MiB are read. Deleting the property in the
    // same call asks the owner for the next piece.
    XGetWindowProperty(display, window, property, 0, 1L << 20, True, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (data != nullptr) XFree(data);
    taken += long(count);
    XFlush(display);
    if (--pieces == 0) break;
  }
  XSelectInput(display, window, NoEventMask);
  Sync();
  return taken;
}

int X11TestInput::GetDropVersion(unsigned long target) {
  Sync();
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int version = 0;
  // XdndAware stores a plain number under the atom type, so the value read is the version itself
  // and not the name of an atom.
  if (XGetWindowProperty(display, target, XInternAtom(display, "XdndAware", False), 0, 1, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    version = int(*reinterpret_cast<const ::Atom*>(data));
  if (data != nullptr) XFree(data);
  return version;
}

bool X11TestInput::DropFiles(unsigned long target, const std::string& uriList) {
  // The messages below follow version 5 of the protocol, which also added the success bit in
  // XdndFinished that the result rests on.
  if (GetDropVersion(target) < 5) return false;
  const Atom uriType = XInternAtom(display, "text/uri-list", False);
  const Atom copy = XInternAtom(display, "XdndActionCopy", False);
  // Owned before the first message, because the target may ask for the data as soon as it knows of
  // the drag.
  XSetSelectionOwner(display, XInternAtom(display, "XdndSelection", False), window, CurrentTime);
  // The version goes into the top byte, giving 0x05000000. The lowest bit stays clear, which says
  // that the types are listed in the message itself, here just one.
  Send(display, target, window, "XdndEnter", 5L << 24, long(uriType), 0, 0);
  // The point is packed with x in the upper 16 bits and y in the lower: 10 and 10 give 655370.
  Send(display, target, window, "XdndPosition", 0, (10L << 16) | 10, CurrentTime, long(copy));
  bool dropped = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  XEvent event;
  while (NextEventBefore(display, deadline, event)) {
    // The target chooses when to fetch the list, so requests are served at whatever stage they
    // come.
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply = SelectionReply(request);
      if (request.target == uriType) {
        XChangeProperty(display, request.requestor, request.property, uriType, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()), int(uriList.size()));
        reply.xselection.property = request.property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask, &reply);
      XFlush(display);
      continue;
    }
    if (event.type != ClientMessage) continue;
    char* name = XGetAtomName(display, event.xclient.message_type);
    std::string type = name != nullptr ? name : "";
    if (name != nullptr) XFree(name);
    // A target may send several status messages; the flag lets only the first one lead to a drop.
    if (type == "XdndStatus" && !dropped) {
      // Bit 0 clear means the target refuses this drag; it is told that the drag has left, so that
      // it can drop its state.
      if ((event.xclient.data.l[1] & 1) == 0) {
        Send(display, target, window, "XdndLeave", 0, 0, 0, 0);
        return false;
      }
      Send(display, target, window, "XdndDrop", 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (type == "XdndFinished") {
      return (event.xclient.data.l[1] & 1) != 0;
    }
  }
  // The two seconds ran out without XdndFinished, which counts as not taken.
  return false;
}

}  // namespace platform

namespace platform {

bool X11TestInput::SetMonitors(const std::vector<NativeMonitor>& monitors) {
  if (display == nullptr) return false;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // Monitor objects came with RandR 1.5, so an older server is turned down before anything is
  // changed.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return false;
  ::Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr) return false;
  RROutput output = resources->noutput > 0 ? resources->outputs[0] : None;
  XRRFreeScreenResources(resources);
  // Removes the set from an earlier call, so that the new list replaces it instead of adding to
  // it.
  ClearMonitors();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const NativeMonitor& monitor = monitors[i];
    // Only the first monitor gets room for an output, and only if the server has one; the others
    // are areas without any.
    XRRMonitorInfo* info = XRRAllocateMonitor(display, i == 0 && output != None ? 1 : 0);
    if (info == nullptr) return false;
    const std::string name = "KELVORY-TEST-" + std::to_string(i);
    info->name = XInternAtom(display, name.c_str(), False);
    info->primary = i == 0;
    info->x = monitor.bounds.x;
    info->y = monitor.bounds.y;
    info->width = monitor.bounds.width;
    info->height = monitor.bounds.height;
    // The DPI is expressed through the physical size, rounded to whole millimetres: 1920 pixels at
    // 96 DPI are 508 mm, and 1080 are 285.75, rounded to 286. The DPI must not be zero.
    info->mwidth = int(monitor.bounds.width * 25.4 / monitor.dpi + 0.5);
    info->mheight = int(monitor.bounds.height * 25.4 / monitor.dpi + 0.5);
    if (info->noutput > 0) info->outputs[0] = output;
    // Noted as each one is made, so that ClearMonitors also removes the first ones when a later
    // allocation fails.
    monitorNames.push_back(info->name);
    XRRSetMonitor(display, root, info);
    XRRFreeMonitors(info);
  }
  XSync(display, False);
  return true;
}

void X11TestInput::ClearMonitors() {
  if (display == nullptr) return;
  for (unsigned long name : monitorNames) XRRDeleteMonitor(display, DefaultRootWindow(display), name);
  // Emptying the list makes a second call harmless: it finds no names and only waits for the
  // server.
  monitorNames.clear();
  XSync(display, False);
}

}  // namespace platform
