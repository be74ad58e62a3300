#include "foundation/graphics/YColor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "foundation/text/YFormatter.h"

namespace {

void SetRGB(YColor& color, std::int32_t red, std::int32_t green, std::int32_t blue) {
  color.r = static_cast<std::uint8_t>(red);
  color.g = static_cast<std::uint8_t>(green);
  color.b = static_cast<std::uint8_t>(blue);
}

// Places the full (v), falling (q), rising (u) and low (p) components by the sector of the hue.
template <class Component>
void SetBySector(YColor& color, std::int32_t sector, Component v, Component p, Component q, Component u,
                 std::int32_t (*toByte)(Component)) {
  switch (sector) {
    case 0: SetRGB(color, toByte(v), toByte(u), toByte(p)); break;
    case 1: SetRGB(color, toByte(q), toByte(v), toByte(p)); break;
    case 2: SetRGB(color, toByte(p), toByte(v), toByte(u)); break;
    case 3: SetRGB(color, toByte(p), toByte(q), toByte(v)); break;
    case 4: SetRGB(color, toByte(u), toByte(p), toByte(v)); break;
    default: SetRGB(color, toByte(v), toByte(p), toByte(q)); break;
  }
}

std::int32_t IntegerByte(std::int32_t component) { return component; }

// Kept within a byte (NaN gives 0), so arguments out of range never convert out of range.
std::int32_t ClampedByte(float scaled) {
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<std::int32_t>(scaled);
}
// Halves to even, as the processor rounds.
std::int32_t FloatByte(float component) { return ClampedByte(std::nearbyint(component * 255.0f)); }

}  // namespace

YString ColorToHex(YColor color) {
  // Spelt directly: a save writes dozens of colours, and a format pattern is parsed at every use.
  const std::uint8_t bytes[] = {color.r, color.g, color.b, color.a};
  char16_t units[8];
  for (std::size_t i = 0; i < 4; ++i) {
    units[2 * i] = UpperHexDigit(bytes[i] >> 4);
    units[2 * i + 1] = UpperHexDigit(bytes[i]);
  }
  return YString::FromUnits(units, 8);
}

YColor HexToColor(const YString& text) {
  std::uint64_t number = 0;
  for (std::int32_t i = 0; i < text.GetLength() && IsHexDigit(text[i]); ++i) {
    number = number << 4 | static_cast<std::uint64_t>(HexDigitValue(text[i]));
  }
  std::uint64_t alpha = 0xFF;
  if (text.GetLength() == 8) {
    alpha = number & 0xFF;
    number >>= 8;
  }
  return YColor::FromARGB(static_cast<std::uint32_t>(alpha << 24 | (number & 0xFFFFFF)));
}

void RGBToHSV(YColor color, std::uint8_t& hue, std::uint8_t& saturation, std::uint8_t& value) {
  const std::int32_t r = color.r;
  const std::int32_t g = color.g;
  const std::int32_t b = color.b;
  const std::int32_t maximum = std::max({r, g, b});
  const std::int32_t d = maximum - std::min({r, g, b});
  value = static_cast<std::uint8_t>(maximum);
  if (d == 0) {
    hue = 0;
    saturation = 0;
    return;
  }
  saturation = static_cast<std::uint8_t>(d * 255 / maximum);
  // Quotients truncate toward zero and wrap as bytes: a slightly bluish red lies just below 256.
  std::int32_t h = 0;
  if (r == maximum) {
    h = (g - b) * 255 / (6 * d);
  } else if (g == maximum) {
    h = 85 + (b - r) * 255 / (6 * d);
  } else {
    h = 170 + (r - g) * 255 / (6 * d);
  }
  hue = static_cast<std::uint8_t>(h);
}

void HSVToRGB(YColor& color, std::uint8_t hue, std::uint8_t saturation, std::uint8_t value) {
  const std::int32_t s = saturation;
  const std::int32_t v = value;
  if (s == 0) {
    SetRGB(color, v, v, v);
    return;
  }
  const std::int32_t t = hue * 6;
  const std::int32_t sector = t >> 8;
  const std::int32_t f = t & 255;
  const std::int32_t p = ((255 - s) * (v + 1)) >> 8;
  // Only one of the two sloped components is used in each sector.
  const std::int32_t q = ((255 - (((s + 1) * f) >> 8)) * (v + 1)) >> 8;
  const std::int32_t u = ((255 - (((255 - f) * (s + 1)) >> 8)) * (v + 1)) >> 8;
  SetBySector<std::int32_t>(color, sector, v, p, q, u, IntegerByte);
}

void HSVToRGBFloat(YColor& color, float hue, float saturation, float value) {
  if (saturation == 0.0f) {
    const std::int32_t grey = ClampedByte(value * 255.0f);
    SetRGB(color, grey, grey, grey);
    return;
  }
  const float h = hue * 6.0f;
  // A hue outside [0, 1) takes the nearest sector rather than an undefined conversion.
  const std::int32_t sector = !(h > 0.0f) ? 0 : h >= 6.0f ? 5 : static_cast<std::int32_t>(h);
  const float f = h - static_cast<float>(sector);
  const float p = (1.0f - saturation) * value;
  const float q = (1.0f - f * saturation) * value;
  const float u = (1.0f - (1.0f - f) * saturation) * value;
  SetBySector<float>(color, sector, value, p, q, u, FloatByte);
}
