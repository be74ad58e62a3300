#pragma once

#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

// The small value parts that modulator parameters and editors use.

// A signed integer, "+3", drawn from the start; its owner sets the range.
class YSignedIntValue : public YIntValue {
 public:
  Y_VALUE_TYPE_RECORD(YSignedIntValue)
  YSignedIntValue();
};

// A fraction 0 to 1 shown with two decimals, "0.25".
class YUnitValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YUnitValue)
  YUnitValue();
};

// A value whose controls move along the square root of its position, so small values get room.
class YSquareRootPositionValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YSquareRootPositionValue)
  using YDoubleValue::YDoubleValue;

  // √x, with x below 0 taken as 0.
  double ToCurve(double x) const override;
  double FromCurve(double x) const override { return x * x; }
  void FromCurveBlock(double* values, std::int32_t count) const override;
  void FromCurveBlockFloat(float* values, std::int32_t count) const override;
};

// A pan position -1 (left) to 1 (right), shown as "center", "50% right" or "100% left".
class YPanValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YPanValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
};
