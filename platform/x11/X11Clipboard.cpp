// The CLIPBOARD selection of the X11 back end: what we put there is served from the event loop
// (TARGETS, UTF8_STRING, STRING, in pieces when large); reading another client's text waits a
// bounded time for its answer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <new>

#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/X11WindowState.h"

namespace platform {

namespace {

// Texts above this go out in pieces of this size.
constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::int32_t kAnswerMilliseconds = 500;

struct Awaited {
  ::Window window;
  int type;
  Atom property;
};

Bool IsAwaited(Display*, XEvent* event, XPointer argument) {
  const Awaited& awaited = *reinterpret_cast<const Awaited*>(argument);
  if (event->type != awaited.type || event->xany.window != awaited.window) return False;
  if (event->type == PropertyNotify)
    return event->xproperty.atom == awaited.property && event->xproperty.state == PropertyNewValue ? True : False;
  return True;
}

}  // namespace

std::string Latin1FromUTF8(const std::string& utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  for (std::size_t index = 0; index < utf8.size();) {
    auto first = static_cast<unsigned char>(utf8[index]);
    std::size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 1;
    if (index + length > utf8.size()) length = 1;
    std::uint32_t code = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) code = (code << 6) | (utf8[index + next] & 0x3F);
    if (length == 1 && first >= 0x80) code = '?';
    latin1.push_back(code <= 0xFF ? char(code) : '?');
    index += length;
  }
  return latin1;
}

unsigned long X11WindowBackend::ClipboardWindow() {
  if (clipboardWindow == 0) {
    XSetWindowAttributes values{};
    values.event_mask = PropertyChangeMask;
    clipboardWindow = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                    CopyFromParent, CWEventMask, &values);
  }
  return clipboardWindow;
}

ClipboardStatus X11WindowBackend::SetClipboardText(const std::string& utf8) {
  errno = 0;
  if (!OnOwnThread() || ClipboardWindow() == 0) return ClipboardStatus::kOpenFailed;
  try {
    clipboardText = utf8;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return ClipboardStatus::kMemory;
  }
  const Atom clipboard = Intern("CLIPBOARD");
  XSetSelectionOwner(display, clipboard, clipboardWindow, CurrentTime);
  clipboardOwned = XGetSelectionOwner(display, clipboard) == clipboardWindow;
  if (!clipboardOwned) {
    clipboardText.clear();
    return ClipboardStatus::kAccessFailed;
  }
  return ClipboardStatus::kOk;
}

bool X11WindowBackend::HandleClipboardEvent(XEvent& x) {
  switch (x.type) {
    case SelectionRequest:
      if (clipboardWindow == 0 || x.xselectionrequest.owner != clipboardWindow) return false;
      ServeSelectionRequest(x);
      return true;
    case SelectionClear:
      if (clipboardWindow == 0 || x.xselectionclear.window != clipboardWindow) return false;
      clipboardOwned = false;
      clipboardText.clear();
      return true;
    case PropertyNotify:
      if (x.xproperty.window == clipboardWindow) return true;
      if (x.xproperty.state != PropertyDelete) return false;
      ContinueTransfer(x);
      return true;
    default:
      return false;
  }
}

void X11WindowBackend::ServeSelectionRequest(XEvent& x) {
  const XSelectionRequestEvent& request = x.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = None;
  reply.xselection.time = request.time;
  // Clients of old put no property in their request.
  const Atom property = request.property != None ? request.property : request.target;
  const Atom targets = Intern("TARGETS");
  const Atom utf8String = Intern("UTF8_STRING");
  if (clipboardOwned && request.selection == Intern("CLIPBOARD")) {
    if (request.target == targets) {
      Atom offered[] = {targets, utf8String, XA_STRING};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 3);
      reply.xselection.property = property;
    } else if (request.target == utf8String || request.target == XA_STRING) {
      std::string data = request.target == XA_STRING ? Latin1FromUTF8(clipboardText) : clipboardText;
      if (data.size() > kPieceSize) {
        // In pieces: each one when the requestor has taken the one before.
        XSelectInput(display, request.requestor, PropertyChangeMask);
        long size = long(data.size());
        XChangeProperty(display, request.requestor, property, Intern("INCR"), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
        // A requestor that asks again has given up on the transfer before.
        std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& old) {
          return old->requestor == request.requestor && old->property == property;
        });
        auto transfer = std::make_unique<Transfer>();
        transfer->requestor = request.requestor;
        transfer->property = property;
        transfer->type = request.target;
        transfer->data = std::move(data);
        transfers.push_back(std::move(transfer));
      } else {
        XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
      }
      reply.xselection.property = property;
    }
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

void X11WindowBackend::ContinueTransfer(XEvent& x) {
  for (auto found = transfers.begin(); found != transfers.end(); ++found) {
    Transfer& transfer = **found;
    if (transfer.requestor != x.xproperty.window || transfer.property != x.xproperty.atom) continue;
    const std::size_t size = std::min(kPieceSize, transfer.data.size() - transfer.offset);
    XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.offset), int(size));
    transfer.offset += size;
    // The empty piece ends the transfer.
    if (size == 0) {
      XSelectInput(display, transfer.requestor, NoEventMask);
      transfers.erase(found);
    }
    XFlush(display);
    return;
  }
}

bool X11WindowBackend::WaitForClipboardEvent(XEvent& x, std::int32_t type, unsigned long property) {
  Awaited awaited{clipboardWindow, type, property};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
  for (;;) {
    if (XCheckIfEvent(display, &x, IsAwaited, reinterpret_cast<XPointer>(&awaited)) == True) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd handle{ConnectionNumber(display), POLLIN, 0};
    poll(&handle, 1, int(left.count()));
  }
}

ClipboardStatus X11WindowBackend::ReadSelection(unsigned long target, std::string& bytes) {
  const Atom property = Intern("KELVORY_CLIPBOARD");
  const ::Window window = ClipboardWindow();
  XDeleteProperty(display, window, property);
  XConvertSelection(display, Intern("CLIPBOARD"), target, property, window, CurrentTime);
  XEvent x;
  if (!WaitForClipboardEvent(x, SelectionNotify, property) || x.xselection.property == None)
    return ClipboardStatus::kNoData;
  // What a property holds: its type and its size in bytes, first without taking anything.
  auto measure = [&](Atom& type, unsigned long& size) {
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &size, &data);
    if (data != nullptr) XFree(data);
  };
  // Appends the property's bytes and deletes it; false when it is no 8-bit text.
  auto take = [&](unsigned long size, bool& empty) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, long((size + 3) / 4), True, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    bool text = format == 8 && data != nullptr;
    if (text) bytes.append(reinterpret_cast<const char*>(data), count);
    empty = count == 0;
    if (data != nullptr) XFree(data);
    return text || count == 0;
  };
  bytes.clear();
  Atom type = 0;
  unsigned long size = 0;
  measure(type, size);
  bool empty = false;
  if (type != Intern("INCR")) {
    if (size > kClipboardReadLimit) {
      XDeleteProperty(display, window, property);
      return ClipboardStatus::kAccessFailed;
    }
    return take(size, empty) ? ClipboardStatus::kOk : ClipboardStatus::kNoData;
  }
  // In pieces: deleting the property asks for the next one; an empty piece ends it. The owner's
  // announcement of the transfer told of a new value too: that one is no piece.
  Awaited stale{window, PropertyNotify, property};
  while (XCheckIfEvent(display, &x, IsAwaited, reinterpret_cast<XPointer>(&stale)) == True) {
  }
  XDeleteProperty(display, window, property);
  XFlush(display);
  for (;;) {
    if (!WaitForClipboardEvent(x, PropertyNotify, property)) return ClipboardStatus::kNoData;
    measure(type, size);
    if (bytes.size() + size > kClipboardReadLimit) {
      bytes.clear();
      XDeleteProperty(display, window, property);
      return ClipboardStatus::kAccessFailed;
    }
    if (!take(size, empty)) return ClipboardStatus::kNoData;
    XFlush(display);
    if (empty) return ClipboardStatus::kOk;
  }
}

ClipboardStatus X11WindowBackend::GetClipboardText(ClipboardForm form, std::string& bytes) {
  errno = 0;
  if (!OnOwnThread() || ClipboardWindow() == 0) return ClipboardStatus::kOpenFailed;
  const ::Window owner = XGetSelectionOwner(display, Intern("CLIPBOARD"));
  if (owner == None) return ClipboardStatus::kNoData;
  if (owner == clipboardWindow && clipboardOwned) {
    if (clipboardText.size() > kClipboardReadLimit) return ClipboardStatus::kAccessFailed;
    bytes = form == ClipboardForm::kUTF8 ? clipboardText : Latin1FromUTF8(clipboardText);
    return ClipboardStatus::kOk;
  }
  return ReadSelection(form == ClipboardForm::kUTF8 ? Intern("UTF8_STRING") : XA_STRING, bytes);
}

}  // namespace platform
