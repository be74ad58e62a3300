#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/YString.h"

class YStyle;
class YXMLItem;

// How strongly the style's five main colours and a control's colorize colour tint an image or a
// shape colour, and how hue, saturation and brightness combine (a ColorizeMode).
struct YColorization {
  std::array<std::uint8_t, 5> mainWeights{};
  std::array<std::uint8_t, 5> rectangleMainWeights{};
  // Only the low byte counts; 0 or less: the control's colorize colour leaves it alone.
  std::int32_t colorizeWeight = 0;
  std::int32_t rectangleColorizeWeight = 0;
  bool withSaturation = true;
  // The saturation switch used with the control's colorize colour.
  bool withSaturationColorize = true;
  bool withBrightness = true;
  std::int32_t algorithm = 0;

  // Every attribute name is prefix followed by the name; absent ones take the template's values
  // (the template may be the record itself). The colorize weights are derived again at every level.
  static void Read(YColorization& record, YXMLItem& element, const YColorization& templ, const YString& prefix);
  // Absent: the default; empty or unknown: "Full brightness".
  static std::int32_t ReadAlgorithm(YXMLItem& element, const YString& name, std::int32_t defaultValue);
  // The colour tinted by the style's main colours with the main (or rectangle main) weights.
  static std::uint32_t ApplyMainColors(const YColorization& record, std::uint32_t color, const YStyle& style,
                                       bool rectangle);
};
