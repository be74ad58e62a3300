#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// A colour as bitmaps and stored settings hold it: the bytes blue, green, red, alpha in memory
// (straight alpha), so that read as a little-endian 32-bit number it is 0xAARRGGBB.
struct YColor {
  std::uint8_t b = 0;
  std::uint8_t g = 0;
  std::uint8_t r = 0;
  std::uint8_t a = 0;

  static constexpr YColor FromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255) {
    return YColor{blue, green, red, alpha};
  }
  static constexpr YColor FromARGB(std::uint32_t value) {
    return YColor{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  }
  constexpr std::uint32_t ToARGB() const {
    return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(a) << 24;
  }
  constexpr bool operator==(const YColor&) const = default;
};
static_assert(sizeof(YColor) == 4, "colours are stored as four bytes");

// Eight upper-case hexadecimal digits in the order red, green, blue, alpha: "FF8000FF".
YString ColorToHex(YColor color);
// Hexadecimal digits from the start of the text up to the first other unit. A text of exactly 8
// units reads as RRGGBBAA, any other as RRGGBB (the low 24 bits) with alpha 255; so a leading '#'
// or blank gives opaque black.
YColor HexToColor(const YString& text);

// Hue, saturation and value as bytes; a hue of 256 would be a full turn (red 0, green 85, blue 170).
// Integer arithmetic throughout, so the software drawer and the colour pickers agree to the bit.
void RGBToHSV(YColor color, std::uint8_t& hue, std::uint8_t& saturation, std::uint8_t& value);
// Writes red, green and blue; alpha is kept.
void HSVToRGB(YColor& color, std::uint8_t hue, std::uint8_t saturation, std::uint8_t value);
// The same from hue in [0, 1) and saturation and value in [0, 1], for rainbow palettes.
void HSVToRGBFloat(YColor& color, float hue, float saturation, float value);
