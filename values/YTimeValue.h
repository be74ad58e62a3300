#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "values/PositionCurves.h"
#include "values/YNormalizedDragValue.h"

// A time in seconds shown in milliseconds ("62 ms") and typed in milliseconds. The quartic kind
// spreads the short times over most of the position (value = min + (max − min) × x⁴), the square
// root kind less so, and both drag by position; the linear kind moves evenly and drags by its
// fine increment. With a bottom text the minimum shows that text instead of a time.
class YTimeValue : public YNormalizedDragValue {
 public:
  Y_VALUE_TYPE_RECORD(YTimeValue)
  enum class Curve : std::uint8_t { Quartic, Linear, SquareRoot };

  // Its own 0 over 0 to 1 s.
  explicit YTimeValue(Curve curve) : Shape(curve) {}
  // Binds the variable over [min, max]; its value is the default.
  YTimeValue(double& variable, double min, double max, Curve curve = Curve::Quartic);

  double ToCurve(double x) const override { return CurveForward(PositionCurve(), x); }
  double FromCurve(double x) const override { return CurveInverse(PositionCurve(), x); }
  void FromCurveBlock(double* values, std::int32_t count) const override {
    CurveInverseBlock(PositionCurve(), values, count);
  }
  void FromCurveBlockFloat(float* values, std::int32_t count) const override {
    CurveInverseBlock(PositionCurve(), values, count);
  }
  // Curve and range in one pass.
  void FillPlain(double* values, std::int32_t count) const override {
    CurveToPlainBlock(PositionCurve(), values, count, Max - Min, Min);
  }
  void FillPlainFloat(float* values, std::int32_t count) const override {
    CurveToPlainBlock(PositionCurve(), values, count, static_cast<float>(Max - Min), static_cast<float>(Min));
  }
  bool WheelStep(std::int32_t delta) override;
  // A tapped period is the time itself; false, with no change, for a period that is not above 0.
  bool SetFromTime(double seconds) override;
  void AddEntryAids(YValueEntryAids& aids) override;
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

 private:
  YPositionCurve PositionCurve() const;
};

// The linear time of the "timems" value type.
class YLinearTimeValue : public YTimeValue {
 public:
  Y_VALUE_TYPE_RECORD(YLinearTimeValue)
  // Its own 1 s over 0 to 1 s, the default.
  YLinearTimeValue() : YTimeValue(Curve::Linear) {
    Put(1.0);
    Default = 1.0;
  }
  YLinearTimeValue(double& variable, double min, double max) : YTimeValue(variable, min, max, Curve::Linear) {}
};

// A time over the square-root curve (the parameter links' times).
class YSquareRootTimeValue : public YTimeValue {
 public:
  Y_VALUE_TYPE_RECORD(YSquareRootTimeValue)
  YSquareRootTimeValue(double& variable, double min, double max) : YTimeValue(variable, min, max, Curve::SquareRoot) {}
};
