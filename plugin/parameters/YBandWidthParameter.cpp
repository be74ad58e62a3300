#include "plugin/parameters/YBandWidthParameter.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "foundation/text/YFormatter.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

YBandWidthValue::YBandWidthValue() {
  Own = DefaultBandWidth;
  Default = DefaultBandWidth;
}

YString YBandWidthValue::QText(double width) {
  YFormatter formatter{YString("{0;.2}")};
  formatter.ArgDouble(BandWidthToQ(LimitToUnit(width)));
  return formatter.GetResult();
}

double YBandWidthValue::ParseQ(const YString& text) {
  const double q = StringToDouble(text);
  // A number too large to read is as far from every Q as the widest band. A typed Q is held to
  // the Q range first: past 20 the fourth power would turn back towards the widest band.
  return BandQToWidth(std::isfinite(q) ? std::clamp(q, 0.05, 20.0) : 0.05);
}

double YBandWidthValue::ParseNormalized(const YString& text) const { return ToNormalized(ParseQ(text)); }

bool YBandWidthValue::SetFormattedText(const YString& text) {
  double width = 0.0;
  ParseFormatted(text, width);
  width = FromNormalized(ToNormalized(width));
  if (std::fabs(width - Get()) < 1e-10) return false;
  return Assign(width);
}

YString YBandWidthValue::TextOf(double value) const { return QText(value); }

bool YBandWidthValue::ParseFormatted(const YString& text, double& value) const {
  value = ParseQ(text);
  return true;
}

template class YFormattedParameterOf<YBandWidthValue>;
