#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/x11/X11WindowBackend.h"

// What a host does on the X server of $DISPLAY, on a connection of its own: the window it embeds
// an editor into, reading its events, and pumping the way it pumps until something holds.
namespace x11_host {

// A shown top-level window at (x, y) of the given size, its first events read; 0 when the server
// refused it.
inline platform::NativeWindowId MakeParent(platform::X11WindowBackend& host, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height) {
  platform::NativeWindowAttributes attributes;
  attributes.rect = {x, y, width, height};
  attributes.topmost = false;
  const platform::NativeWindowId parent = host.CreateWindow(attributes);
  if (parent == 0) return 0;
  host.ShowWindow(parent, true);
  platform::NativeEvent event;
  while (host.NextEvent(event)) {
  }
  return parent;
}

inline void Drain(platform::X11WindowBackend* host) {
  platform::NativeEvent event;
  while (host != nullptr && host->NextEvent(event)) {
  }
}

// False when the condition still does not hold after the given turns of the pump.
inline bool PumpUntil(platform::X11WindowBackend* host, const std::function<void()>& pump,
                      const std::function<bool()>& done, int turns) {
  for (int turn = 0; turn < turns; ++turn) {
    if (done()) return true;
    pump();
    Drain(host);
  }
  return done();
}

}  // namespace x11_host
