#include "platform/x11/testing/X11TestInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>

namespace platform {

X11TestInput::X11TestInput() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
    XCloseDisplay(display);
    display = nullptr;
    return;
  }
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

X11TestInput::~X11TestInput() {
  if (display == nullptr) return;
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

void X11TestInput::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  Sync();
}

void X11TestInput::Button(unsigned int button, bool press) {
  XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime);
  Sync();
}

void X11TestInput::Click(unsigned int button) {
  Button(button, true);
  Button(button, false);
}

void X11TestInput::Key(const char* keySymName, bool press) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(keySymName)), press ? True : False,
                    CurrentTime);
  Sync();
}

void X11TestInput::Sync() { XSync(display, False); }

bool X11TestInput::TryGrabPointer() {
  int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  Sync();
  return result == GrabSuccess;
}

std::vector<std::string> X11TestInput::ReadClipboardTargets() {
  std::vector<std::string> names;
  const Atom property = XInternAtom(display, "TEST_TARGETS", False);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "TARGETS", False),
                    property, window, CurrentTime);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == False) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return names;
    pollfd handle{ConnectionNumber(display), POLLIN, 0};
    poll(&handle, 1, int(left.count()));
  }
  if (event.xselection.property == None) return names;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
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

}  // namespace platform
