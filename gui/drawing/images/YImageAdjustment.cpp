/*
 * Stores a set of colour adjustments, turns it into a key text and applies it to a bitmap. Apply
 * tints first, then adjusts brightness and contrast, then hue and saturation, so the later steps
 * work on tinted colours. The neutral values, 1 for contrast and 0 for the other three, appear in
 * Store, GetKey and IsActive and must agree there.
 */
#include "gui/drawing/images/YImageAdjustment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/graphics/ColorizeColor.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr YColor kDefaultColor = YColor::FromRGB(128, 0, 0, 255);

bool Differs(double value, double defaultValue) { return std::fabs(value - defaultValue) >= 1e-10; }

// The default colour is not written, and a missing attribute loads as the default; another default
// would therefore change what stored items without the attribute mean.
void StoreColor(const YStoreContext& context, const YString& key, YColor& color) {
  if (context.IsSaving()) {
    if (color == kDefaultColor) return;
    YVariant text;
    text.SetString(YShortString(ColorToHex(color)));
    context.item->SetAttribute(key, text);
    return;
  }
  color = context.item->HasAttribute(key) ? HexToColor(context.item->GetAttribute().AsString()) : kDefaultColor;
}

}  // namespace

void YImageAdjustment::Store(const YStoreContext& context) {
  StoreBool(context, "ColorizeEnable", enabled, false);
  StoreColor(context, "Colorize", color);
  StoreBool(context, "ColorizeSaturation", colorizeSaturation, false);
  StoreBool(context, "ColorizeBrightness", colorizeBrightness, false);
  StoreDouble(context, "AdjustBrightness", brightness, 0);
  StoreDouble(context, "AdjustContrast", contrast, 1);
  StoreDouble(context, "AdjustSaturation", saturation, 0);
  StoreDouble(context, "AdjustHue", hue, 0);
  StoreKeyword(context, "ColorizeAlgorithm", algorithm, Vocabularies::ColorizeAlgorithm, 0, 0);
}

void YImageAdjustment::GetKey(YString& key) const {
  key = ColorToHex(color);
  if (!enabled) return;
  // One value off its neutral setting appends all four, in fixed order, so a number's place tells
  // which setting it belongs to.
  if (Differs(brightness, 0) || Differs(contrast, 1) || Differs(saturation, 0) || Differs(hue, 0)) {
    for (double value : {brightness, contrast, saturation, hue}) key.Append(FormatDouble(value, 4));
  }
  if (colorizeSaturation || colorizeBrightness) {
    key.Append(FormatInteger(colorizeSaturation ? 1 : 0, 10, 0, u' '));
    key.Append(FormatInteger(colorizeBrightness ? 1 : 0, 10, 0, u' '));
  }
  if (algorithm != 0) key.Append(FormatInteger(algorithm, 10, 0, u' '));
}

bool YImageAdjustment::IsActive() const {
  return enabled && (color.a != 0 || Differs(brightness, 0) || Differs(contrast, 1) || Differs(saturation, 0) ||
                     Differs(hue, 0));
}

void YImageAdjustment::Apply(YBitmap& bitmap) const {
  if (!IsActive()) return;
  std::uint8_t tintHue, tintSaturation, tintValue;
  RGBToHSV(color, tintHue, tintSaturation, tintValue);
  const auto colorize = [&](std::uint32_t& word) {
    YColor pixel = YColor::FromARGB(word);
    if (colorizeBrightness) {
      ColorizeColor(pixel, color, colorizeSaturation, true, algorithm);
    } else {
      std::uint8_t h, s, v;
      RGBToHSV(pixel, h, s, v);
      YColor target = pixel;
      // With colorizeSaturation the target takes hue and saturation from the tint and keeps the
      // pixel's largest channel as its value; otherwise it takes the hue alone. BlendColor then
      // mixes it in by the tint's alpha.
      if (colorizeSaturation) {
        HSVToRGB(target, tintHue, tintSaturation, std::max({pixel.r, pixel.g, pixel.b}));
      } else {
        HSVToRGB(target, tintHue, s, v);
      }
      BlendColor(pixel, target, color.a);
    }
    word = pixel.ToARGB();
  };
  {
    const YBitmapWriter write(bitmap);
    if (YPaletteBlock* block = write.PaletteBlock()) {
      // Changing the entries recolours the picture without touching an index.
      for (std::uint32_t& entry : block->palette) colorize(entry);
    } else if (std::uint32_t* pixels = write.Pixels()) {
      // A picture repeats few colours: each result is kept by its colour, in a small table.
      constexpr std::size_t kKept = 256;
      std::array<std::uint32_t, kKept> from;
      std::array<std::uint32_t, kKept> to;
      // from and to start uninitialised; kept guards them, so a slot is read after it was filled.
      std::array<bool, kKept> kept{};
      const std::int64_t count = std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
      for (std::int64_t i = 0; i < count; ++i) {
        const std::uint32_t word = pixels[i];
        // The 32-bit product wraps, and its top 8 bits give a slot from 0 to 255: word 1 yields
        // 0x9E3779B1 >> 24 = 158. The shift and kKept must change together.
        const std::size_t slot = (word * 0x9E3779B1u) >> 24;
        // Two colours may share a slot, so the whole word is compared; a clash recomputes and
        // replaces the entry. This works because colorize depends on the colour and not on the
        // pixel's position.
        if (!kept[slot] || from[slot] != word) {
          std::uint32_t made = word;
          colorize(made);
          from[slot] = word;
          to[slot] = made;
          kept[slot] = true;
        }
        pixels[i] = to[slot];
      }
    }
  }
  bitmap.AdjustBrightnessContrast(contrast, brightness);
  bitmap.AdjustHSV(hue, saturation, 0);
}
