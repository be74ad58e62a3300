// Colour adjustments of YBitmap: every pixel, or the palette entries of the paletted form.
#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "foundation/math/Rounding.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

template <typename Change>
void ForEachColor(std::uint32_t* colors, std::int64_t count, Change change) {
  for (std::int64_t i = 0; i < count; ++i) {
    YColor color = YColor::FromARGB(colors[i]);
    change(color);
    colors[i] = color.ToARGB();
  }
}

std::uint8_t ClampByte(std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)); }

}  // namespace

// Contrast 1 with brightness 0 is neutral and skips the pixels, though the bitmap is still marked
// changed.
void YBitmap::AdjustBrightnessContrast(double contrast, double brightness) {
  const std::int64_t c = RoundToInt32(contrast * 255);
  const std::int64_t k = RoundToInt32(brightness * 255);
  if (c != 255 || k != 0) {
    std::int64_t count;
    std::uint32_t* colors = GetColors(count);
    // Contrast spreads values around 127, then brightness shifts them: at contrast 2 and
    // brightness 0, 100 becomes 73 and 200 is capped at 255.
    const auto adjust = [c, k](std::uint8_t& v) { v = ClampByte((std::int64_t{v} - 127) * c / 255 + k + 127); };
    ForEachColor(colors, count, [&adjust](YColor& color) {
      adjust(color.r);
      adjust(color.g);
      adjust(color.b);
    });
  }
  SetChanged();
}

void YBitmap::AdjustHSV(double hue, double saturation, double value) {
  const std::int64_t dh = RoundToInt32(hue * 255);
  const std::int64_t ds = RoundToInt32(saturation * 255);
  const std::int64_t dv = RoundToInt32(value * 255);
  if (dh != 0 || ds != 0 || dv != 0) {
    std::int64_t count;
    std::uint32_t* colors = GetColors(count);
    ForEachColor(colors, count, [dh, ds, dv](YColor& color) {
      std::uint8_t h, s, v;
      RGBToHSV(color, h, s, v);
      // Hue wraps around instead of being clamped. % keeps the sign of a negative sum, hence the
      // second step: 10 with dh -30 gives -20, then 236.
      h = static_cast<std::uint8_t>(((h + dh) % 256 + 256) % 256);
      // Saturation is scaled while value is shifted: ds 0 keeps s, ds -255 brings it to 0, and ds
      // 255 nearly doubles it, 100 to 199.
      s = ClampByte((ds + 256) * s / 256);
      v = ClampByte(v + dv);
      HSVToRGB(color, h, s, v);
    });
  }
  SetChanged();
}

void YBitmap::ChangeSaturation(std::int32_t offset, float factor) {
  std::int64_t count;
  std::uint32_t* colors = GetColors(count);
  ForEachColor(colors, count, [offset, factor](YColor& color) {
    std::uint8_t h, s, v;
    RGBToHSV(color, h, s, v);
    const float scaled = static_cast<float>(s) * factor;
    // Converting a float outside the integer's range is undefined, so huge products count as 0,
    // and so does NaN, which fails both comparisons.
    const std::int64_t truncated = scaled > -1e9f && scaled < 1e9f ? static_cast<std::int64_t>(scaled) : 0;
    HSVToRGB(color, h, ClampByte(truncated + offset), v);
  });
  SetChanged();
}

void YBitmap::InvertBrightness() {
  std::int64_t count;
  std::uint32_t* colors = GetColors(count);
  ForEachColor(colors, count, [](YColor& color) {
    const std::uint32_t m = std::max({color.r, color.g, color.b});
    // Black has no channel ratios to keep and would divide by zero below, so it becomes white
    // directly.
    if (m == 0) {
      color.r = color.g = color.b = 255;
      return;
    }
    // The largest channel m becomes 255 - m and the others shrink or grow in proportion: (200,
    // 100, 50) gives (55, 27, 13). m is a copy, so changing one channel does not disturb the next.
    const auto invert = [m](std::uint8_t& c) { c = static_cast<std::uint8_t>(c * (255 - m) / m); };
    invert(color.r);
    invert(color.g);
    invert(color.b);
  });
  SetChanged();
}

void YBitmap::Invert() {
  std::int64_t count;
  std::uint32_t* colors = GetColors(count);
  // Flips the three colour bytes and leaves alpha alone, so a second call restores the bitmap.
  for (std::int64_t i = 0; i < count; ++i) colors[i] ^= 0x00FFFFFF;
  SetChanged();
}
