/*
 * Works out the ARGB colours that controls are drawn with from the palettes, main colours, metrics
 * and state alphas held by the style. GetColor picks the normal or inverted palette entry and
 * ApplyStateAlpha fades it by the control's state. The value button, selector and bar meter
 * colours start from the shape colour found that way and are tinted in hue, saturation and value,
 * so that a tint first takes on the brightness of what it covers. Nothing here writes the style's
 * fields, so the definition has to be read first.
 */
#include <algorithm>
#include <cmath>

#include "foundation/graphics/ColorizeColor.h"
#include "foundation/graphics/YColor.h"
#include "gui/styles/YStyle.h"
#include "gui/styles/YStyledControl.h"

namespace {

std::uint8_t MaxChannel(YColor color) { return std::max({color.r, color.g, color.b}); }

// Hue and saturation of the colour, value given; the colour's alpha stays.
YColor WithValue(YColor color, std::uint8_t saturation, std::uint8_t value) {
  std::uint8_t h = 0;
  std::uint8_t s = 0;
  std::uint8_t v = 0;
  RGBToHSV(color, h, s, v);
  HSVToRGB(color, h, saturation, value);
  return color;
}

std::uint8_t SaturationOf(YColor color) {
  std::uint8_t h = 0;
  std::uint8_t s = 0;
  std::uint8_t v = 0;
  RGBToHSV(color, h, s, v);
  return s;
}

std::uint8_t ValueOf(YColor color) { return MaxChannel(color); }

// Opacities combine as ((a + 1) * b) >> 8.
std::uint8_t CombineAlpha(std::uint8_t a, std::int32_t b) {
  // The + 1 makes 255 neutral on either side: 255 with 200 gives 256 * 200 >> 8 = 200, and 127
  // with 200 gives 100. Only the low byte of b counts.
  return static_cast<std::uint8_t>(((a + 1) * (b & 255)) >> 8);
}

// The tint with its value raised to the colour's brightness, blended over it by the tint's alpha.
void BlendTint(YColor& color, YColor tint) {
  tint = WithValue(tint, SaturationOf(tint), MaxChannel(color));
  BlendColor(color, tint, tint.a);
}

// Saturation and value at least 64 (value at least floor when given).
YColor LiftForTint(YColor color, std::int32_t floor) {
  const std::uint8_t s = SaturationOf(color);
  const std::uint8_t v = ValueOf(color);
  // A negative floor selects the default minimum of 64. A given floor replaces that minimum even
  // when it is lower: value 10 becomes 64 with -1, but 32 with 32.
  const std::uint8_t value = floor < 0 ? (v < 65 ? 64 : v) : std::max<std::uint8_t>(v, static_cast<std::uint8_t>(floor));
  return WithValue(color, s < 65 ? 64 : s, value);
}

}  // namespace

bool YStyle::IsTextInverted(const YDrawOwner& control, std::uint8_t) {
  // The two flags cancel out: a control that inverts its colours and also has inverted text uses
  // the normal palette.
  return control.InvertsColors() != control.HasInvertedText();
}

std::uint32_t YStyle::ApplyStateAlpha(std::uint32_t color, std::uint8_t state) const {
  const float d = (state & style::kStateEnabled) == 0 ? stateAlphas[0] : 1.0f;
  const float f = (state & style::kStateFocused) != 0 ? stateAlphas[1] : 1.0f;
  const float h = (state & style::kStateHighlighted) != 0 ? stateAlphas[2] : 1.0f;
  const float c = (state & style::kStateClicked) != 0 ? stateAlphas[3] : 1.0f;
  float x = ((c * f) * (h * d)) * static_cast<float>(color >> 24);
  // The factors are read from the definition without limits, so the product is held to 0..255
  // before the cast. Alpha 200 with two factors of 0.5 becomes 50.
  x = std::clamp(x, 0.0f, 255.0f);
  return (color & 0x00FFFFFF) | static_cast<std::uint32_t>(x) << 24;
}

std::uint32_t YStyle::GetColor(std::int32_t index, const YDrawOwner* control, std::uint8_t state) {
  if (index < 0 || index >= style::kStyleColorCount) return 0;
  const auto at = static_cast<std::size_t>(index);
  // Without a control the stored colour is returned as it is, with no state alpha applied.
  if (control == nullptr) return colors[at];
  return ApplyStateAlpha(IsTextInverted(*control, state) ? invertedColors[at] : colors[at], state);
}

std::uint32_t YStyle::GetInactiveOverlayColor() {
  YColor color = YColor::FromARGB(mainColors[4]);
  color.a = static_cast<std::uint8_t>((color.a * 128 + 128) >> 8);
  return color.ToARGB();
}

std::uint32_t YStyle::AdjustColor(std::uint32_t color, const YDrawOwner* control, std::uint8_t state) {
  YColor adjusted = YColor::FromARGB(ApplyStateAlpha(color, state));
  const bool inverted = control != nullptr && IsTextInverted(*control, state);
  const bool bright = (MaxChannel(YColor::FromARGB(colors[style::kColorShape])) >= 129) != inverted;
  const std::int32_t foreground = bright ? 255 : 0;
  // Only colours far from the foreground change: against 255, a value of 115 or less is raised to
  // 255; against 0, a value of 140 or more drops to 96.
  if (std::abs(MaxChannel(adjusted) - foreground) >= 140)
    adjusted = WithValue(adjusted, std::min<std::uint8_t>(SaturationOf(adjusted), 128), bright ? 255 : 96);
  return adjusted.ToARGB();
}

std::uint32_t YStyle::GetControlShapeColor(const YStyledControl& control) {
  return GetColor(style::kColorShape, &control, control.GetDrawState());
}

std::uint32_t YStyle::TintValueColor(const YStyledControl& control, std::int16_t colorize) {
  std::int32_t amount = colorize < 0 ? GetMetric(style::kMetricValueButtonColorize) : colorize;
  YColor out = YColor::FromARGB(GetControlShapeColor(control));
  if (amount > 0) {
    out = LiftForTint(out, -1);
    YColor tint = YColor::FromARGB(mainColors[3]);
    tint.a = CombineAlpha(tint.a, amount);
    BlendTint(out, tint);
  }
  YColor colorizeColor = YColor::FromARGB(control.GetColorize());
  if (colorizeColor.a != 0) {
    const std::uint8_t s = SaturationOf(out);
    const std::uint8_t sz = SaturationOf(colorizeColor);
    // The saturation is scaled by that of the base: 127 over a base of 100 gives 128 * 100 >> 8 =
    // 50, and a grey base gives 0.
    colorizeColor = WithValue(colorizeColor, static_cast<std::uint8_t>(((sz + 1) * s) >> 8), MaxChannel(out));
    BlendColor(out, colorizeColor, colorizeColor.a);
  }
  return out.ToARGB();
}

std::uint32_t YStyle::GetValueColor(const YStyledControl& control) {
  YColor out = YColor::FromARGB(TintValueColor(control, control.GetValueColorize()));
  std::int32_t alpha = control.GetValueAlpha() < 0 ? GetMetric(style::kMetricValueButtonAlpha) : control.GetValueAlpha();
  // Zero leaves the alpha unchanged here, whereas in GetSelectorColor it makes the colour fully
  // transparent.
  if (alpha != 0) out.a = CombineAlpha(out.a, alpha);
  return out.ToARGB();
}

std::uint32_t YStyle::GetSelectorColor(const YStyledControl& control) {
  YColor out = YColor::FromARGB(TintValueColor(control, control.GetValueColorize()));
  std::int32_t alpha = control.GetValueAlpha() < 0 ? GetMetric(style::kMetricValueButtonAlpha) : control.GetValueAlpha();
  out.a = CombineAlpha(out.a, alpha);
  return out.ToARGB();
}

std::uint32_t YStyle::GetBarMeterColor(const YStyledControl& control) {
  YColor out = YColor::FromARGB(GetControlShapeColor(control));
  const std::int32_t amount = GetMetric(style::kMetricBarMeterColorize);
  // CombineAlpha uses only the low byte, so an amount of 256 also means no tint.
  if ((amount & 255) == 0) return out.ToARGB();
  out = LiftForTint(out, GetMetric(style::kMetricBarMeterMinLightness) & 255);
  YColor tint = YColor::FromARGB(mainColors[0]);
  tint.a = CombineAlpha(tint.a, amount);
  BlendTint(out, tint);
  return out.ToARGB();
}
