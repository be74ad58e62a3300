/*
 * Formats the pass filters' frequencies, with the special text replacing the number at the end of
 * the range where the filter is off.
 */
#include "product/pellary/PellaryPassFilterParameters.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

namespace {

constexpr double kSameValue = 1e-10;

}  // namespace

YString PellaryHighPassValue::GetFormattedText() const {
  const double value = Get();
  return value <= Min + kSameValue ? SpecialText : TextOf(value);
}

YString PellaryHighPassValue::GetTextForNormalized(double x) const {
  return x > kSameValue ? TextOf(FromNormalized(x)) : SpecialText;
}

YString PellaryLowPassValue::GetFormattedText() const {
  const double value = Get();
  return Max <= value + kSameValue ? SpecialText : TextOf(value);
}

YString PellaryLowPassValue::GetTextForNormalized(double x) const {
  // The tolerance absorbs rounding: 0.99999999995 plus 1e-10 passes 1.0 and gives the special
  // text.
  return x + kSameValue >= 1.0 ? SpecialText : TextOf(FromNormalized(x));
}

template class YFormattedParameterOf<PellaryHighPassValue>;
template class YFormattedParameterOf<PellaryLowPassValue>;
