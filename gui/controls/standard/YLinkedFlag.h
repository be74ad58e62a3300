#pragma once

#include <cstdint>

// A boolean that may live in another object: an owner links it to a byte of its own, so the
// control shows and changes that byte directly. Writing the flag writes the byte in force.
struct YLinkedFlag {
  YLinkedFlag() = default;
  YLinkedFlag(const YLinkedFlag&) = delete;
  YLinkedFlag& operator=(const YLinkedFlag&) = delete;

  std::uint8_t Get() const { return *inForce; }
  void Set(std::uint8_t value) {
    *inForce = value;
    changed = 1;
  }
  // Null links back to the own byte.
  void Link(std::uint8_t* byte) {
    inForce = byte != nullptr ? byte : &own;
    changed = 1;
  }

  std::uint8_t own = 0;
  std::uint8_t* inForce = &own;
  std::uint8_t changed = 0;
};
