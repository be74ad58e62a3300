#pragma once

#include <cstdint>

#include "values/PositionCurves.h"
#include "values/YNormalizedDragValue.h"

// Puts a value of kind Base on the fourth-root curve: a quarter of the travel covers the lowest
// 1/256 of the range.
template <class Base>
class YFourthRootCurveOf : public Base {
 public:
  using Base::Base;

  double ToCurve(double x) const override { return CurveForward(YPositionCurve::FourthRoot, x); }
  double FromCurve(double x) const override { return CurveInverse(YPositionCurve::FourthRoot, x); }
  void FromCurveBlock(double* values, std::int32_t count) const override {
    CurveInverseBlock(YPositionCurve::FourthRoot, values, count);
  }
  void FromCurveBlockFloat(float* values, std::int32_t count) const override {
    CurveInverseBlock(YPositionCurve::FourthRoot, values, count);
  }
  // Curve and range in one pass.
  void FillPlain(double* values, std::int32_t count) const override {
    CurveToPlainBlock(YPositionCurve::FourthRoot, values, count, this->Max - this->Min, this->Min);
  }
  void FillPlainFloat(float* values, std::int32_t count) const override {
    CurveToPlainBlock(YPositionCurve::FourthRoot, values, count, static_cast<float>(this->Max - this->Min),
                      static_cast<float>(this->Min));
  }
};

// A plain number (through its format text) on the fourth-root curve, dragged by position.
class YRootCurveValue : public YFourthRootCurveOf<YNormalizedDragValue> {
 public:
  Y_VALUE_TYPE_RECORD(YRootCurveValue)
  YRootCurveValue() = default;
  // Binds the variable over [min, max]; its value is the default, then it is clamped.
  YRootCurveValue(double& variable, double min, double max) : YFourthRootCurveOf(variable, min, max) {
    Format = YTinyString();
  }
};
