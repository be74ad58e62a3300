#pragma once

#include <cstdint>
#include <functional>

class YControl;

// The right-button menu of a control that shows one parameter's value (a check box, a value
// editor, one bar of a bar display).
struct ParameterContextMenu {
  static constexpr std::int32_t kDefaultValueCommand = 1;
  static constexpr std::int32_t kHelpCommand = 2;

  // "Default value" (icon 116) and, when host has a help text, "Help" (icon 30), at the pointer,
  // modal: "Default value" runs reset, "Help" opens host's help window. True when an item was
  // chosen; false when the menu closed without a choice or there is no menu service. A help text
  // whose mark-up is broken shows no window and leaves everything as it was.
  static bool Show(YControl& host, const std::function<void()>& reset);

  // The gesture of a bar: exactly Ctrl held (the mouse buttons aside) resets at once, any other
  // combination opens the menu.
  static void RunRightButton(YControl& host, std::uint8_t modifiers, const std::function<void()>& reset);
  static bool IsExactlyControl(std::uint8_t modifiers);
};
