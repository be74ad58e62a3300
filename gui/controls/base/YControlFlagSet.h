#pragma once

#include <array>
#include <cstdint>

#include "gui/controls/base/YControlFlags.h"

// A control's flag bytes, read and written by the named bits of YControlFlags.h.
class YControlFlagSet {
 public:
  bool HasFlag(flags::Bit bit) const { return (flagBytes[bit.byte] & bit.mask) != 0; }
  void SetFlag(flags::Bit bit, bool on) {
    flagBytes[bit.byte] = std::uint8_t(on ? flagBytes[bit.byte] | bit.mask : flagBytes[bit.byte] & ~bit.mask);
  }
  std::uint8_t GetFlagByte(std::int32_t index) const { return flagBytes[std::size_t(index)]; }

 private:
  friend class YControl;
  std::array<std::uint8_t, flags::kByteCount> flagBytes{};
};
