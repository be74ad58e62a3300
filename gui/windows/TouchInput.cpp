/*
 * Translates touch messages into the mouse events controls understand. Each finger holds a slot in
 * the window's YTouchState, and the control found at its press stays in that slot to receive its
 * moves and release. The time, place and pointer of the last tap are kept as well, and a new press
 * is compared with them to tell a plain press from a double click or a two-finger right click.
 * Pointer warping is off while move, release and press events are sent.
 */
#include "gui/windows/TouchInput.h"

#include <cmath>
#include <cstdlib>

#include "foundation/system/Guard.h"
#include "gui/windows/YInputEvent.h"
#include "platform/PlatformClock.h"

namespace {

using Message = YWindowSystem::Message;

constexpr std::int32_t kDoubleTapMilliseconds = 399;
constexpr std::int32_t kTwoFingerMilliseconds = 199;
constexpr std::int32_t kDoubleTapDistance = 16;
constexpr std::int32_t kTwoFingerDistance = 150;

// The first matching flag wins, and no flag counts as the first button. The result is added to the
// left-button event types, which works because YInputEvent numbers left, right and middle
// consecutively: kLeftDown + 1 is kRightDown.
std::int32_t ButtonOf(std::uint32_t flags) {
  if ((flags & platform::kPointerFirstButton) != 0) return 0;
  if ((flags & platform::kPointerSecondButton) != 0) return 1;
  if ((flags & platform::kPointerThirdButton) != 0) return 2;
  return 0;
}

// Turns the pointer warping back on however the handling ends.
class WarpingOff {
 public:
  explicit WarpingOff(YWindowSystem& system) : system(system) {}
  ~WarpingOff() { system.SetPointerWarping(true); }
  WarpingOff(const WarpingOff&) = delete;
  WarpingOff& operator=(const WarpingOff&) = delete;

 private:
  YWindowSystem& system;
};

}  // namespace

std::int32_t FindTouchSlot(YTouchState& state, std::int64_t pointerId, bool allocate) {
  for (std::int32_t slot = 0; slot < YTouchState::kSlots; ++slot)
    if (state.pointerIds[std::size_t(slot)] == pointerId) return slot;
  if (!allocate) return -1;
  for (std::int32_t slot = 0; slot < YTouchState::kSlots; ++slot) {
    if (state.pointerIds[std::size_t(slot)] != -1) continue;
    state.pointerIds[std::size_t(slot)] = pointerId;
    return slot;
  }
  // The targets are cleared too, so forgotten fingers cannot reach their old controls. If one
  // moves again it takes a slot without a target, and nothing is sent until a new press.
  state.pointerIds.fill(-1);
  state.targets.fill(nullptr);
  state.pointerIds[0] = pointerId;
  return 0;
}

std::int32_t HandlePointerMessage(YWindowSystem& system, const Message& message, YWindowClient& client) {
  if (system.IsInputHeld()) return 0;
  const platform::NativeEvent& data = message.data;
  // Hovering pens and fingers.
  if (message.kind != Message::kPointerUp && (data.pointerFlags & platform::kPointerInContact) == 0) return 0;
  YWindowDrawer* record = system.GetWindowRecord(client);
  if (record == nullptr) return 0;
  YTouchState& touch = record->touch;
  platform::NativePoint position = system.GetBackend().ScreenToWindow(message.window, {data.x, data.y});
  // The mask keeps ids between 0 and 65535, so none can equal the -1 that marks a free slot.
  std::int32_t slot = FindTouchSlot(touch, data.pointerId & 0xFFFF, true);
  std::int32_t active = 0;
  // The finger of this message already has its slot and is counted, so a lone finger gives 1.
  for (std::int64_t id : touch.pointerIds) active += id != -1;
  const bool single = active < 2;
  const std::int32_t button = ButtonOf(data.pointerFlags);
  YInputEvent event;
  event.x = position.x;
  event.y = position.y;
  event.modifiers = system.GetKeyModifiers();
  // Counted from 1, as 0 means the event came from no finger.
  event.touchSlot = slot + 1;
  auto send = [&](YControl* target, std::int32_t type, bool redispatch) {
    event.target = target;
    event.type = type;
    return client.SendEvent(target, event, redispatch);
  };
  // A reference into the slot table: assigning it below changes what later messages of this finger
  // find.
  YControl*& target = touch.targets[std::size_t(slot)];
  WarpingOff restore(system);
  switch (message.kind) {
    case Message::kPointerDown:
      return Guarded("Touch down", 0, [&]() -> std::int32_t {
        if (single) {
          // Hover and cursor follow the finger.
          system.SetPointerWarping(true);
          client.SetCursorPosition(position.x, position.y);
        }
        system.SetPointerWarping(false);
        target = client.GetDeepestControlAt(position.x, position.y);
        touch.twoFingers = false;
        if (target == nullptr) return 0;
        std::uint32_t now = platform::MillisecondTicks();
        std::int64_t elapsed = std::llabs(std::int64_t(now) - std::int64_t(touch.lastTapTime));
        double distance = std::hypot(double(position.x - touch.lastTapX), double(position.y - touch.lastTapY));
        // Tells whether the last tap's pointer still has a slot, which separates a second finger
        // from a second tap.
        bool held = FindTouchSlot(touch, touch.lastTapPointer, false) >= 0;
        // With a first tap at tick 1000 and a close press at 1300, the 300 ms make a double click
        // if the first finger was lifted. If it is still down, 300 is over the 199 ms limit for
        // two fingers and the press is a plain one.
        if (elapsed <= kDoubleTapMilliseconds && distance < client.ScaleLength(kDoubleTapDistance) && !held) {
          // Forgets the tap, so a third quick one starts afresh instead of making another double
          // click.
          touch.lastTapTime = 0;
          std::int32_t result = send(target, YInputEvent::kLeftDoubleClick + button, single);
          if (result != 0) return result;
          // A control that returns 0 for the double click gets an ordinary press instead.
          return send(target, YInputEvent::kLeftDown + button, single);
        }
        if (elapsed <= kTwoFingerMilliseconds && distance < client.ScaleLength(kTwoFingerDistance) && held) {
          YControl* pressed = target;
          // Both events carry the first tap's position, though they go to the control under the
          // second finger. The left button is released before the right one goes down.
          event.x = touch.lastTapX;
          event.y = touch.lastTapY;
          send(pressed, YInputEvent::kLeftUp, false);
          send(pressed, YInputEvent::kRightDown, false);
          // The second finger sends nothing more. The first keeps its target, and its release
          // arrives as kRightUp through twoFingers, which ends the right click.
          target = nullptr;
          touch.twoFingers = true;
          touch.lastTapTime = 0;
          return 1;
        }
        touch.lastTapPointer = data.pointerId & 0xFFFF;
        touch.lastTapX = position.x;
        touch.lastTapY = position.y;
        touch.lastTapTime = now;
        return send(target, YInputEvent::kLeftDown + button, single);
      });
    case Message::kPointerUpdate:
      system.SetPointerWarping(false);
      return Guarded("Touch move", 0, [&]() -> std::int32_t {
        return target != nullptr ? send(target, YInputEvent::kMouseMove, single) : 0;
      });
    case Message::kPointerUp:
      system.SetPointerWarping(false);
      return Guarded("Touch up", 0, [&]() -> std::int32_t {
        // Slot and target are cleared before the event is sent, so code run by the control already
        // finds the finger gone.
        touch.pointerIds[std::size_t(slot)] = -1;
        if (target == nullptr) return 0;
        YControl* released = target;
        target = nullptr;
        return send(released, touch.twoFingers ? YInputEvent::kRightUp : YInputEvent::kLeftUp + button, single);
      });
    default:
      return 0;
  }
}
