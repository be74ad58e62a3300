#pragma once

#include <cstdint>

#include "values/YDoubleRef.h"
#include "values/YFrequencyValue.h"

// A frequency whose position moves along the logarithm: equal distances are equal ratios, and
// the middle of 20 Hz to 20 kHz is their geometric mean, 632 Hz (the "frequency" value type).
// A minimum that is not above 0 has no logarithm: it is raised to 1e-10.
class YLogarithmicValue : public YFrequencyValue {
 public:
  Y_VALUE_TYPE_RECORD(YLogarithmicValue)
  // Its own value, 0, which is the default and is then clamped into [min, max].
  YLogarithmicValue(double min, double max);
  // The default is the variable's value; the variable is then clamped into [min, max].
  YLogarithmicValue(double& variable, double min, double max);
  // The number lives where the binding says; it is the default, and is then clamped.
  YLogarithmicValue(const YDoubleRef& binding, double min, double max);

  // Clamps, derives the increments and renews the logarithms of the range.
  void UpdateSteps() override;
  // 0 for an empty range; values below the minimum count as the minimum.
  double ToNormalized(double plain) const override;
  double FromNormalized(double x) const override;
  void FillPlain(double* values, std::int32_t count) const override;
  void FillPlainFloat(float* values, std::int32_t count) const override;

  double LogMin = 0.0;
  double LogMax = 0.0;
};

// Which end of its range a value's end text stands at.
enum class YValueEnd { Low, High };

// A logarithmic frequency whose end (its minimum or its maximum) means "none" and shows EndText.
template <YValueEnd End>
class YLogarithmicValueWithEndText : public YLogarithmicValue {
 public:
  using YLogarithmicValue::YLogarithmicValue;

  const YValueTypeRecord& GetTypeRecord() const override;
  // EndText at most 1e-10 inside the end, else the frequency.
  YString GetFormattedText() const override;
  // EndText at positions within 1e-10 of the end (and, at the low end, at a position that is not a
  // number).
  YString GetTextForNormalized(double x) const override;

  YTinyString EndText = "Off";
};

extern template class YLogarithmicValueWithEndText<YValueEnd::Low>;
extern template class YLogarithmicValueWithEndText<YValueEnd::High>;
using YLogarithmicValueWithLowText = YLogarithmicValueWithEndText<YValueEnd::Low>;
using YLogarithmicValueWithHighText = YLogarithmicValueWithEndText<YValueEnd::High>;
