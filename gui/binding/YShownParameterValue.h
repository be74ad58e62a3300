#pragma once

#include <bit>
#include <cstdint>

#include "plugin/parameters/YParameterBase.h"

// The value of a parameter that a control last showed. A change that reaches the GUI with the same
// value again (a meter resting at its floor is marked at every block) shows nothing new, so the
// control is not painted for it. Compared bit for bit: a NaN that stays a NaN is no change either.
class YShownParameterValue {
 public:
  explicit YShownParameterValue(const YParameterBase& parameter) : shown(Bits(parameter)) {}
  // True when the parameter holds another value than the one last shown; that one is shown next.
  bool Changed(const YParameterBase& parameter) {
    const std::uint64_t now = Bits(parameter);
    if (now == shown) return false;
    shown = now;
    return true;
  }

 private:
  static std::uint64_t Bits(const YParameterBase& parameter) {
    return std::bit_cast<std::uint64_t>(parameter.GetNormalized());
  }
  std::uint64_t shown;
};
