// The CLIPBOARD selection of the X11 back end: what we put there is served from the event loop
// (TARGETS, UTF8_STRING, STRING, in pieces when large); reading another client's text waits a
// bounded time for its answer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <new>

#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/X11WindowState.h"

namespace platform {

namespace {

// Texts above this go out in pieces of this size.
constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::int32_t kAnswerMilliseconds = 500;
// A requestor that has asked for no piece for this long has given up (ours waits 500 ms at most).
constexpr std::int32_t kTransferIdleMilliseconds = 2000;

struct Awaited {
  ::Window window;
  int type;
  Atom property;
  Atom target;
};

Bool IsAwaited(Display*, XEvent* event, XPointer argument) {
  const Awaited& awaited = *reinterpret_cast<const Awaited*>(argument);
  if (event->type != awaited.type || event->xany.window != awaited.window) return False;
  if (event->type == PropertyNotify)
    return event->xproperty.atom == awaited.property && event->xproperty.state == PropertyNewValue ? True : False;
  // A late answer to an earlier request of another form is none to this one.
  return event->xselection.target == awaited.target ? True : False;
}

// The length of the UTF-8 sequence at the index and its 8-bit character.
std::size_t NextLatin1(const std::string& utf8, std::size_t index, char& latin1) {
  auto first = static_cast<unsigned char>(utf8[index]);
  std::size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 1;
  if (index + length > utf8.size()) length = 1;
  std::uint32_t code = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t next = 1; next < length; ++next) code = (code << 6) | (utf8[index + next] & 0x3F);
  if (length == 1 && first >= 0x80) code = '?';
  latin1 = code <= 0xFF ? char(code) : '?';
  return length;
}

using XData = std::unique_ptr<unsigned char, int (*)(void*)>;

}  // namespace

std::size_t AppendLatin1(const std::string& utf8, std::size_t begin, std::size_t count, std::string& latin1) {
  std::size_t index = begin;
  char character = 0;
  for (std::size_t made = 0; made < count && index < utf8.size(); ++made) {
    index += NextLatin1(utf8, index, character);
    latin1.push_back(character);
  }
  return index;
}

std::size_t Latin1Length(const std::string& utf8) {
  std::size_t length = 0;
  char character = 0;
  for (std::size_t index = 0; index < utf8.size(); ++length) index += NextLatin1(utf8, index, character);
  return length;
}

std::string Latin1FromUTF8(const std::string& utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  AppendLatin1(utf8, 0, utf8.size(), latin1);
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
    clipboardText = std::make_shared<const std::string>(utf8);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return ClipboardStatus::kMemory;
  }
  // Measured once here, not while a requestor waits for the announcement.
  clipboardLatin1Length = Latin1Length(utf8);
  const Atom clipboard = Intern("CLIPBOARD");
  XSetSelectionOwner(display, clipboard, clipboardWindow, CurrentTime);
  clipboardOwned = XGetSelectionOwner(display, clipboard) == clipboardWindow;
  if (!clipboardOwned) {
    clipboardText.reset();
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
      clipboardText.reset();
      return true;
    case PropertyNotify:
      if (x.xproperty.window == clipboardWindow) return true;
      if (x.xproperty.state != PropertyDelete) return false;
      ContinueTransfer(x);
      return true;
    case DestroyNotify: {
      // A requestor gone: its transfers end, with no word to its window.
      const ::Window gone = x.xdestroywindow.window;
      return std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& transfer) {
               return transfer->requestor == gone;
             }) != 0;
    }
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
  // A requestor that asks again has given up on the transfer before.
  for (std::size_t index = transfers.size(); index-- > 0;)
    if (transfers[index]->requestor == request.requestor && transfers[index]->property == property) EndTransfer(index);
  if (clipboardOwned && clipboardText != nullptr && request.selection == Intern("CLIPBOARD")) {
    const std::string& text = *clipboardText;
    if (request.target == targets) {
      Atom offered[] = {targets, utf8String, XA_STRING};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 3);
      reply.xselection.property = property;
    } else if (request.target == utf8String || request.target == XA_STRING) {
      const bool latin1 = request.target == XA_STRING;
      try {
        // The 8-bit form is never longer: a text that fits one piece does in either form.
        if (text.size() <= kPieceSize) {
          const std::string data = latin1 ? Latin1FromUTF8(text) : std::string();
          const std::string& sent = latin1 ? data : text;
          XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(sent.data()), int(sent.size()));
        } else {
          // In pieces: each one when the requestor has taken the one before. The announcement
          // tells the whole size first, so that a requestor can refuse before any piece.
          auto transfer = std::make_unique<Transfer>();
          transfer->requestor = request.requestor;
          transfer->property = property;
          transfer->type = request.target;
          transfer->text = clipboardText;
          transfer->lastStep = std::chrono::steady_clock::now();
          transfers.push_back(std::move(transfer));
          XSelectInput(display, request.requestor, PropertyChangeMask | StructureNotifyMask);
          long size = long(std::min<std::size_t>(latin1 ? clipboardLatin1Length : text.size(), 0xFFFFFFFF));
          XChangeProperty(display, request.requestor, property, Intern("INCR"), 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(&size), 1);
        }
        reply.xselection.property = property;
      } catch (const std::bad_alloc&) {
        // Refused: no property in the answer.
      }
    }
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

void X11WindowBackend::ContinueTransfer(XEvent& x) {
  for (std::size_t index = 0; index < transfers.size(); ++index) {
    Transfer& transfer = *transfers[index];
    if (transfer.requestor != x.xproperty.window || transfer.property != x.xproperty.atom) continue;
    const std::string& text = *transfer.text;
    std::string latin1;
    const char* piece = text.data() + transfer.offset;
    std::size_t size = std::min(kPieceSize, text.size() - transfer.offset);
    std::size_t next = transfer.offset + size;
    if (transfer.type == XA_STRING) {
      try {
        latin1.reserve(std::min(kPieceSize, text.size() - transfer.offset));
        next = AppendLatin1(text, transfer.offset, kPieceSize, latin1);
      } catch (const std::bad_alloc&) {
        EndTransfer(index);
        return;
      }
      piece = latin1.data();
      size = latin1.size();
    }
    XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(piece), int(size));
    transfer.offset = next;
    transfer.lastStep = std::chrono::steady_clock::now();
    // The empty piece ends the transfer.
    if (size == 0) EndTransfer(index);
    XFlush(display);
    return;
  }
}

void X11WindowBackend::EndTransfer(std::size_t index) {
  const ::Window requestor = transfers[index]->requestor;
  transfers.erase(transfers.begin() + std::ptrdiff_t(index));
  for (const std::unique_ptr<Transfer>& other : transfers)
    if (other->requestor == requestor) return;
  XSelectInput(display, requestor, NoEventMask);
}

void X11WindowBackend::DropIdleTransfers() {
  const auto now = std::chrono::steady_clock::now();
  bool dropped = false;
  for (std::size_t index = transfers.size(); index-- > 0;) {
    if (now - transfers[index]->lastStep < std::chrono::milliseconds(kTransferIdleMilliseconds)) continue;
    EndTransfer(index);
    dropped = true;
  }
  if (dropped) XFlush(display);
}

bool X11WindowBackend::WaitForClipboardEvent(XEvent& x, std::int32_t type, unsigned long property,
                                             unsigned long target) {
  Awaited awaited{clipboardWindow, type, property, target};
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
  ClipboardStatus status = ClipboardStatus::kNoData;
  bytes.clear();
  try {
    status = ReceiveSelection(target, bytes);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    status = ClipboardStatus::kMemory;
  }
  if (status != ClipboardStatus::kOk) std::string().swap(bytes);
  return status;
}

ClipboardStatus X11WindowBackend::ReceiveSelection(unsigned long target, std::string& bytes) {
  const Atom property = Intern("KELVORY_CLIPBOARD");
  const Atom incremental = Intern("INCR");
  const ::Window window = ClipboardWindow();
  XDeleteProperty(display, window, property);
  XConvertSelection(display, Intern("CLIPBOARD"), target, property, window, CurrentTime);
  XEvent x;
  if (!WaitForClipboardEvent(x, SelectionNotify, property, target) || x.xselection.property == None)
    return ClipboardStatus::kNoData;
  // The property's type, format, item count and the bytes left beyond the items read; only the
  // first `longs` 32-bit units are taken, and the property is deleted when nothing is left.
  struct Read {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    XData data{nullptr, XFree};
  };
  auto read = [&](long longs, bool remove) {
    Read result;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, longs, remove ? True : False, AnyPropertyType, &result.type,
                       &result.format, &result.count, &result.after, &data);
    result.data.reset(data);
    return result;
  };
  // Appends the property's bytes of 8-bit text and deletes it; false when it holds other data.
  auto take = [&](unsigned long size, bool& empty) {
    Read piece = read(long((size + 3) / 4), true);
    empty = piece.count == 0;
    if (empty) return true;
    if (piece.format != 8 || piece.data == nullptr) return false;
    bytes.append(reinterpret_cast<const char*>(piece.data.get()), piece.count);
    return true;
  };
  Read head = read(0, false);
  bool empty = false;
  if (head.type != incremental) {
    if (head.after > kClipboardReadLimit) {
      XDeleteProperty(display, window, property);
      return ClipboardStatus::kAccessFailed;
    }
    return take(head.after, empty) ? ClipboardStatus::kOk : ClipboardStatus::kNoData;
  }
  // In pieces. The announcement holds the whole size, at least: beyond what we read, the
  // transfer is refused before it starts. Its property is left alone, since deleting it would ask
  // for the first piece.
  Read announcement = read(1, false);
  if (announcement.format == 32 && announcement.count == 1 &&
      (*reinterpret_cast<const unsigned long*>(announcement.data.get()) & 0xFFFFFFFF) > kClipboardReadLimit)
    return ClipboardStatus::kAccessFailed;
  // Deleting the property asks for the next piece; an empty piece ends it. The owner's
  // announcement told of a new value too: that one is no piece.
  Awaited stale{window, PropertyNotify, property, target};
  while (XCheckIfEvent(display, &x, IsAwaited, reinterpret_cast<XPointer>(&stale)) == True) {
  }
  XDeleteProperty(display, window, property);
  XFlush(display);
  for (;;) {
    if (!WaitForClipboardEvent(x, PropertyNotify, property, target)) return ClipboardStatus::kNoData;
    const Read measured = read(0, false);
    // A piece beyond what we read is left where it is: taking it would ask for the next.
    if (bytes.size() + measured.after > kClipboardReadLimit) return ClipboardStatus::kAccessFailed;
    if (!take(measured.after, empty)) return ClipboardStatus::kNoData;
    XFlush(display);
    if (empty) return ClipboardStatus::kOk;
  }
}

ClipboardStatus X11WindowBackend::GetClipboardText(ClipboardForm form, std::string& bytes) {
  errno = 0;
  if (!OnOwnThread() || ClipboardWindow() == 0) return ClipboardStatus::kOpenFailed;
  const ::Window owner = XGetSelectionOwner(display, Intern("CLIPBOARD"));
  if (owner == None) return ClipboardStatus::kNoData;
  if (owner == clipboardWindow && clipboardOwned && clipboardText != nullptr) {
    if (clipboardText->size() > kClipboardReadLimit) return ClipboardStatus::kAccessFailed;
    bytes = form == ClipboardForm::kUTF8 ? *clipboardText : Latin1FromUTF8(*clipboardText);
    return ClipboardStatus::kOk;
  }
  return ReadSelection(form == ClipboardForm::kUTF8 ? Intern("UTF8_STRING") : XA_STRING, bytes);
}

}  // namespace platform
