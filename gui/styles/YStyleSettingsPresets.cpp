/*
 * Connects a style's colours with the presets of its collection: it fetches a preset by number,
 * writes the style's colours into one, applies one to the style and draws one as stripes. Fetching
 * passes the kind string to the installed preset source, so SetStyleName has to be called first to
 * reach the collection of a named style. Storing and restoring return false without a style.
 */
#include "gui/styles/YStyleSettingsPresets.h"

#include "foundation/graphics/YColor.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "gui/styles/YStylePresetSource.h"
#include "storage/tree/YXMLItem.h"

YStyleSettingsPresets::YStyleSettingsPresets(YStyle* style) : style(style), kind("StyleSettings") {}

void YStyleSettingsPresets::SetStyleName(const YString& name) {
  YString letters = name;
  // "My-Style 2" becomes "StyleSettings_MyStyle2", so names that differ just in spaces or
  // punctuation share one collection.
  letters.KeepAlphanumeric();
  kind = "StyleSettings_";
  kind.Append(letters);
}

void YStyleSettingsPresets::GetPresetSettings(std::int32_t n, YXMLItem& settings) {
  YStylePresetSource::Get().GetPresetSettings(kind, n, settings);
}

std::unique_ptr<YBitmap> YStyleSettingsPresets::MakePreviewIcon(YXMLItem& preset) const {
  std::array<std::uint32_t, style::kMainColorCount> colors{};
  YStyle::ReadMainColors(preset, colors);
  auto icon = std::make_unique<YBitmap>(YSize{style::kMainColorCount * stripeWidth, stripeHeight});
  YBitmapWriter writer(*icon);
  // The pointer runs through the rows without a gap. With stripes of 24, x from 0 to 23 takes
  // colour 0 and x = 24 starts colour 1.
  std::uint32_t* pixel = writer.Pixels();
  for (std::int32_t y = 0; y < stripeHeight; ++y)
    for (std::int32_t x = 0; x < icon->GetWidth(); ++x) *pixel++ = colors[static_cast<std::size_t>(x / stripeWidth)];
  return icon;
}

bool YStyleSettingsPresets::StorePreset(YXMLItem& preset) {
  if (style == nullptr) return false;
  YVariant value;
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    value.SetString(ColorToHex(YColor::FromARGB(style->GetSettingsColor(i))));
    preset.SetAttribute(YHashedName(style::MainColorKey(i)), value);
  }
  value.SetInt8(style->GetInvertColors() ? 1 : 0);
  preset.SetAttribute("InvertColors", value);
  value.SetInt8(style->GetEnableUpperCase() ? 1 : 0);
  preset.SetAttribute("EnableUpperCase", value);
  return true;
}

bool YStyleSettingsPresets::RestorePreset(YXMLItem& preset) {
  if (style == nullptr) return false;
  std::array<std::uint32_t, style::kMainColorCount> colors{};
  YStyle::ReadMainColors(preset, colors);
  style->SetColorSettings(colors, style::ReadBool(preset, "InvertColors", false),
                          style::ReadBool(preset, "EnableUpperCase", true));
  return true;
}
