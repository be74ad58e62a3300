/*
 * Changes the pixels of a skin image in place: it decodes knob strips and adjusts contrast,
 * brightness, saturation and colour. ApplyImageAdjustments runs its steps in a fixed order, each
 * on the result of the one before, and skips those with neutral settings. As the pixels are
 * overwritten, running it twice adjusts them twice.
 */
#include "gui/styles/StyleImageAdjustments.h"

#include <algorithm>
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/YImageAdjustment.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YColorization.h"
#include "gui/styles/YStyle.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/YXMLItem.h"

namespace style {

namespace {

// Held where the integer arithmetic below cannot overflow; a value that is not finite was
// already read as the neutral one.
double Held(double value, double limit) { return std::clamp(value, -limit, limit); }

}  // namespace

void DecodeKnobCompression(YBitmap& bitmap, std::int32_t compression, YStyle& style, const YString& alphaName) {
  const std::int32_t width = bitmap.GetWidth();
  if (compression == 1) {
    // The width serves as the frame height too, because the frames are square.
    bitmap.DecodeFrameDelta(width);
  } else if (compression == 2) {
    YResource& resource = style.GetResources().Find(alphaName);
    YZLIBStream inflating;
    inflating.Open(&resource.OpenStream(), false, 100);
    // A partial last frame is decoded row by row as far as the bitmap reaches.
    bitmap.ReadKeyedAlpha(inflating, width);
    inflating.Close();
  }
}

void AdjustContrastInClip(YBitmap& bitmap, double contrast, double brightness) {
  if (bitmap.GetPixels() == nullptr) return;
  const YBitmapWriter write(bitmap);
  std::uint32_t* const pixels = write.Pixels();
  const YRect clip = bitmap.GetClipRect();
  // Contrast 1.5 and brightness 0.1 give l = 382 and m = 152. A channel of 100 becomes -27 * 382 /
  // 255 + 152 = 112, as the division truncates towards zero; 200 becomes 261 and is held to 255.
  const auto l = static_cast<std::int64_t>(Held(contrast, 1000.0) * 255.0);
  const auto m = static_cast<std::int64_t>(Held(brightness, 16.0) * 255.0) + 127;
  const auto adjust = [l, m](std::uint8_t& c) {
    c = static_cast<std::uint8_t>(std::clamp<std::int64_t>((c - 127) * l / 255 + m, 0, 255));
  };
  const std::int32_t width = bitmap.GetWidth();
  // The clip edges are inclusive and may lie outside the bitmap, so both loops are also limited to
  // its own rows and columns.
  for (std::int32_t y = std::max(clip.top, 0); y <= std::min(clip.bottom, bitmap.GetHeight() - 1); ++y)
    for (std::int32_t x = std::max(clip.left, 0); x <= std::min(clip.right, width - 1); ++x) {
      YColor color = YColor::FromARGB(pixels[std::int64_t{y} * width + x]);
      adjust(color.r);
      adjust(color.g);
      adjust(color.b);
      // Alpha goes back as it was read; only the three colour channels were adjusted.
      pixels[std::int64_t{y} * width + x] = color.ToARGB();
    }
}

void ApplyImageAdjustments(YBitmap& bitmap, YXMLItem& node, const YColorization& colorization, const YStyle& style) {
  const double contrast = ReadFloat(node, "changecontrast", 1.0f);
  const double brightness = ReadFloat(node, "changebrightness", 0.0f);
  // Neutral values skip the pass, so the pixels are not touched at all.
  if (std::fabs(contrast - 1) >= 1e-10 || std::fabs(brightness) >= 1e-10) {
    AdjustContrastInClip(bitmap, contrast, brightness);
  }
  const double offset = ReadFloat(node, "changesaturation", 0.0f);
  const double factor = ReadFloat(node, "multiplysaturation", 1.0f);
  if (std::fabs(offset) >= 1e-10 || std::fabs(factor - 1) >= 1e-10) {
    bitmap.ChangeSaturation(static_cast<std::int32_t>(Held(offset, 255.0)), static_cast<float>(Held(factor, 1000.0)));
  }
  // Colours are applied one after another, each on the image the previous one left, so their order
  // matters.
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::uint32_t w = colorization.mainWeights[static_cast<std::size_t>(i)];
    if (w == 0) continue;
    YImageAdjustment adjustment;
    adjustment.enabled = true;
    adjustment.color = YColor::FromARGB(style.GetMainColor(i));
    // Scales the colour's alpha by its weight. The + 1 lets an opaque colour keep the full weight:
    // 128 * 256 / 256 = 128, while alpha 127 gives 64.
    adjustment.color.a = static_cast<std::uint8_t>(w * (adjustment.color.a + 1u) / 256u);
    adjustment.colorizeSaturation = colorization.withSaturation;
    adjustment.colorizeBrightness = colorization.withBrightness;
    adjustment.algorithm = colorization.algorithm;
    adjustment.Apply(bitmap);
  }
}

}  // namespace style
