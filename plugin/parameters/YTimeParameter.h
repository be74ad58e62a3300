#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/parameters/YDoubleValue.h"
#include "plugin/parameters/YFormattedParameter.h"

// A time in seconds shown in milliseconds ("62 ms") and typed in milliseconds. The quartic kind
// spreads the short times over most of the position (value = min + (max − min) × x⁴), the
// linear kind moves evenly. With a bottom text the minimum shows that text instead of a time.
class YTimeValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YTimeValue)
  enum class Curve : std::uint8_t { Quartic, Linear };

  // Binds the variable over [min, max]; its value is the default.
  YTimeValue(double& variable, double min, double max, Curve curve = Curve::Quartic);

  double ToCurve(double x) const override;
  double FromCurve(double x) const override;
  void FromCurveBlock(double* values, std::int32_t count) const override;
  void FromCurveBlockFloat(float* values, std::int32_t count) const override;
  // The bottom text at the minimum (within 1e-10), else the time.
  YString GetFormattedText() const override;
  // The bottom text at positions of 1e-10 and below, else the time there.
  YString GetTextForNormalized(double x) const override;

  Curve Shape;
  // Empty: the minimum is shown as a time too.
  YTinyString BottomText;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<YTimeValue>;

class YTimeParameter : public YFormattedParameterOf<YTimeValue> {
 public:
  YTimeParameter(double& variable, double min, double max, YTimeValue::Curve curve = YTimeValue::Curve::Quartic)
      : YFormattedParameterOf(variable, min, max, curve) {}
};

// A quartic time whose minimum means "none": its creator names the bottom text ("Auto" for the
// band dynamics' attack and release), "Off" until then.
class YOptionalTimeParameter : public YTimeParameter {
 public:
  YOptionalTimeParameter(double& variable, double min, double max) : YTimeParameter(variable, min, max) {
    Value.BottomText = "Off";
  }
};
