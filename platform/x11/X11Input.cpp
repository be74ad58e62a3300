// Input of the X11 back end: mouse, keys and focus as the window system's events, the pointer
// grab, cursors, the pointer's position, and keys sent on to the host.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/X11WindowState.h"

namespace platform {

namespace {

// The wheel buttons 4 and 5 count here too when a release checks whether another button is still
// held.
constexpr unsigned int kButtonMasks = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

// Left, middle and right are 0x01, 0x02 and 0x04; Control is 0x10, Alt 0x20, Shift 0x40. Control
// with the left button gives 0x11. Other bits of the state, such as Caps Lock, are dropped.
std::uint8_t ModifiersFromState(unsigned int state) {
  std::uint8_t modifiers = 0;
  if ((state & Button1Mask) != 0) modifiers |= 0x01;
  if ((state & Button2Mask) != 0) modifiers |= 0x02;
  if ((state & Button3Mask) != 0) modifiers |= 0x04;
  if ((state & ControlMask) != 0) modifiers |= 0x10;
  if ((state & Mod1Mask) != 0) modifiers |= 0x20;
  if ((state & ShiftMask) != 0) modifiers |= 0x40;
  return modifiers;
}

// The modifier bit a key is itself, 0 for other keys.
std::uint8_t ModifierOfKey(KeySym symbol) {
  // Meta shares the bit of Alt, just as the key table gives both the same code.
  switch (symbol) {
    case XK_Control_L:
    case XK_Control_R: return 0x10;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return 0x20;
    case XK_Shift_L:
    case XK_Shift_R: return 0x40;
    default: return 0;
  }
}

// X buttons 1, 2, 3 are left, middle, right; the framework counts left, right, middle.
std::int32_t ButtonIndex(unsigned int button) { return button == 1 ? 0 : button == 3 ? 1 : 2; }

// The bits follow X's order, unlike ButtonIndex: the right button, X's 3, has index 1 but bit
// 0x04. Callers pass 1 to 3; a higher number would count as the right button.
std::uint8_t ButtonBit(unsigned int button) { return button == 1 ? 0x01 : button == 2 ? 0x02 : 0x04; }

// The UTF-16 units of UTF-8 text; a broken sequence becomes U+FFFD.
std::vector<std::uint16_t> UnitsFromUTF8(const char* text, std::size_t size) {
  std::vector<std::uint16_t> units;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t index = 0; index < size;) {
    unsigned char first = bytes[index];
    std::uint32_t code = 0xFFFD;
    // The leading bits give the length: 110 starts two bytes, 1110 three, 11110 four. A stray
    // continuation byte or an invalid lead gives 0.
    std::size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence cut off by the end of the text, costs one byte and yields one
    // U+FFFD.
    if (length == 0 || index + length > size) {
      ++index;
    } else {
      // The mask keeps the payload of the lead byte, 0x0F for three bytes. E2 82 AC starts as 2,
      // becomes 0x82, then 0x20AC, the euro sign.
      code = length == 1 ? first : first & (0x7F >> length);
      bool valid = true;
      for (std::size_t next = 1; next < length; ++next) {
        if ((bytes[index + next] & 0xC0) != 0x80) valid = false;
        code = (code << 6) | (bytes[index + next] & 0x3F);
      }
      // After a broken sequence only the lead byte is skipped, so a good character right behind it
      // is still read.
      index += valid ? length : 1;
      if (!valid || code > 0x10FFFF) code = 0xFFFD;
    }
    // Beyond U+FFFF a character needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back(std::uint16_t(0xD800 + (code >> 10)));
      units.push_back(std::uint16_t(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(std::uint16_t(code));
    }
  }
  return units;
}

// The pointer's place on the screen and the state of the buttons and modifier keys.
unsigned int QueryPointer(Display* display, NativePoint& position) {
  ::Window root = 0;
  ::Window child = 0;
  int windowX = 0, windowY = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &position.x, &position.y, &windowX, &windowY,
                &mask);
  // The mask has the same bits as the state of an event, so ModifiersFromState can read it.
  return mask;
}

::Window CurrentFocus(Display* display) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

// The details of a focus event whose window is the focus window itself, not one of its ancestors.
bool IsFocusWindowDetail(int detail) {
  return detail == NotifyAncestor || detail == NotifyInferior || detail == NotifyNonlinear;
}

NativePoint Translate(Display* display, ::Window from, ::Window to, const NativePoint& point) {
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, from, to, point.x, point.y, &x, &y, &child);
  return {x, y};
}

}  // namespace

// Turns one X event into none, one or several native events at the end of pending. state belongs
// to the window the event names and supplies its input context.
void X11WindowBackend::TranslateInput(XEvent& x, WindowState& state) {
  NativeEvent event;
  event.window = x.xany.window;
  // Buttons, motion and keys carry a server time; focus and leave events keep the default one.
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
      event.time = std::uint32_t(x.xbutton.time);
      break;
    case MotionNotify:
      event.time = std::uint32_t(x.xmotion.time);
      break;
    case KeyPress:
    case KeyRelease:
      event.time = std::uint32_t(x.xkey.time);
      break;
    default:
      break;
  }
  switch (x.type) {
    case ButtonPress: {
      const unsigned int button = x.xbutton.button;
      event.x = x.xbutton.x;
      event.y = x.xbutton.y;
      event.modifiers = ModifiersFromState(x.xbutton.state);
      // X reports a wheel step as a press of button 4 (up) or 5 (down), worth 120 or -120 here.
      // The matching release is dropped in the ButtonRelease case.
      if (button == 4 || button == 5) {
        event.kind = NativeEvent::kWheel;
        event.wheelDelta = button == 4 ? 120 : -120;
        pending.push_back(event);
        return;
      }
      if (button > 5) return;
      // X gives the state from before the press, so the pressed button has to be added; a release
      // takes its button away for the same reason.
      event.modifiers |= ButtonBit(button);
      event.button = ButtonIndex(button);
      // The second press of a double click arrives as kDoubleClick in place of kButtonDown, not in
      // addition to it.
      event.kind = doubleClicks.OnPress(event.button, event.window, event.x, event.y, std::uint32_t(x.xbutton.time))
                       ? NativeEvent::kDoubleClick
                       : NativeEvent::kButtonDown;
      // The framework asked for the pointer before: now that a button holds it, the grab is ours.
      if (captureWindow == event.window && !grabbed) GrabPointer(event.window);
      pending.push_back(event);
      return;
    }
    case ButtonRelease: {
      const unsigned int button = x.xbutton.button;
      if (button < 1 || button > 3) return;
      event.kind = NativeEvent::kButtonUp;
      event.x = x.xbutton.x;
      event.y = x.xbutton.y;
      event.button = ButtonIndex(button);
      event.modifiers = std::uint8_t(ModifiersFromState(x.xbutton.state) & ~ButtonBit(button));
      pending.push_back(event);
      // The grab lasts while a button is held; the framework keeps its capture after it.
      if (grabbed && (x.xbutton.state & kButtonMasks & ~(Button1Mask << (button - 1))) == 0) UngrabPointer();
      return;
    }
    case MotionNotify:
      event.kind = NativeEvent::kMotion;
      event.x = x.xmotion.x;
      event.y = x.xmotion.y;
      event.modifiers = ModifiersFromState(x.xmotion.state);
      pending.push_back(event);
      return;
    case KeyPress:
    case KeyRelease: {
      // The queue is checked first because XPeekEvent blocks when there is nothing to peek at.
      if (x.type == KeyRelease && XEventsQueued(display, QueuedAfterReading) > 0) {
        // A held key repeats as release and press at one time: only the presses count.
        XEvent next;
        XPeekEvent(display, &next);
        // Same window, key and time mark a repeat. This release is dropped, so a held key gives a
        // row of key downs and a single key up at its end.
        if (next.type == KeyPress && next.xkey.window == x.xkey.window && next.xkey.keycode == x.xkey.keycode &&
            next.xkey.time == x.xkey.time)
          return;
      }
      event.kind = x.type == KeyPress ? NativeEvent::kKeyDown : NativeEvent::kKeyUp;
      // Index 0 is the symbol without Shift, so a key keeps one code whether or not Shift is held.
      const KeySym pressed = XLookupKeysym(&x.xkey, 0);
      event.keyCode = VirtualKeyFromKeySym(pressed);
      // The state is the one before the key: a modifier key's own event holds the state it makes.
      event.modifiers = ModifiersFromState(x.xkey.state);
      // Pressing Shift alone comes with state 0 and is reported as 0x40; releasing it comes with
      // Shift set and is reported as 0.
      if (const std::uint8_t own = ModifierOfKey(pressed); own != 0)
        event.modifiers = std::uint8_t(x.type == KeyPress ? event.modifiers | own : event.modifiers & ~own);
      // The raw key code and state are kept so that ForwardKey can rebuild the X event from them.
      event.nativeKey = x.xkey.keycode;
      event.nativeState = x.xkey.state;
      pending.push_back(event);
      // Characters follow the key down that makes them; a release makes none.
      if (x.type != KeyPress) return;
      char text[64];
      KeySym symbol = 0;
      std::vector<std::uint16_t> units;
      if (state.inputContext != nullptr) {
        Status status = 0;
        int length = Xutf8LookupString(state.inputContext, &x.xkey, text, sizeof text, &symbol, &status);
        // A positive length isn't enough: when the text overflows the buffer, the length is the
        // size needed and the buffer holds nothing usable. These two statuses say that there is
        // text.
        if (length > 0 && (status == XLookupChars || status == XLookupBoth))
          units = UnitsFromUTF8(text, std::size_t(length));
      } else {
        // Without an input method: the 8-bit text, one character per byte.
        int length = XLookupString(&x.xkey, text, sizeof text, &symbol, nullptr);
        for (int index = 0; index < length; ++index) units.push_back(static_cast<unsigned char>(text[index]));
      }
      // One event goes out per UTF-16 unit, so a character beyond U+FFFF arrives as two events,
      // high surrogate first.
      for (std::uint16_t unit : units) {
        NativeEvent character;
        character.kind = NativeEvent::kCharacter;
        character.window = event.window;
        character.character = unit;
        character.modifiers = event.modifiers;
        pending.push_back(character);
      }
      return;
    }
    case FocusIn:
      // NotifyPointer concerns a window that merely lies under the pointer; it hasn't gained the
      // focus itself.
      if (x.xfocus.detail == NotifyPointer) return;
      // A gain the server has taken back since (a later request focused another window) is
      // dropped: answered by focusing this window again, two windows would hand the focus to and
      // fro for ever, and their reports would keep the GUI queue from ever being empty.
      if (IsFocusWindowDetail(x.xfocus.detail) && CurrentFocus(display) != event.window) return;
      // The input context follows the focus of its window, so that the input method knows where
      // composed text goes.
      if (state.inputContext != nullptr) XSetICFocus(state.inputContext);
      event.kind = NativeEvent::kFocusIn;
      pending.push_back(event);
      return;
    case FocusOut: {
      if (x.xfocus.detail == NotifyPointer) return;
      if (state.inputContext != nullptr) XUnsetICFocus(state.inputContext);
      // Another client's grab takes the pointer from us too.
      if (x.xfocus.mode == NotifyGrab) {
        // Both fields are cleared without an ungrab, as the pointer is no longer ours to release.
        if (captureWindow == event.window) {
          grabbed = false;
          captureWindow = 0;
          pending.push_back(NativeEvent{NativeEvent::kCaptureLost, event.window, {}});
        }
        // During a grab the focus window stays the same, so no kFocusOut is reported.
        return;
      }
      ::Window focus = 0;
      int revert = 0;
      XGetInputFocus(display, &focus, &revert);
      event.kind = NativeEvent::kFocusOut;
      // Names the window that has the focus now if it is one of ours, and 0 if the focus went to
      // another client or nowhere.
      event.otherWindow = windows.count(focus) != 0 ? focus : 0;
      pending.push_back(event);
      return;
    }
    case LeaveNotify:
      // Crossings caused by a grab starting or ending are not the pointer really leaving, and they
      // keep the tracking in place. A real leave uses it up: TrackMouseLeave must be called again
      // before the next one is reported.
      if (x.xcrossing.mode != NotifyNormal || leaveTracked.erase(event.window) == 0) return;
      event.kind = NativeEvent::kMouseLeave;
      pending.push_back(event);
      return;
    default:
      return;
  }
}

// A negative touchOpcode matches no event. Once XGetEventData has succeeded, the data must be
// given back with XFreeEventData, so the code below has no early return.
void X11WindowBackend::TranslateTouch(XEvent& x) {
  if (touchOpcode < 0 || x.xcookie.extension != touchOpcode || XGetEventData(display, &x.xcookie) == False) return;
  const auto* touch = static_cast<const XIDeviceEvent*>(x.xcookie.data);
  if (FindWindow(touch->event) != nullptr &&
      (touch->evtype == XI_TouchBegin || touch->evtype == XI_TouchUpdate || touch->evtype == XI_TouchEnd)) {
    NativeEvent event;
    event.kind = touch->evtype == XI_TouchBegin    ? NativeEvent::kTouchDown
                 : touch->evtype == XI_TouchUpdate ? NativeEvent::kTouchUpdate
                                                   : NativeEvent::kTouchUp;
    event.window = touch->event;
    // The touch number stays the same from begin to end and tells fingers apart.
    event.pointerId = touch->detail;
    event.pointerFlags = kPointerFirstButton | (touch->evtype != XI_TouchEnd ? kPointerInContact : 0);
    // Touch points are screen coordinates, unlike the window coordinates of mouse events, rounded
    // to the nearest pixel: 99.6 becomes 100.
    event.x = std::int32_t(std::lround(touch->root_x));
    event.y = std::int32_t(std::lround(touch->root_y));
    event.modifiers = ModifiersFromState(unsigned(touch->mods.effective));
    pending.push_back(event);
  }
  XFreeEventData(display, &x.xcookie);
}

// With owner events off, the pointer is reported relative to this window wherever it is, even
// outside it. The server may refuse the grab; grabbed then stays false, and the next button press
// in the capture window tries again.
void X11WindowBackend::GrabPointer(NativeWindowId window) {
  int result = XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                            GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  grabbed = result == GrabSuccess;
}

// captureWindow is left alone: giving the server's grab back doesn't end the framework's capture.
void X11WindowBackend::UngrabPointer() {
  XUngrabPointer(display, CurrentTime);
  XFlush(display);
  grabbed = false;
}

// The window to raise and the window to focus are handled separately; an unknown or gone one is
// skipped without holding up the other. As with the other calls here, nothing happens off the back
// end's own thread.
void X11WindowBackend::ActivateWindow(NativeWindowId foreground, NativeWindowId focus) {
  if (!OnOwnThread()) return;
  // A host's window is the host's to raise.
  WindowState* front = FindWindow(foreground);
  if (front != nullptr && !front->gone && !front->embedded) XRaiseWindow(display, foreground);
  WindowState* focused = FindWindow(focus);
  if (focused != nullptr && !focused->gone) {
    XWindowAttributes attributes{};
    // The server refuses the focus to a window that is not on the screen.
    if (XGetWindowAttributes(display, focus, &attributes) != 0 && attributes.map_state == IsViewable)
      XSetInputFocus(display, focus, RevertToParent, CurrentTime);
  }
  XFlush(display);
}

// Passing 0, or a window that isn't ours, releases the capture. Asking again for the window that
// already has it changes nothing and reports nothing.
void X11WindowBackend::SetCapture(NativeWindowId window) {
  if (!OnOwnThread() || window == captureWindow) return;
  NativeWindowId previous = captureWindow;
  // A grab names its window, so the old one is given back before another window can take it.
  if (grabbed) UngrabPointer();
  captureWindow = window != 0 && FindWindow(window) != nullptr ? window : 0;
  NativePoint position;
  // Only a held button makes the grab ours; otherwise the framework alone keeps the capture.
  if (captureWindow != 0 && (QueryPointer(display, position) & (Button1Mask | Button2Mask | Button3Mask)) != 0)
    GrabPointer(captureWindow);
  // The previous holder is told in every case, also when the capture is simply released. The
  // report waits in pending like the other events.
  if (previous != 0) pending.push_back(NativeEvent{NativeEvent::kCaptureLost, previous, {}});
}

// Each shape's cursor is made at its first use, then kept in shapeCursors and shared by all
// windows.
void X11WindowBackend::SetCursor(NativeWindowId window, NativeCursorShape shape) {
  if (!OnOwnThread() || FindWindow(window) == nullptr) return;
  const auto key = static_cast<std::int32_t>(shape);
  auto found = shapeCursors.find(key);
  if (found == shapeCursors.end()) {
    Cursor cursor = 0;
    if (shape == NativeCursorShape::kHidden) {
      // An empty picture.
      char empty[1] = {0};
      // The same blank bitmap serves as picture and as mask; a mask bit of 0 draws nothing, so no
      // pixel shows.
      Pixmap blank = XCreateBitmapFromData(display, window, empty, 1, 1);
      XColor black{};
      cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
      // The cursor no longer needs the bitmap once it has been created.
      XFreePixmap(display, blank);
    } else {
      // The shape's number is the index, so the order here must follow NativeCursorShape, and a
      // shape added there needs its entry here.
      static constexpr unsigned int kFontShapes[] = {XC_left_ptr, XC_watch, XC_crosshair, XC_xterm,
                                                     XC_hand2, XC_X_cursor, XC_fleur, XC_bottom_right_corner,
                                                     XC_sb_v_double_arrow, XC_sb_h_double_arrow, XC_center_ptr, XC_pencil};
      cursor = XCreateFontCursor(display, kFontShapes[key]);
    }
    found = shapeCursors.emplace(key, cursor).first;
  }
  XDefineCursor(display, window, found->second);
  XFlush(display);
}

// pixels must hold width times height values, row after row without gaps. A size outside 1 to
// 1024, or a failed allocation, gives 0 in place of a cursor.
NativeCursorId X11WindowBackend::CreateImageCursor(const std::uint32_t* pixels, std::int32_t width,
                                                   std::int32_t height, std::int32_t hotSpotX, std::int32_t hotSpotY) {
  if (!OnOwnThread() || width <= 0 || height <= 0 || width > 1024 || height > 1024) return 0;
  XcursorImage* image = XcursorImageCreate(width, height);
  if (image == nullptr) return 0;
  // The hot spot must lie inside the picture: for a width of 32, an x of 40 becomes 31.
  image->xhot = XcursorDim(std::clamp(hotSpotX, 0, width - 1));
  image->yhot = XcursorDim(std::clamp(hotSpotY, 0, height - 1));
  // Alpha is 0 or 255 only, so the pixels are premultiplied as they stand.
  for (std::int64_t index = 0; index < std::int64_t{width} * height; ++index) image->pixels[index] = pixels[index];
  Cursor cursor = XcursorImageLoadCursor(display, image);
  XcursorImageDestroy(image);
  // The set records which cursors came from here; SetImageCursor and DestroyCursor ignore any id
  // that isn't in it.
  if (cursor != 0) imageCursors.insert(cursor);
  return cursor;
}

void X11WindowBackend::SetImageCursor(NativeWindowId window, NativeCursorId cursor) {
  if (!OnOwnThread() || FindWindow(window) == nullptr || imageCursors.count(cursor) == 0) return;
  XDefineCursor(display, window, cursor);
  XFlush(display);
}

void X11WindowBackend::DestroyCursor(NativeCursorId cursor) {
  // Erasing comes first, so destroying a cursor twice frees it once. A window still showing it
  // keeps it, since the server holds the picture until its last use ends.
  if (!OnOwnThread() || imageCursors.erase(cursor) == 0) return;
  XFreeCursor(display, cursor);
}

NativePoint X11WindowBackend::GetPointerPosition() {
  NativePoint position;
  if (OnOwnThread()) QueryPointer(display, position);
  return position;
}

NativePoint X11WindowBackend::ScreenToWindow(NativeWindowId window, const NativePoint& point) {
  // For an unknown or gone window, or on another thread, the point comes back unchanged.
  WindowState* state = OnOwnThread() ? FindWindow(window) : nullptr;
  if (state == nullptr || state->gone) return point;
  return Translate(display, DefaultRootWindow(display), window, point);
}

NativePoint X11WindowBackend::WindowToScreen(NativeWindowId window, const NativePoint& point) {
  WindowState* state = OnOwnThread() ? FindWindow(window) : nullptr;
  if (state == nullptr || state->gone) return point;
  return Translate(display, window, DefaultRootWindow(display), point);
}

void X11WindowBackend::WarpPointer(const NativePoint& screenPoint) {
  if (!OnOwnThread()) return;
  // With no source window the move is unconditional, and with the root as target the point is in
  // screen coordinates.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screenPoint.x, screenPoint.y);
  // Waits until the server has carried out the warp, so that its motion is already in the queue
  // when the loop below empties it.
  XSync(display, False);
  // The motion the warp made is no user's.
  XEvent motion;
  while (XCheckMaskEvent(display, PointerMotionMask, &motion) == True) {
  }
  // Motion already translated goes as well, as it reports places from before the warp. Events of
  // other kinds keep their order.
  for (auto event = pending.begin(); event != pending.end();)
    event = event->kind == NativeEvent::kMotion ? pending.erase(event) : event + 1;
}

void X11WindowBackend::TrackMouseLeave(NativeWindowId window) {
  if (OnOwnThread() && FindWindow(window) != nullptr) leaveTracked.insert(window);
}

// Asks the server for the state at this moment, which may be ahead of the events still waiting in
// pending.
std::uint8_t X11WindowBackend::GetModifiers() {
  if (!OnOwnThread()) return 0;
  NativePoint position;
  return ModifiersFromState(QueryPointer(display, position));
}

std::vector<NativeTopLevelWindow> X11WindowBackend::ListTopLevelWindows() {
  std::vector<NativeTopLevelWindow> list;
  if (!OnOwnThread()) return list;
  const ::Window rootWindow = DefaultRootWindow(display);
  for (auto& [id, state] : windows) {
    if (!state->embedded || state->gone) continue;
    // The host's window's ancestor just below the root: the host's main window.
    ::Window current = id;
    ::Window below = 0;
    // below trails current by one step. If our window sits in A, A in B and B on the root, the
    // climb ends with current at the root and below at B. The limit of 64 levels bounds the number
    // of server requests.
    for (int depth = 0; depth < 64 && current != 0 && current != rootWindow; ++depth) {
      ::Window root = 0;
      ::Window parent = 0;
      ::Window* children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) break;
      // Xlib allocates the list of children even though only the parent is wanted.
      if (children != nullptr) XFree(children);
      below = current;
      current = parent;
    }
    // Skips a climb that never reached the root, and a window lying directly on the root, which
    // has no host around it.
    if (current != rootWindow || below == 0 || below == id) continue;
    XWindowAttributes attributes{};
    NativeTopLevelWindow entry;
    entry.id = below;
    // If the window can't be read, the zeroed attributes give an empty rectangle and the entry is
    // listed as not visible. Its parent is the root, so x and y are screen coordinates.
    entry.rectReadable = XGetWindowAttributes(display, below, &attributes) != 0;
    entry.visible = entry.rectReadable && attributes.map_state == IsViewable;
    entry.rect = {attributes.x, attributes.y, attributes.width, attributes.height};
    list.push_back(entry);
  }
  return list;
}

// Rebuilds the X event from the raw code and state that TranslateInput stored. An event without a
// raw key code has nothing to send.
void X11WindowBackend::ForwardKey(NativeWindowId target, const NativeEvent& key) {
  // Characters come from the key itself at the other end.
  if (!OnOwnThread() || key.nativeKey == 0 || key.kind == NativeEvent::kCharacter) return;
  XEvent sent{};
  sent.xkey.type = key.kind == NativeEvent::kKeyUp ? KeyRelease : KeyPress;
  sent.xkey.display = display;
  sent.xkey.window = target;
  sent.xkey.root = DefaultRootWindow(display);
  sent.xkey.subwindow = None;
  sent.xkey.time = CurrentTime;
  sent.xkey.x = sent.xkey.y = sent.xkey.x_root = sent.xkey.y_root = 1;
  sent.xkey.same_screen = True;
  sent.xkey.keycode = key.nativeKey;
  sent.xkey.state = key.nativeState;
  // Propagation is on: if no client has selected these key events on the target, the event climbs
  // to the nearest ancestor where one has.
  XSendEvent(display, target, True, key.kind == NativeEvent::kKeyUp ? KeyReleaseMask : KeyPressMask, &sent);
  XFlush(display);
}

}  // namespace platform
