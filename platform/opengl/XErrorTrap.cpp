#include "platform/opengl/XErrorTrap.h"

namespace platform {

XErrorTrap::XErrorTrap(Display* display, Waits waits)
    : outer(active),
      display(display),
      first(XNextRequest(display)),
      synced(waits == Waits::kAtLeastOnce ? 0 : first) {
  previous = XSetErrorHandler(Handle);
  active = this;
}

XErrorTrap::~XErrorTrap() {
  Sync();
  XSetErrorHandler(previous);
  active = outer;
}

bool XErrorTrap::Failed() {
  Sync();
  return !text.empty();
}

void XErrorTrap::Sync() {
  // No request went since the last wait, or since the start of a trap for the requests sent.
  const unsigned long next = XNextRequest(display);
  if (next == synced) return;
  // The last request, one of the trap's, was answered (a driver's own wait, a reply): the server
  // did every request before it, and their errors came in ahead of the answer.
  const unsigned long answered = LastKnownRequestProcessed(display);
  if (answered + 1 != next || answered < first) XSync(display, False);
  synced = XNextRequest(display);
}

int XErrorTrap::Handle(Display* from, XErrorEvent* error) {
  XErrorHandler before = nullptr;
  for (XErrorTrap* trap = active; trap != nullptr; trap = trap->outer) {
    if (from == trap->display && error->serial >= trap->first) {
      char buffer[256] = {};
      XGetErrorText(from, error->error_code, buffer, sizeof buffer);
      if (trap->text.empty()) trap->text = std::string("X error: ") + buffer + ".";
      return 0;
    }
    before = trap->previous;
  }
  return before != nullptr && before != Handle ? before(from, error) : 0;
}

}  // namespace platform
