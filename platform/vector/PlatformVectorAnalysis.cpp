#include "platform/vector/PlatformVectorAnalysis.h"

#include <algorithm>
#include <cmath>

#include "platform/vector/VectorArguments.h"

namespace platform {

VectorStatus VectorPhaseComplex(const float* complexSource, float* phases, int length) {
  if (VectorStatus status = CheckArguments(length, complexSource, phases)) return status;
  for (int k = 0; k < length; ++k) phases[k] = std::atan2(complexSource[2 * k + 1], complexSource[2 * k]);
  return VectorOk;
}

VectorStatus VectorMagnitudeComplex(const float* complexSource, float* magnitudes, int length) {
  if (VectorStatus status = CheckArguments(length, complexSource, magnitudes)) return status;
  for (int k = 0; k < length; ++k) {
    // Squares of parts above about 1.8e19 overflow in float; the sum in double does not.
    const double re = complexSource[2 * k];
    const double im = complexSource[2 * k + 1];
    magnitudes[k] = static_cast<float>(std::sqrt(re * re + im * im));
  }
  return VectorOk;
}

VectorStatus VectorMinMaxIndex(const float* source, int length, float* minimum, int* minimumIndex, float* maximum,
                               int* maximumIndex) {
  if (VectorStatus status = CheckArguments(length, source, minimum, minimumIndex, maximum, maximumIndex)) {
    return status;
  }
  int low = 0;
  int high = 0;
  for (int i = 1; i < length; ++i) {
    if (source[i] < source[low]) low = i;
    if (source[i] > source[high]) high = i;
  }
  *minimum = source[low];
  *minimumIndex = low;
  *maximum = source[high];
  *maximumIndex = high;
  return VectorOk;
}

VectorStatus VectorMaxIndex(const float* source, int length, float* maximum, int* index) {
  if (VectorStatus status = CheckArguments(length, source, maximum, index)) return status;
  float ignoredMinimum;
  int ignoredIndex;
  return VectorMinMaxIndex(source, length, &ignoredMinimum, &ignoredIndex, maximum, index);
}

VectorStatus VectorMinIndex(const float* source, int length, float* minimum, int* index) {
  if (VectorStatus status = CheckArguments(length, source, minimum, index)) return status;
  float ignoredMaximum;
  int ignoredIndex;
  return VectorMinMaxIndex(source, length, minimum, index, &ignoredMaximum, &ignoredIndex);
}

VectorStatus VectorMinMax(const float* source, int length, float* minimum, float* maximum) {
  if (VectorStatus status = CheckArguments(length, source, minimum, maximum)) return status;
  int low;
  int high;
  return VectorMinMaxIndex(source, length, minimum, &low, maximum, &high);
}

VectorStatus VectorMax(const float* source, int length, float* maximum) {
  if (VectorStatus status = CheckArguments(length, source, maximum)) return status;
  float ignored;
  return VectorMinMax(source, length, &ignored, maximum);
}

VectorStatus VectorMin(const float* source, int length, float* minimum) {
  if (VectorStatus status = CheckArguments(length, source, minimum)) return status;
  float low = source[0];
  for (int i = 1; i < length; ++i) {
    if (source[i] < low || low != low) low = source[i];
  }
  *minimum = low;
  return VectorOk;
}

VectorStatus VectorMaxAbs(const float* source, int length, float* maximum) {
  if (VectorStatus status = CheckArguments(length, source, maximum)) return status;
  // Four running maxima keep the loop free of a dependency chain, so it vectorises.
  float high[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      const float magnitude = std::fabs(source[i + lane]);
      high[lane] = magnitude > high[lane] ? magnitude : high[lane];
    }
  }
  for (; i < length; ++i) {
    const float magnitude = std::fabs(source[i]);
    high[0] = magnitude > high[0] ? magnitude : high[0];
  }
  *maximum = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
  return VectorOk;
}

VectorStatus VectorDotProduct(const float* first, const float* second, int length, float* product) {
  if (VectorStatus status = CheckArguments(length, first, second, product)) return status;
  double total = 0.0;
  for (int i = 0; i < length; ++i) total += static_cast<double>(first[i]) * second[i];
  *product = static_cast<float>(total);
  return VectorOk;
}

VectorStatus VectorMultiply(const float* first, const float* second, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, first, second, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = first[i] * second[i];
  return VectorOk;
}

}  // namespace platform
