#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform {

// X errors of the requests sent on one display while the trap lives become its text. Errors of
// other displays, and of requests sent before the trap began, go on to the trap it is nested in,
// or without one to the handler that was there (the window back end's); at its end the outer
// trap and that handler are in place again. Traps nest as scopes do, on the GUI thread.
class XErrorTrap {
 public:
  // What the trap waits for: the server once at least, as a library's requests that go past Xlib
  // do not show in its request numbers; or only the requests Xlib sent while it lived, for a step
  // of every frame that on a software driver sends none (making a context current).
  enum class Waits { kAtLeastOnce, kForSentRequests };
  // Errors of earlier requests are told by their serial: the trap does not wait for the server
  // first.
  explicit XErrorTrap(Display* display, Waits waits = Waits::kAtLeastOnce);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Whether any request so far failed; waits for the server only when a request is unanswered.
  bool Failed();
  const std::string& GetText() const { return text; }

 private:
  void Sync();
  static int Handle(Display* from, XErrorEvent* error);

  static inline XErrorTrap* active = nullptr;
  XErrorTrap* outer;
  Display* display;
  unsigned long first;
  // The request number after the trap's last wait; 0 before a trap that waits at least once waited.
  unsigned long synced;
  XErrorHandler previous = nullptr;
  std::string text;
};

}  // namespace platform
