#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YStyle;
class YXMLItem;

// The rectangle painted over a state's images, and the state's size, paint mode and opacity.
struct YRectangleShape {
  // How the "inversion" of a state sets a control's inverted-text flag.
  enum Inversion : std::int32_t { kNotInverted = 0, kInverted = 1, kByParent = 2, kAutomatic = 3 };

  std::int32_t width = 0;
  std::int32_t height = 0;
  // The size comes from the images' minimal sizes.
  bool minimalsizebycorners = false;
  std::int32_t cornersize = 0;
  std::int32_t linewidth = 1;
  // The PaintMode of the images and of the shape.
  std::int32_t op = 1;
  // Opacity of the images (not of the shape colours).
  std::uint8_t alpha = 255;
  std::uint32_t color = 0;
  std::uint32_t rectanglecolor = 0;
  std::int32_t rectangleborderx = 0;
  std::int32_t rectanglebordery = 0;
  std::int32_t rectangleofsx = 0;
  std::int32_t rectangleofsy = 0;
  std::int32_t gradient = 16;
  std::int32_t gradienttype = 2;
  std::int32_t cornertype = 1;
  std::int32_t inversion = kAutomatic;

  // shape and templ may be the same record. With the style's InvertColors on, a colour written on
  // this element is inverted; one taken from the template was inverted where it was written.
  static void Read(YRectangleShape& shape, YXMLItem& element, const YStyle& style, const YRectangleShape& templ);
  // Absent: the default; empty or unknown: "Vertical double", "Round", "Automatic".
  static std::int32_t ReadGradientType(YXMLItem& element, const YString& name, std::int32_t defaultValue);
  static std::int32_t ReadCornerType(YXMLItem& element, const YString& name, std::int32_t defaultValue);
  static std::int32_t ReadInversion(YXMLItem& element, const YString& name, std::int32_t defaultValue);
};
