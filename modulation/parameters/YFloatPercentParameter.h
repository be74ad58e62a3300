#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YFloatValue.h"

extern template class YFormattedParameterOf<YFloatValue>;

// A continuous parameter bound to a 32-bit float and shown as a percentage ("25.0%", "0.50%"):
// the single-precision twin of YPercentParameter, for data held in floats (the generator's
// harmonic tables). Positions become values in single precision, and syncing copies the edited
// float to the applied one bit for bit. Stored as a double like every continuous parameter.
class YFloatPercentParameter : public YFormattedParameterOf<YFloatValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;

  YString GetText() const override;
  YString GetTextForNormalized(double x) const override;
  // A typed percentage; 0 for a text that starts with no number.
  double ParseNormalized(const YString& text) const override;
};
