#pragma once

#include <cstdint>

// Which collapsed state a control follows: its own value, or the byte of another control, through
// which several controls collapse together.
struct YCollapseRef {
  std::uint8_t value = 0;
  // Null: the value above; else the collapsed byte of another control.
  std::uint8_t* target = nullptr;
  // With the own value: whether it is assigned, or the control only goes back to its own byte.
  std::uint8_t hasValue = 1;

  static YCollapseRef Value(bool collapsed) { return {std::uint8_t(collapsed ? 1 : 0), nullptr, 1}; }
  static YCollapseRef Shared(std::uint8_t* byte) { return {0, byte, 1}; }
  static YCollapseRef Own() { return {0, nullptr, 0}; }
};
