#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/YString.h"

// A line on a level scale that shows a level parameter's value in dB (a follower's "Level Min" and
// "Level Max", an envelope's "On" and "Off"): −80 dB at position 0, 0 dB at 1.
class YLevelMarker {
 public:
  YLevelMarker(const YString& label, const double& value, std::uint8_t lineByte)
      : Label(label), Value(&value), LineByte(lineByte) {}

  static double ValueToPosition(double decibels) { return decibels / 80.0 + 1.0; }
  static double PositionToValue(double position) { return 80.0 * position - 80.0; }
  double GetPosition() const { return ValueToPosition(*Value); }
  // The text of a value through the attached callback; empty without one.
  YString GetText(double decibels) const { return TextOf ? TextOf(decibels) : YString(); }

  YString Label;
  const double* Value;
  // The one line setting that differs between the lower (1) and the upper (255) marker.
  std::uint8_t LineByte;
  std::function<YString(double)> TextOf;
};
