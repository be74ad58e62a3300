/*
 * Sets up the tempo's range and texts, and reads typed text in two passes: the formatted form
 * first, then a bare number.
 */
#include "modulation/arp/YArpTempoParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

YArpTempoFormat::YArpTempoFormat(double& variable) : YTimeValue(variable, kOff, kMaximum, Curve::Quartic) {
  Format = "{0} bpm";
  BottomText = "Off";
}

YString YArpTempoFormat::TextOf(double value) const { return YNumericValue<double>::TextOf(value); }

bool YArpTempoFormat::ParseFormatted(const YString& text, double& value) const {
  // "120 bpm" is meant for this pass; a plain "120" can still be taken by the conversion below.
  if (YNumericValue<double>::ParseFormatted(text, value)) return true;
  const double plain = StringToDouble(text);
  if (!std::isfinite(plain)) return false;
  value = plain;
  return true;
}

template class YFormattedParameterOf<YArpTempoFormat>;
