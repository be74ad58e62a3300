#include "plugin/parameters/YDecibelParameter.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

namespace {

// ln 10 / 20: a gain from decibels through the natural exponential.
constexpr double kNepersPerDecibel = 0.11512925464970228;

}  // namespace

YDecibelValue::YDecibelValue(double& variable, double min, double max) : YDoubleValue(variable, min, max) {
  Format = YTinyString();
}

YString YDecibelValue::TextOf(double value) const { return GainToDecibelText(value * value); }

bool YDecibelValue::ParseFormatted(const YString& text, double& value) const {
  const double level = std::sqrt(std::exp(StringToDouble(text) * kNepersPerDecibel));
  if (!std::isfinite(level)) return false;
  value = level;
  return true;
}

template class YFormattedParameterOf<YDecibelValue>;
