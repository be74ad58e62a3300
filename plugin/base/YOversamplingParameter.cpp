/*
 * Translates between a setting's index, its factor text and its normalized position, where the
 * settings lie evenly spaced whatever their factors.
 */
#include "plugin/base/YOversamplingParameter.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"

YOversamplingParameter::YOversamplingParameter(std::int32_t& variable) : YIntParameter(variable) {
  Value.Min = 0;
  Value.Max = kSettingCount - 1;
}

std::int32_t YOversamplingParameter::FactorFor(std::int32_t index) {
  return kFactors[std::clamp(index, 0, kSettingCount - 1)];
}

YString YOversamplingParameter::TextFor(std::int32_t index) {
  YString text = FormatInteger(FactorFor(index), 10, 0, u' ');
  text.Append(u'x');
  return text;
}

YString YOversamplingParameter::GetTextForNormalized(double x) const {
  // Fifteen settings leave fourteen steps: 0.5 gives index 7, shown as "8x".
  return TextFor(static_cast<std::int32_t>(std::lround(std::clamp(x, 0.0, 1.0) * (kSettingCount - 1))));
}

double YOversamplingParameter::ParseNormalized(const YString& text) const {
  YString digits = text;
  digits.ReplaceAll(u'x', YString());
  digits.RemoveWhitespace();
  const std::int32_t factor = static_cast<std::int32_t>(std::lround(StringToDouble(digits)));
  // The factor must match exactly: "16x" finds index 8 and answers 8/14, about 0.571, while "9x"
  // matches nothing and falls through to the current value.
  for (std::int32_t i = 0; i < kSettingCount; ++i) {
    if (kFactors[i] == factor) return static_cast<double>(i) / (kSettingCount - 1);
  }
  return GetNormalized();
}
