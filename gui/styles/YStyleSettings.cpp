/*
 * Carries the size factor, colours and text options of a style between settings trees and the
 * style. LoadStyle writes settings into the resource definition, StoreSettings writes the style's
 * fields out, and MatchesSettings compares a tree with those fields. Loading and matching both
 * call ApplyDefaultColors before they read colours, so a preset can come in first.
 */
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "gui/styles/YStyleSettingsPresets.h"
#include "storage/tree/YXMLItem.h"

namespace {

void SetInteger(YXMLItem& item, const YHashedName& key, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  item.SetAttribute(key, value);
}

}  // namespace

void YStyle::LoadStyle(YXMLItem& settings) {
  YXMLItem& root = GetResources().GetDefinition();
  if (settings.HasAttribute("Resize")) {
    // GetAttribute without a key returns the attribute that HasAttribute has just found, so no
    // other lookup in settings may come between the two.
    root.SetAttribute("Resize", settings.GetAttribute());
  } else {
    // Written out, so that a factor from an earlier load does not stay in the definition.
    YVariant one;
    one.SetString(YString("1"));
    root.SetAttribute("Resize", one);
  }
  colorScheme = style::ParseSaturatedInt32(style::ReadText(settings, "ColorScheme"));
  // Has to come before the reads below, as it may add or remove the very attributes they look for.
  ApplyDefaultColors(settings);
  SetInteger(root, "InvertColors", style::ReadInt32(settings, "InvertColors", 0));
  SetInteger(root, "EnableUpperCase", style::ReadInt32(settings, "EnableUpperCase", 0));
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    const YHashedName key(style::MainColorKey(i));
    // A colour that the settings lack keeps the value the definition already has.
    if (settings.HasAttribute(key)) root.SetAttribute(key, settings.GetAttribute());
  }
}

void YStyle::ApplyDefaultColors(YXMLItem& settings) {
  // A preset is used just when the flag is set and a ColorScheme is present; otherwise the tree
  // stays untouched.
  if (!style::ReadBool(settings, "SetDefaultColors", false) || !settings.HasAttribute("ColorScheme")) return;
  const std::int32_t n = style::ReadInt32(settings, "ColorScheme", 0);
  YString name = style::ReadText(settings, "Style");
  if (name.IsEmpty()) name = "Neon";
  YStyleSettingsPresets presets(this);
  presets.SetStyleName(name);
  try {
    YXMLItem preset;
    presets.GetPresetSettings(n, preset);
    settings.MergeFrom(preset);
  } catch (const YException&) {
    // Without the preset the style shows its own colours, not inverted.
    settings.RemoveAttribute("InvertColors");
    for (std::int32_t i = 0; i < style::kMainColorCount; ++i)
      settings.RemoveAttribute(YHashedName(style::MainColorKey(i)));
  }
}

void YStyle::StoreSettings(YXMLItem& settings) {
  // Called for its exception: without loaded resources nothing is written to the tree.
  GetResources();
  YVariant value;
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    value.SetString(ColorToHex(YColor::FromARGB(settingsColors[static_cast<std::size_t>(i)])));
    settings.SetAttribute(YHashedName(style::MainColorKey(i)), value);
  }
  value.SetInt8(invertColors ? 1 : 0);
  settings.SetAttribute("InvertColors", value);
  value.SetInt8(enableUpperCase ? 1 : 0);
  settings.SetAttribute("EnableUpperCase", value);
  value.SetDouble(resize);
  settings.SetAttribute("Resize", value);
  // A negative scheme is not written, and a ColorScheme already in the tree stays.
  if (colorScheme >= 0) SetInteger(settings, "ColorScheme", colorScheme);
}

bool YStyle::MatchesSettings(YXMLItem& settings) {
  // The size factor as the definition would read it.
  const double wanted =
      style::SanitizeResize(settings.HasAttribute("Resize") ? settings.GetAttribute().AsDouble() : 1.0);
  // Tested before ApplyDefaultColors, so a different size ends the comparison with the tree
  // unchanged.
  if (std::abs(wanted - resize) >= 1e-10) return false;
  ApplyDefaultColors(settings);
  if (style::ReadBool(settings, "InvertColors", false) != invertColors) return false;
  if (style::ReadBool(settings, "EnableUpperCase", false) != enableUpperCase) return false;
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    const YHashedName key(style::MainColorKey(i));
    // A colour that is not given cannot cause a mismatch.
    if (!settings.HasAttribute(key)) continue;
    if (HexToColor(settings.GetAttribute().AsString()).ToARGB() != settingsColors[static_cast<std::size_t>(i)])
      return false;
  }
  return true;
}

void YStyle::SetColorSettings(const std::array<std::uint32_t, style::kMainColorCount>& newColors, bool invert,
                              bool upperCase) {
  // Both arrays are set, because StoreSettings and MatchesSettings read settingsColors and not
  // mainColors.
  mainColors = newColors;
  settingsColors = newColors;
  invertColors = invert;
  enableUpperCase = upperCase;
}
