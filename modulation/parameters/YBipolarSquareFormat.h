#pragma once

#include "values/YDoubleValue.h"

// The value of a modulation amount: around the middle position the amount moves slowly, so small
// amounts are easy to set. From a position x, a = 2x − 1 and the curve is 0.5 + 0.5 · a · |a|
// (zero slope at 0.5); back from a curve value v, a = 2v − 1 and x = 0.5 + 0.5 · sign(a) · √|a|.
class YBipolarSquareFormat : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YBipolarSquareFormat)
  using YDoubleValue::YDoubleValue;

  double FromCurve(double x) const override;
  double ToCurve(double v) const override;
  void FromCurveBlock(double* values, std::int32_t count) const override;
  void FromCurveBlockFloat(float* values, std::int32_t count) const override;
};

// A percentage typed for a bipolar position: "-100" gives 0, "0" gives 0.5, "100" gives 1.
double ParsePercentToNormalized(const YString& text);
