/*
 * Writes Value to the whole output; start, step and input cannot affect the result, so those
 * arguments stay unnamed.
 */
#include "dsp/curves/YConstantSegment.h"

#include "platform/vector/PlatformVector.h"

void YConstantSegment::FillFloat(float* output, double, double, std::int32_t count) const {
  // The double is narrowed once before the fill, and a count of zero or less leaves output
  // untouched.
  if (count > 0) platform::VectorSet(static_cast<float>(Value), output, count);
}

void YConstantSegment::FillDouble(double* output, double, double, std::int32_t count) const {
  if (count > 0) platform::VectorSet(Value, output, count);
}

void YConstantSegment::MapFloat(float* output, const float*, std::int32_t count) const {
  if (count > 0) platform::VectorSet(static_cast<float>(Value), output, count);
}

void YConstantSegment::MapDouble(double* output, const double*, std::int32_t count) const {
  if (count > 0) platform::VectorSet(Value, output, count);
}
