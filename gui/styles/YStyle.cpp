#include "gui/styles/YStyle.h"

#include <cmath>

#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyledControl.h"

YStyle::YStyle() {
  // Opaque white holds the place of each style colour until others are stored.
  colors.fill(0xFFFFFFFF);
  invertedColors.fill(0xFFFFFFFF);
}

YStyle::~YStyle() = default;

YStyle* YStyle::GetStyleForWindow(const YStyledControl*) { return this; }

YFont* YStyle::GetFont(std::int32_t index, const YDrawOwner* control, std::uint8_t) {
  YFont& font = fonts[ClampIndex(index, style::kFontCount)];
  // The font object is shared by all callers, so its case flag reflects the latest request; ask
  // again before using it for another control.
  font.UpperCase = enableUpperCase && (control == nullptr || control->IsUpperCase());
  return &font;
}

YBitmap* YStyle::GetSymbolBitmap(std::int32_t index, const YDrawOwner*, std::uint8_t) {
  if (index < 0 || index >= style::kSymbolCount) return &emptyBitmap;
  return &symbols[static_cast<std::size_t>(index)];
}

std::int32_t YStyle::GetMetric(std::int32_t index) {
  return index >= 0 && index < style::kMetricCount ? metrics[static_cast<std::size_t>(index)] : 0;
}

std::uint8_t YStyle::GetTextShadowAlpha(const YDrawOwner& control) {
  const std::int32_t kind = control.GetLookKind();
  return kind >= 0 && kind < style::kLookKindCount ? textShadowAlphas[static_cast<std::size_t>(kind)] : 255;
}

std::int32_t YStyle::ScaleX(std::int32_t length) {
  // Factors within 0.01 of 1 leave lengths exact: at 1.005 a length of 1000 stays 1000.
  if (std::abs(scaleFactor - 1.0) < 0.01) return length;
  return style::RoundToInt32(length * scaleFactor);
}

// One factor serves both axes.
std::int32_t YStyle::ScaleY(std::int32_t length) { return ScaleX(length); }

double YStyle::GetScaleFactor() { return scaleFactor; }

std::int32_t YStyle::PreviewEvent(YStyledControl&, const YInputEvent&) { return 0; }

void YStyle::PrepareCaption(YStyledControl&) {}

void YStyle::ReleaseCaption(YStyledControl&) {}

YStyledControl* YStyle::GetCaptionButton(YStyledControl&, YAttachedObject*) { return nullptr; }
