/*
 * Converts band frequencies and widths between the numbers held and the text shown or typed. Text
 * that gives no number makes the parse return false and leaves value untouched.
 */
#include "product/saldrey/SaldreyBandValues.h"

#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

YString SaldreyLogFrequencyValue::TextOf(double value) const { return FrequencyToText(std::pow(10.0, value)); }

bool SaldreyLogFrequencyValue::ParseFormatted(const YString& text, double& value) const {
  const double hertz = TextToFrequency(text);
  if (std::isnan(hertz)) return false;
  // Zero, negative and infinite input has no finite log10, so it becomes 0; 440 Hz becomes about
  // 2.643.
  value = hertz > 0.0 && std::isfinite(hertz) ? std::log10(hertz) : 0.0;
  return true;
}

YString SaldreyBandWidthValue::TextOf(double value) const {
  YFormatter formatter{YString("{0;.2}")};
  // fmin and fmax skip a NaN, so a NaN width counts as 1 and shows the lowest Q, 0.05.
  formatter.ArgDouble(BandWidthToQ(std::fmax(0.0, std::fmin(value, 1.0))));
  return formatter.GetResult();
}

bool SaldreyBandWidthValue::ParseFormatted(const YString& text, double& value) const {
  const double q = StringToDouble(text);
  if (!std::isfinite(q)) return false;
  value = BandQToWidth(q);
  return true;
}

template class YFormattedParameterOf<SaldreyLogFrequencyValue>;
template class YFormattedParameterOf<SaldreyBandWidthValue>;
