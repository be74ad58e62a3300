#pragma once

#include <cstdint>

// Which state byte a check box shows: its own, set to a value, or a byte of another object (a
// setting of an editor), which the box then shows and changes directly.
struct YBoolRef {
  std::int8_t value = 0;
  // Null: the value above; else the byte of another object.
  std::int8_t* target = nullptr;
  // With the own byte: whether the value is assigned, or the box only goes back to its own byte.
  std::uint8_t hasValue = 1;

  static YBoolRef Value(std::int8_t state) { return {state, nullptr, 1}; }
  static YBoolRef Shared(std::int8_t* byte) { return {0, byte, 1}; }
  static YBoolRef Own() { return {0, nullptr, 0}; }
};
