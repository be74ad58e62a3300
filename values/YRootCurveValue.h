#pragma once

#include <cstdint>

#include "values/PositionCurves.h"
#include "values/YNormalizedDragValue.h"

// Puts a value of kind Base on a position curve: on the fourth root a quarter of the travel
// covers the lowest 1/256 of the range, on the square root a half the lowest quarter.
template <class Base, YPositionCurve Curve>
class YPositionCurveOf : public Base {
 public:
  using Base::Base;

  double ToCurve(double x) const override { return CurveForward(Curve, x); }
  double FromCurve(double x) const override { return CurveInverse(Curve, x); }
  void FromCurveBlock(double* values, std::int32_t count) const override { CurveInverseBlock(Curve, values, count); }
  void FromCurveBlockFloat(float* values, std::int32_t count) const override {
    CurveInverseBlock(Curve, values, count);
  }
  // Curve and range in one pass.
  void FillPlain(double* values, std::int32_t count) const override {
    CurveToPlainBlock(Curve, values, count, this->Max - this->Min, this->Min);
  }
  void FillPlainFloat(float* values, std::int32_t count) const override {
    CurveToPlainBlock(Curve, values, count, static_cast<float>(this->Max - this->Min),
                      static_cast<float>(this->Min));
  }
};

template <class Base>
using YFourthRootCurveOf = YPositionCurveOf<Base, YPositionCurve::FourthRoot>;

// A plain number (through its format text) on the fourth-root curve, dragged by position.
class YRootCurveValue : public YFourthRootCurveOf<YNormalizedDragValue> {
 public:
  Y_VALUE_TYPE_RECORD(YRootCurveValue)
  YRootCurveValue() = default;
  // Binds the variable over [min, max]; its value is the default, then it is clamped.
  YRootCurveValue(double& variable, double min, double max) : YPositionCurveOf(variable, min, max) {
    Format = YTinyString();
  }
};
