#include "plugin/parameters/YBandWidthParameter.h"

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
  // A number too large to read is as far from every Q as the widest band.
  return BandQToWidth(std::isfinite(q) ? q : 0.0);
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
