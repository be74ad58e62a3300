/*
 * Saves and loads curve styles and the level gradient as attributes of the context's item, and
 * supplies their starting values. One routine serves both directions, with IsSaving choosing the
 * branch. Curve values equal to their default leave no attribute, and loading turns a missing one
 * back into that default, so InitialSpectrumGraphStyle has to set a record's default colours
 * before Store runs.
 */
#include "analyzer/styles/SpectrumGraphStyle.h"

#include <cmath>
#include <utility>

#include "foundation/text/YFormatter.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// An opacity stored as a float when it lies 1e-10 or more from 1; a missing or non-finite one
// loads as 1.
void StoreOpacity(const YStoreContext& context, YAttributeKey key, float& value) {
  if (context.IsSaving()) {
    // Floats next to 1 are about 6e-8 away, so only exactly 1 is skipped; 0.3 is written.
    if (std::fabs(value - 1.0) < 1e-10) return;
    YVariant number;
    number.SetFloat(value);
    context.item->SetAttribute(key.Hashed(), std::move(number));
    return;
  }
  value = 1.0f;
  if (context.item->HasAttribute(key.Hashed())) {
    // GetAttribute takes no key: it reads what HasAttribute just found, so no other lookup may
    // come between them.
    const float stored = context.item->GetAttribute().AsFloat();
    if (std::isfinite(stored)) value = stored;
  }
}

void SaveColor(const YStoreContext& context, YAttributeKey key, YColor color) {
  context.item->SetAttributeString(key.Hashed(), ColorToHex(color));
}

// A colour present as text; false when absent.
bool LoadColor(const YStoreContext& context, YAttributeKey key, YColor& color) {
  if (!context.item->HasAttribute(key.Hashed())) return false;
  color = HexToColor(context.item->GetAttribute().AsString());
  return true;
}

void StoreColor(const YStoreContext& context, YAttributeKey key, YColor& color, YColor defaultColor) {
  if (context.IsSaving()) {
    if (color != defaultColor) SaveColor(context, key, color);
  } else if (!LoadColor(context, key, color)) {
    color = defaultColor;
  }
}

}  // namespace

// Defaults here are not the starting values: the comparison curve's untouched Fill of 0.3 is still
// written, because it differs from 1.
void YSpectrumGraphStyle::Store(const YStoreContext& context) {
  StoreOpacity(context, "Fill", Fill);
  StoreOpacity(context, "Line", Line);
  StoreInt32(context, "LineWidth", LineWidth, 1);
  StoreBool(context, "Peaks", Peaks, false);
  StoreBool(context, "ShowColorValues", ShowColorValues, false);
  StoreBool(context, "ShowColorValuesFill", ShowColorValuesFill, false);
  StoreColor(context, "Color0", Color0, DefaultColor0);
  StoreColor(context, "Color1", Color1, DefaultColor1);
}

YSpectrumGraphStyle InitialSpectrumGraphStyle(std::int32_t graph) {
  struct Colors {
    std::uint32_t first;
    std::uint32_t second;
  };
  // Blue, green, red, orange and green again; the comparison curve is red.
  static constexpr Colors kColors[kSpectrumGraphCount + 1] = {
      {0xFF000F25, 0xFF00347F}, {0xFF051D00, 0xFF1B7F00}, {0xFF280000, 0xFFBF0000},
      {0xFF281400, 0xFFBF5000}, {0xFF051D00, 0xFF1B7F00}, {0xFFBF0000, 0xFFBF0000},
  };
  YSpectrumGraphStyle style;
  // kComparisonGraph itself is valid, as the table has one entry more than there are graphs.
  if (graph < 0 || graph > kComparisonGraph) return style;
  // Colour and default start equal, so an unedited colour is not written.
  style.Color0 = style.DefaultColor0 = YColor::FromARGB(kColors[graph].first);
  style.Color1 = style.DefaultColor1 = YColor::FromARGB(kColors[graph].second);
  if (graph == 0) {
    style.Peaks = true;
    style.ShowColorValues = true;
  } else if (graph == kComparisonGraph) {
    style.Fill = 0.3f;
    style.LineWidth = 2;
  }
  return style;
}

void SetDefaultLevelColors(YColor (&colors)[kLevelColorCount]) {
  static constexpr std::uint32_t kDefaults[kLevelColorCount] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00,
                                                                0xFFFFFFFF};
  for (std::int32_t i = 0; i < kLevelColorCount; ++i) colors[i] = YColor::FromARGB(kDefaults[i]);
}

// Color0 and Color1 are also keys of YSpectrumGraphStyle::Store, so the two need separate items.
void StoreColorGradient(YColor (&colors)[kLevelColorCount], const YStoreContext& context) {
  for (std::int32_t i = 0; i < kLevelColorCount; ++i) {
    YString key("Color");
    key.Append(FormatInteger(i, 10, 0, u' '));
    if (context.IsSaving()) {
      SaveColor(context, key, colors[i]);
    } else {
      // The result is ignored on purpose: a missing stop keeps the colour the caller put there
      // beforehand.
      LoadColor(context, key, colors[i]);
    }
  }
}
