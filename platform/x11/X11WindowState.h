#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/x11/X11WindowBackend.h"

namespace platform {

struct X11WindowBackend::WindowState {
  NativeRect rect;
  bool visible = false;
  // Iconified by us; the window manager may show it again without telling.
  bool minimized = false;
  bool embedded = false;
  // Carries XdndAware: drag sources offer it their files.
  bool acceptsDrops = false;
  // The server destroyed it with the host window it was embedded in.
  bool gone = false;
  XImage* sharedImage = nullptr;
  XShmSegmentInfo segment{};
  // The sequence number of our last move or resize: a report the server made before it is of a
  // place and size that request has replaced already.
  unsigned long lastPlacement = 0;
  // Turns key presses into text; null without an input method.
  XIC inputContext = nullptr;
};

// A clipboard text going out in pieces (INCR) to a client that asked for it.
struct X11WindowBackend::Transfer {
  ::Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  // The clipboard's UTF-8 text, not copied: the 8-bit form is made piece by piece.
  std::shared_ptr<const std::string> text;
  // Where the next piece starts in the text.
  std::size_t offset = 0;
  std::chrono::steady_clock::time_point lastStep;
};

// Sends a client message of the type with five 32-bit values to the window.
void SendClientMessage(Display* display, ::Window target, Atom type, const long (&values)[5]);

// The bytes of our clipboard text, or of a text given as UTF-8, in the 8-bit form: characters
// above U+00FF become '?'.
std::string Latin1FromUTF8(const std::string& utf8);
// Appends the 8-bit form of the text from byte `begin` on until `count` characters are out or the
// text ends; returns where it stopped in the text.
std::size_t AppendLatin1(const std::string& utf8, std::size_t begin, std::size_t count, std::string& latin1);
// The length of the 8-bit form, without making it.
std::size_t Latin1Length(const std::string& utf8);

}  // namespace platform
