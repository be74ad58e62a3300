// Files dropped on our windows by the drag-and-drop protocol of X (XDND): only a text/uri-list
// offer is taken, and only its local files reach the window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>

#include "platform/windows/DroppedFiles.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/X11WindowState.h"

namespace platform {

// Xlib takes format 32 data as C longs, even where a long has 64 bits, so the five values are
// passed as longs and copied one by one.
void SendClientMessage(Display* display, ::Window target, Atom type, const long (&values)[5]) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.display = display;
  message.xclient.window = target;
  message.xclient.message_type = type;
  message.xclient.format = 32;
  for (int index = 0; index < 5; ++index) message.xclient.data.l[index] = values[index];
  // An empty event mask sends the message to the client that created the target window, whatever
  // events that client has selected.
  XSendEvent(display, target, False, NoEventMask, &message);
  XFlush(display);
}

// The first slot names our window, read from drag.window, so drag must still be filled in here;
// callers reset it after the call.
void X11WindowBackend::SendDropMessage(unsigned long target, const char* type, long first, long second, long third,
                                       long fourth) {
  SendClientMessage(display, target, Intern(type), {long(drag.window), first, second, third, fourth});
}

// One drag runs as enter, positions, then leave or drop. Enter fills drag, each position is
// answered with a status, and a drop asks for the data, which ReceiveDrop takes in and
// acknowledges.
void X11WindowBackend::HandleDropMessage(XEvent& x) {
  const XClientMessageEvent& message = x.xclient;
  const ::Atom uriList = Intern("text/uri-list");
  const auto source = static_cast<unsigned long>(message.data.l[0]);
  if (message.message_type == Intern("XdndEnter")) {
    drag = {source, message.window, false};
    // Bit 0 clear means the types fit into slots 2 to 4 of the message itself.
    if ((message.data.l[1] & 1) == 0) {
      for (int index = 2; index < 5; ++index) drag.offersFiles |= ::Atom(message.data.l[index]) == uriList;
      return;
    }
    // More than three types: the source lists them all.
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 256 types are read. Xlib hands format 32 items back
    // as longs, which is why the data can be read as an Atom array.
    if (XGetWindowProperty(display, source, Intern("XdndTypeList"), 0, 256, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* types = reinterpret_cast<const ::Atom*>(data);
      for (unsigned long index = 0; index < count; ++index) drag.offersFiles |= types[index] == uriList;
    }
    if (data != nullptr) XFree(data);
    return;
  }
  // A message from another source, or for another window than the one entered, doesn't belong to
  // the current drag.
  if (drag.source != source || drag.window != message.window) return;
  // In the status, bit 0 accepts the drop and bit 1 asks for further positions: 3 for files, 2 for
  // anything else.
  if (message.message_type == Intern("XdndPosition")) {
    // Accepted or not, anywhere in the window; positions keep coming.
    SendDropMessage(source, "XdndStatus", drag.offersFiles ? 3 : 2, 0, 0,
                    drag.offersFiles ? long(Intern("XdndActionCopy")) : 0);
  } else if (message.message_type == Intern("XdndLeave")) {
    drag = {};
  } else if (message.message_type == Intern("XdndDrop")) {
    // A refused drop is answered too, since the source waits for the finish message.
    if (!drag.offersFiles) {
      SendDropMessage(source, "XdndFinished", 0, 0, 0, 0);
      drag = {};
      return;
    }
    // The source writes the list into a property of our window, under the time stamp of the drop.
    // drag stays filled, because ReceiveDrop checks the reply against it.
    XConvertSelection(display, Intern("XdndSelection"), uriList, Intern("KELVORY_DROP"), drag.window,
                      ::Time(message.data.l[2]));
    XFlush(display);
  }
}

void X11WindowBackend::ReceiveDrop(XEvent& x) {
  if (drag.source == 0 || x.xselection.requestor != drag.window) return;
  NativeEvent event;
  event.kind = NativeEvent::kDrop;
  event.window = drag.window;
  // None means the source could not convert the data; paths then stays empty and the drop is
  // reported as not taken.
  if (x.xselection.property != None) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The whole list, however long its paths.
    if (XGetWindowProperty(display, drag.window, x.xselection.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
      event.paths = ParseDroppedFiles(std::string(reinterpret_cast<const char*>(data), count));
    if (data != nullptr) XFree(data);
  }
  const bool taken = !event.paths.empty();
  // taken is worked out first because the move empties the event that holds the paths.
  if (taken) pending.push_back(std::move(event));
  SendDropMessage(drag.source, "XdndFinished", taken ? 1 : 0, taken ? long(Intern("XdndActionCopy")) : 0, 0, 0);
  drag = {};
}

}  // namespace platform
