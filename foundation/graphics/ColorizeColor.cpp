/*
 * Recolours by way of HSV: the tint supplies the hue, saturation and value are combined from both
 * colours, and BlendColor mixes the result into the original.
 */
#include "foundation/graphics/ColorizeColor.h"

#include <algorithm>

namespace {

std::int32_t AdjustedValue(std::int32_t vb, std::int32_t sb, std::int32_t vt, std::int32_t mode) {
  switch (mode) {
    case kColorizeFullBrightness:
      // With vb = 200, a tint value of 64 gives 201 * 129 >> 8 = 101, and 192 gives 255 - (56 *
      // 127 >> 8) = 228.
      if (vt < 128) return ((vb + 1) * (2 * vt + 1)) >> 8;
      return 255 - (((256 - vb) * (255 - (2 * vt - 256))) >> 8);
    case kColorizeLinearBrightness:
      // Same as vb + vt - 128 kept within 0..255, so a tint value of 128 changes nothing.
      return std::min(std::max(vb + vt, 128), 383) - 128;
    case kColorizeSaturatedBrightness:
      return std::clamp(vb + (vt - 128) * sb * sb / 32768, 0, 255);
    default:
      return vb;
  }
}

}  // namespace

void ColorizeColor(YColor& color, YColor tint, bool keepTintSaturation, bool adjustBrightness, std::int32_t mode) {
  const std::int32_t alpha = tint.a;
  if (alpha == 0) return;
  std::uint8_t hb = 0, sb = 0, vb = 0;
  RGBToHSV(color, hb, sb, vb);
  std::uint8_t ht = 0, st = 0, vt = 0;
  RGBToHSV(tint, ht, st, vt);
  // Scaling keeps greys grey: sb = 0 with st = 255 gives 255 >> 8 = 0.
  const std::int32_t saturation = keepTintSaturation ? st : ((sb + 1) * st) >> 8;
  const std::int32_t value = adjustBrightness ? AdjustedValue(vb, sb, vt, mode) : vb;
  YColor tinted = color;
  HSVToRGB(tinted, ht, static_cast<std::uint8_t>(saturation), static_cast<std::uint8_t>(value));
  BlendColor(color, tinted, static_cast<std::uint32_t>(alpha));
}

void BlendColor(YColor& color, YColor target, std::uint32_t alpha) {
  if (alpha == 0) return;
  // Copied because the formula below divides by 256 and would turn 255 into 254.
  if (alpha == 255) {
    color.r = target.r;
    color.g = target.g;
    color.b = target.b;
    return;
  }
  const auto blend = [alpha](std::uint8_t old, std::uint8_t fresh) {
    return static_cast<std::uint8_t>((old * (255 - alpha) + fresh * alpha) >> 8);
  };
  color.r = blend(color.r, target.r);
  color.g = blend(color.g, target.g);
  color.b = blend(color.b, target.b);
}
