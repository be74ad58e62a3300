/*
 * Turns a native window message into calls on the client that owns the window. YWindowProc looks
 * up the window's record, enters the GUI lock and passes a shared context to HandleMessage, which
 * picks the handler by message kind. Key and mouse handlers build a YInputEvent and dispatch it to
 * the client; mouse input first passes through WndProcMouse, which settles modality, activation
 * and held input. Key handlers leave their result in the context, where it outlives an exception
 * thrown afterwards.
 */
#include "gui/windows/YWindowProc.h"

#include <algorithm>

#include "foundation/events/YInputStateScope.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/text/YStringList.h"
#include "foundation/text/YUTF8Codec.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/TouchInput.h"
#include "gui/windows/YInputEvent.h"
#include "gui/windows/YWindows.h"
#include "platform/PlatformClock.h"
#include "storage/files/YFile.h"

namespace {

using Message = YWindowSystem::Message;

// What one message's handlers share.
struct ProcContext {
  YWindowSystem& system;
  YWindowDrawer& record;
  YWindowClient& client;
  Message& message;
  // Set by the key handlers, which return nothing themselves; YWindowProc also falls back on it
  // when a handler throws.
  std::int64_t result = 0;
};

YInputEvent MakeEvent(YWindowClient& client, std::int32_t type) {
  YInputEvent event;
  event.target = client.GetControl();
  event.type = type;
  return event;
}

// The modifiers the desktop gave with an input message; none for the other messages.
std::int32_t InputStateOf(const Message& message) {
  // Both range tests depend on the order of the Message kinds: a kind inserted between two bounds
  // is treated as input that carries modifiers.
  const bool keyOrMouse = message.kind >= Message::kKeyDown && message.kind <= Message::kMouseWheel;
  const bool touch = message.kind >= Message::kPointerUpdate && message.kind <= Message::kPointerUp;
  return keyOrMouse || touch ? message.data.modifiers : YInputStateScope::kNone;
}

// One key or character: dispatched with the pointer's position and the modifiers of its own
// message; unhandled keys go to the host's main window while forwarding is on.
void HandleKeyInput(ProcContext& context, const char* label, YInputEvent event) {
  Guarded(label, [&] {
    // With keyboard input off the result stays 0 and the key is not forwarded to the host either.
    if (!context.system.IsKeyboardInputEnabled()) return;
    YPoint position = context.system.GetCursorWindowPosition(context.client);
    event.x = position.x;
    event.y = position.y;
    event.modifiers = context.message.data.modifiers;
    // A window a key closed leaves no click behind to swallow: the next click counts at once.
    const bool heldBefore = context.system.IsInputHeld();
    // Stored in the context at once, so a failure in the steps below does not lose the fact that
    // the key was handled.
    context.result = context.client.DispatchEvent(event);
    // A hold that was already on before this key is left to run its course.
    if (!heldBefore) context.system.EndInputHold();
    if (context.result != 0) return;
    context.result = DefaultWindowProc(context.message);
    if (context.result != 0 || !GetGPUSettings().forwardPluginKeyboardInput || GetGlobalOptions().hostQuirk.load())
      return;
    platform::NativeWindowId host = context.system.FindHostMainWindow();
    // Sending the key to the window it came from would only bring it back to where it has just
    // gone unhandled.
    if (host == 0 || host == context.message.window) return;
    platform::NativeEvent key = context.message.data;
    // The message and the native event number their kinds separately, so the copy's kind is set
    // anew; what is neither a key up nor a character goes out as a key down.
    key.kind = context.message.kind == Message::kKeyUp  ? platform::NativeEvent::kKeyUp
               : context.message.kind == Message::kChar ? platform::NativeEvent::kCharacter
                                                        : platform::NativeEvent::kKeyDown;
    context.system.GetBackend().ForwardKey(host, key);
  });
}

void HandleKeyMessage(ProcContext& context, const char* label, std::int32_t type, std::int32_t keyCode) {
  YInputEvent event = MakeEvent(context.client, type);
  event.key = keyCode;
  HandleKeyInput(context, label, event);
}

void HandleCharMessage(ProcContext& context, const char* label, std::uint16_t character) {
  YInputEvent event = MakeEvent(context.client, YInputEvent::kCharacter);
  event.character = character;
  event.key = character;
  HandleKeyInput(context, label, event);
}

// Tells the client it lost the activation, naming the control that gains it when that is one of
// the manager's top-level windows, otherwise null. For a dialog with focusGrace the loss is
// ignored during the first 100 milliseconds of its modal loop: at 99 nothing is sent, at 100 the
// event goes out.
void HandleKillFocus(ProcContext& context) {
  YWindowClient* other = nullptr;
  if (YWindowDrawer* taker = context.system.FindWindowRecord(context.message.data.otherWindow)) {
    YWindows* manager = YWindows::Get();
    if (manager != nullptr && manager->IsTopLevelWindow(taker->client)) other = taker->client;
  }
  YWindowFlags flags = context.client.GetWindowFlags();
  // A dialog that just started its modal loop loses the focus to its own set-up.
  if (flags.dialog && flags.focusGrace &&
      std::uint32_t(platform::MillisecondTicks() - context.system.GetModalLoopStart()) < 100)
    return;
  YInputEvent event = MakeEvent(context.client, YInputEvent::kActivation);
  event.activated = 0;
  event.otherWindow = other != nullptr ? other->GetControl() : nullptr;
  event.secondArgument = std::int64_t(reinterpret_cast<std::intptr_t>(event.otherWindow));
  context.client.DispatchEvent(event);
}

// The proposed outer size clamped to the limits; left and top stay.
void HandleSizing(ProcContext& context) {
  YWindowFlags flags = context.client.GetWindowFlags();
  // A reference into the message: the clamped size is handed back to the sender through it.
  platform::NativeRect& rect = context.message.data.rect;
  // A direction that cannot be resized takes its minimum as the maximum too, so with a minimum of
  // 200 any proposed width ends up as 201.
  std::int32_t maximumWidth = flags.resizableX ? flags.maximum.width : flags.minimum.width;
  std::int32_t maximumHeight = flags.resizableY ? flags.maximum.height : flags.minimum.height;
  // The minimum is applied last and wins over a smaller maximum. With limits of 200 and 500, a
  // proposed 600 becomes 501 and a proposed 100 becomes 201.
  rect.width = std::max(std::min(rect.width, maximumWidth + 1), flags.minimum.width + 1);
  rect.height = std::max(std::min(rect.height, maximumHeight + 1), flags.minimum.height + 1);
}

void HandleSize(ProcContext& context) {
  if (context.message.maximized) {
    // The work area of the window's own monitor; the maximised state and the restore rectangle
    // stay as they are.
    const YRect area = context.system.GetWindowWorkArea(context.client);
    context.system.ShowNativeWindow(context.client);
    context.system.SetWindowRect(context.client, area);
  } else {
    // For a size message x and y carry the new client width and height, not a position.
    context.client.OnNativeResize(context.message.data.x, context.message.data.y);
  }
  context.system.UpdateWindowScale(context.client, GetGPUSettings().highDpi);
}

std::int64_t HandleDrop(ProcContext& context) {
  // The client gets decoded, normalised paths rather than the raw UTF-8 bytes. Its answer does not
  // show in the result, since the default gives 0 as well.
  YStringList paths;
  for (const std::string& path : context.message.data.paths)
    paths.Add(YFile::NormalizePath(
        DecodeUTF8(reinterpret_cast<const std::uint8_t*>(path.data()), std::int64_t(path.size()), false)));
  if (context.client.OnFilesDropped(paths)) return 0;
  return DefaultWindowProc(context.message);
}

std::int64_t HandleMouse(ProcContext& context) {
  // Indexed by the distance from Message::kLeftDown, so the order must stay left, right, middle
  // like the message kinds.
  static constexpr std::int32_t kButtonTypes[] = {YInputEvent::kLeftDown, YInputEvent::kRightDown,
                                                  YInputEvent::kMiddleDown};
  YWindowSystem& system = context.system;
  const Message& message = context.message;
  YWindowClient& client = context.client;
  switch (message.kind) {
    case Message::kMouseMove:
      return WndProcMouse(system, message, client, YInputEvent::kMouseMove, 0, false, false);
    case Message::kLeftDown:
    case Message::kRightDown:
    case Message::kMiddleDown:
      return WndProcMouse(system, message, client, kButtonTypes[message.kind - Message::kLeftDown], 0, false, true);
    case Message::kLeftUp:
    case Message::kRightUp:
    case Message::kMiddleUp:
      // No table here: the offset is added to the event type itself, so the three button-up types
      // must be consecutive and in the same order as the message kinds.
      return WndProcMouse(system, message, client, YInputEvent::kLeftUp + (message.kind - Message::kLeftUp), 0, false,
                          false);
    case Message::kLeftDoubleClick:
    case Message::kRightDoubleClick:
    case Message::kMiddleDoubleClick: {
      std::int32_t button = message.kind - Message::kLeftDoubleClick;
      // The first try uses the message's position. The second press below is sent with
      // useCurrentState and so lands where the pointer is by then.
      std::int32_t result =
          WndProcMouse(system, message, client, YInputEvent::kLeftDoubleClick + button, 0, false, true);
      // A control that takes no double clicks gets a second press.
      if (result == 0) result = WndProcMouse(system, message, client, kButtonTypes[button], 0, true, true);
      return result;
    }
    case Message::kMouseWheel:
      // The wheel acts at the pointer's present position, not at the message's. As it does not
      // count as a press, an inactive window normally answers it with a hover update alone.
      return WndProcMouse(system, message, client, YInputEvent::kWheel, message.data.wheelDelta, true, false);
    default:
      return DefaultWindowProc(message);
  }
}

std::int64_t HandleMessage(ProcContext& context) {
  YWindowSystem& system = context.system;
  Message& message = context.message;
  YWindowClient& client = context.client;
  switch (message.kind) {
    case Message::kMove:
      client.SetWindowPosition(message.data.x, message.data.y);
      system.UpdateWindowScale(client, GetGPUSettings().highDpi);
      return DefaultWindowProc(message);
    case Message::kSize:
      HandleSize(context);
      return DefaultWindowProc(message);
    case Message::kSetFocus:
      // Activation may bring another window of the modal chain to the front, so the chain is asked
      // about afterwards, and a window outside the active one gets no activation event.
      client.ActivateWindow();
      if (client.IsInActiveModalChain()) {
        YInputEvent event = MakeEvent(client, YInputEvent::kActivation);
        event.activated = 1;
        event.firstArgument = 1;
        client.DispatchEvent(event);
      }
      return 0;
    case Message::kKillFocus:
      HandleKillFocus(context);
      return 0;
    case Message::kPaint:
      system.PaintPending(context.record);
      return 0;
    case Message::kClose:
      // A dialog's request is posted as a kUser message carrying its client, so it is acted on
      // outside this handler; other windows are asked to close right here.
      if (client.GetWindowFlags().dialog)
        system.PostMessage({Message::kUser, message.window, &client});
      else
        client.OnCloseRequest();
      return 0;
    case Message::kKeyDown:
      HandleKeyMessage(context, "Processing keyboard event KeyDown", YInputEvent::kKeyDown, message.data.keyCode);
      return context.result;
    case Message::kKeyUp:
      HandleKeyMessage(context, "Processing keyboard event KeyUp", YInputEvent::kKeyUp, message.data.keyCode);
      return context.result;
    case Message::kChar:
      HandleCharMessage(context, "Processing keyboard event Char", message.data.character);
      return context.result;
    case Message::kMouseMove:
    case Message::kLeftDown:
    case Message::kRightDown:
    case Message::kMiddleDown:
    case Message::kLeftUp:
    case Message::kRightUp:
    case Message::kMiddleUp:
    case Message::kLeftDoubleClick:
    case Message::kRightDoubleClick:
    case Message::kMiddleDoubleClick:
    case Message::kMouseWheel:
      return HandleMouse(context);
    case Message::kSizing:
      HandleSizing(context);
      return 0;
    case Message::kCaptureChanged:
      client.OnCaptureLost();
      return 0;
    case Message::kDropFiles:
      return HandleDrop(context);
    case Message::kPointerUpdate:
    case Message::kPointerDown:
    case Message::kPointerUp:
      HandlePointerMessage(system, message, client);
      return 0;
    case Message::kMouseLeave:
      if (system.IsMouseInputEnabled()) client.OnPointerLeftWindow();
      return 0;
    case Message::kShow:
    case Message::kHide:
      system.ShowOnGUIThread(message.window, message.kind == Message::kShow);
      return 0;
    default:
      return DefaultWindowProc(message);
  }
}

}  // namespace

// Does nothing with the message; the 0 reads as "not handled", which lets HandleKeyInput go on to
// forward the key.
std::int64_t DefaultWindowProc(const YWindowSystem::Message&) { return 0; }

// Sends one mouse event to the client after the checks that may stop it. 1 means the input was
// swallowed and 0 that nothing handled it; otherwise the result is the dispatch's own. A press is
// marked by activating, and useCurrentState swaps the message's position for the pointer's present
// one.
std::int32_t WndProcMouse(YWindowSystem& system, const YWindowSystem::Message& message, YWindowClient& client,
                          std::int32_t type, std::int32_t wheelDelta, bool useCurrentState, bool activating) {
  return Guarded("WndProcMouse", 0, [&]() -> std::int32_t {
    if (!system.IsMouseInputEnabled() || !client.IsInActiveModalChain()) {
      // The press only ends the dialog: what lay under it does not act on a click the user
      // aimed at leaving the dialog.
      if (activating && system.IsMouseInputEnabled() && client.EndDialogOnPressBelow()) return 1;
      client.UpdateMouseHover();
      return 0;
    }
    YPoint position{message.data.x, message.data.y};
    YWindowFlags flags = client.GetWindowFlags();
    YWindowDrawer* record = system.GetWindowRecord(client);
    // A window without a record counts as no child, so it goes through the activation test below.
    bool child = record != nullptr && record->child;
    // An inactive window turns its first press into an activation and the press, and sees only
    // hover for the rest; an embedded editor without keyboard input never asks for activation. A
    // window that is not activated by clicks takes the press as it is.
    if (!flags.active && !(!GetGPUSettings().enablePluginKeyboardInput && child)) {
      // The hit test uses the message's own point, even when useCurrentState replaces the position
      // further down.
      YControl* under = client.GetDeepestControlAt(position.x, position.y);
      if (under == nullptr || !client.TakesInputWithoutActivation(under)) {
        if (!activating && !flags.hoverActivates) {
          client.UpdateMouseHover();
          return 0;
        }
        // A press with activateOnClick off skips the activation and still reaches the dispatch.
        // Other input gets this far just with hoverActivates, and then activates whatever
        // activateOnClick says.
        if (flags.activateOnClick || !activating) client.ActivateWindow();
      }
    }
    // The keys held are the message's own even then: read now, a key let go since would be lost.
    if (useCurrentState) position = system.GetCursorWindowPosition(client);
    // Moves pass during a hold so that hovering keeps working. Other input whose time falls into
    // it is reported as handled, which also stops HandleMouse from following a swallowed double
    // click with a second press.
    if (type != YInputEvent::kMouseMove && system.IsInputHeld(message.data.time)) return 1;
    YInputEvent event = MakeEvent(client, type);
    event.x = position.x;
    event.y = position.y;
    event.modifiers = message.data.modifiers;
    event.wheelDelta = wheelDelta;
    return client.DispatchEvent(event);
  });
}

// Visitor for an enumeration of the desktop's windows: it returns true on both paths, so the
// search is not cut short at the first match. The comparison is strict, so of windows 600, 900 and
// 900 high the first 900 is kept, and a window no taller than the height the search began with is
// not taken.
bool FindTallestTopLevelWindow(const platform::NativeTopLevelWindow& window, YTallestWindowSearch& search) {
  if (!window.ownProcess || !window.visible || !window.parentIsDesktop || !window.rectReadable) return true;
  if (window.rect.height > search.height) {
    search.window = window.id;
    search.height = window.rect.height;
  }
  return true;
}

std::int64_t YWindowProc(YWindowSystem& system, YWindowSystem::Message& message) {
  YWindowDrawer* record = system.FindWindowRecord(message.window);
  YWindowClient* exclusive = YWindowSystem::ExclusiveWindow().load();
  // While one window is exclusive, messages for the others end here, as do those for windows that
  // have no record.
  if (record == nullptr || (exclusive != nullptr && exclusive != record->client)) return DefaultWindowProc(message);
  try {
    // The mutex is recursive because a handler may run a modal loop, which brings the same thread
    // back into this procedure while it still holds the lock.
    std::lock_guard<std::recursive_mutex> gui(GUILock());
    // Declared after the lock, so it is undone before the lock is released.
    MessageLoopCounter counter(system.GetMessageLoopState(), MessageLoopCounter::kChecking);
    ProcContext context{system, *record, *record->client, message};
    // What the input's handlers read as the keys held, and what they post keeps.
    const std::int32_t inputState = InputStateOf(message);
    // Must outlive the handlers: the scope ends when this block is left, after the result is
    // known.
    YInputStateScope input(inputState);
    // A paint or a move gives kNone and leaves the recorded time of the last handled input as it
    // was.
    if (inputState != YInputStateScope::kNone) system.SetHandledInputTime(message.data.time);
    // When HandleMessage throws, its return value is lost and context.result is taken instead:
    // what a key's dispatch had reached, or 0 for the other kinds.
    std::int64_t result = 0;
    Guarded(
        "YWindowProc (messages)", [&] { result = HandleMessage(context); },
        [&](const YException&) { result = context.result; });
    return result;
  } catch (const YException&) {
    // Refused: another thread is inside the window system. A paint comes again for the whole window.
    if (message.kind == Message::kPaint) system.InvalidateNativeRect(*record->client, {0, 0, 0x3FFFFFFF, 0x3FFFFFFF});
    // Apart from the repeated paint, a refused message is dropped and not tried again here.
    return DefaultWindowProc(message);
  }
}
