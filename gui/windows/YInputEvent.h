#pragma once

#include <cstdint>

class YControl;

// One piece of user input on its way to a control. Every field a kind does not name is 0.
struct YInputEvent {
  enum Type : std::int32_t {
    kLeftDown = 0,
    kRightDown = 1,
    kMiddleDown = 2,
    kLeftUp = 3,
    kRightUp = 4,
    kMiddleUp = 5,
    kLeftDoubleClick = 6,
    kRightDoubleClick = 7,
    kMiddleDoubleClick = 8,
    kMouseMove = 9,
    kWheel = 10,
    kMouseEnter = 11,
    kMouseLeave = 12,
    kKeyDown = 13,
    kKeyUp = 14,
    kCharacter = 15,
    kFocusGained = 16,
    kFocusLost = 17,
    kActivation = 18,
    kHidden = 19,
    kWindowResult = 21,
  };

  // The wheel's delta for one notch.
  static constexpr std::int32_t kWheelNotch = 120;
  // Whole notches of a wheel turn when it makes one, else one in its direction; 0 for none.
  static constexpr std::int32_t WheelNotches(std::int32_t delta) {
    return delta >= kWheelNotch || delta <= -kWheelNotch ? delta / kWheelNotch : (delta > 0) - (delta < 0);
  }

  // Modifier bits.
  static constexpr std::uint8_t kLeftButton = 0x01;
  static constexpr std::uint8_t kMiddleButton = 0x02;
  static constexpr std::uint8_t kRightButton = 0x04;
  static constexpr std::uint8_t kControl = 0x10;
  static constexpr std::uint8_t kAlt = 0x20;
  static constexpr std::uint8_t kShift = 0x40;
  // The keyboard's modifiers among them.
  static constexpr std::uint8_t kModifierKeys = kControl | kAlt | kShift;

  YControl* target = nullptr;
  std::int32_t type = 0;
  // In the client coordinates of the window.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t modifiers = 0;
  // Whether any of the modifier bits is held.
  bool Holds(std::uint8_t modifier) const { return (modifiers & modifier) != 0; }
  // The virtual-key code; for a character also the character.
  std::int32_t key = 0;
  // One UTF-16 unit.
  std::uint16_t character = 0;
  // Multiples of 120 per notch.
  std::int32_t wheelDelta = 0;
  // 1 to 15: the finger that made a touch event.
  std::int32_t touchSlot = 0;
  // Non-zero when a control passed the event on to another.
  std::int32_t forwarded = 0;
  // Activation: 1 gained, 0 lost (also the low byte of the first argument).
  std::uint8_t activated = 0;
  // Activation lost: the window that takes it, when it is one of ours (also the second argument).
  YControl* otherWindow = nullptr;
  // The two free arguments of window results and activations.
  std::int64_t firstArgument = 0;
  std::int64_t secondArgument = 0;
};
