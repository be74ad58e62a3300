#pragma once

#include <cstdint>

// One piece of a compiled envelope curve: a closed-form shape that applies up to End. The curve keeps
// its segments by value in equal cells and copies them as bytes, so a segment owns nothing and has
// no destructor to run.
class YCurveSegment {
 public:
  explicit YCurveSegment(double end) : End(end) {}

  virtual double GetValue(double x) const = 0;
  // output[i] = GetValue(start + i × step); nothing for count <= 0.
  virtual void FillFloat(float* output, double start, double step, std::int32_t count) const = 0;
  virtual void FillDouble(double* output, double start, double step, std::int32_t count) const = 0;
  // output[i] = GetValue(input[i]); output may be input.
  virtual void MapFloat(float* output, const float* input, std::int32_t count) const = 0;
  virtual void MapDouble(double* output, const double* input, std::int32_t count) const = 0;
  // By default the one-sided differences over 1e-10.
  virtual double GetLeftDerivative(double x) const { return (GetValue(x) - GetValue(x - 1e-10)) * 1e10; }
  virtual double GetRightDerivative(double x) const { return (GetValue(x + 1e-10) - GetValue(x)) * 1e10; }

  // The curve uses the first segment whose End is greater than x.
  double End;

 protected:
  ~YCurveSegment() = default;
  YCurveSegment(const YCurveSegment&) = default;
  YCurveSegment& operator=(const YCurveSegment&) = default;
};
