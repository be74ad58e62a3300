#include "platform/vector/PlatformVectorAnalysis.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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
  // max(x, m) is x > m ? x : m, the scan's own rule: a NaN after the first value is passed over and
  // a NaN first stays. Only a largest value of 0 has two forms, and the first one found is the
  // answer, so that case takes the scan.
  __m128 high = _mm_set1_ps(source[0]);
  int i = 0;
  for (; i + 4 <= length; i += 4) high = _mm_max_ps(_mm_loadu_ps(source + i), high);
  for (; i < length; ++i) high = _mm_move_ss(high, _mm_max_ss(_mm_load_ss(source + i), high));
  high = _mm_max_ps(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 0, 3, 2)));
  high = _mm_max_ss(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(2, 3, 0, 1)));
  const float value = _mm_cvtss_f32(high);
  if (value == 0.0f) {
    float ignored;
    return VectorMinMax(source, length, &ignored, maximum);
  }
  *maximum = value;
  return VectorOk;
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
  // Magnitudes are never -0 and max(x, m) passes over a NaN x, so the order of the comparisons
  // cannot change the answer: eight lanes in two registers keep the loop off one dependency chain.
  const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  __m128 first = _mm_setzero_ps();
  __m128 second = _mm_setzero_ps();
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    first = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(source + i), magnitudeBits), first);
    second = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(source + i + 4), magnitudeBits), second);
  }
  for (; i < length; ++i) {
    first = _mm_move_ss(first, _mm_max_ss(_mm_and_ps(_mm_load_ss(source + i), magnitudeBits), first));
  }
  __m128 high = _mm_max_ps(first, second);
  high = _mm_max_ps(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 0, 3, 2)));
  high = _mm_max_ss(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(2, 3, 0, 1)));
  *maximum = _mm_cvtss_f32(high);
  return VectorOk;
}

VectorStatus VectorDotProduct(const float* first, const float* second, int length, float* product) {
  if (VectorStatus status = CheckArguments(length, first, second, product)) return status;
  // The answer is the sum in index order, rounded once. Products of floats are exact in double, and
  // two orders of their sum differ by less than n·2^-52·Σ|p|: where every double within four times
  // that of a sum by lanes rounds to one float, the sum in index order rounds to it too. Only sums
  // that near a float's rounding boundary (a few in a hundred in the auto-EQ's searches), or not
  // finite, take the serial loop.
  const __m128d magnitudeBits = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  __m128d low = _mm_setzero_pd();
  __m128d high = _mm_setzero_pd();
  __m128d lowMagnitude = _mm_setzero_pd();
  __m128d highMagnitude = _mm_setzero_pd();
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    const __m128 a = _mm_loadu_ps(first + i);
    const __m128 b = _mm_loadu_ps(second + i);
    const __m128d lowProducts = _mm_mul_pd(_mm_cvtps_pd(a), _mm_cvtps_pd(b));
    const __m128d highProducts = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b)));
    low = _mm_add_pd(low, lowProducts);
    high = _mm_add_pd(high, highProducts);
    lowMagnitude = _mm_add_pd(lowMagnitude, _mm_and_pd(lowProducts, magnitudeBits));
    highMagnitude = _mm_add_pd(highMagnitude, _mm_and_pd(highProducts, magnitudeBits));
  }
  double lanes[2];
  double magnitudes[2];
  _mm_storeu_pd(lanes, _mm_add_pd(low, high));
  _mm_storeu_pd(magnitudes, _mm_add_pd(lowMagnitude, highMagnitude));
  double total = lanes[0] + lanes[1];
  double magnitude = magnitudes[0] + magnitudes[1];
  for (; i < length; ++i) {
    const double p = static_cast<double>(first[i]) * second[i];
    total += p;
    magnitude += std::fabs(p);
  }
  const double margin = std::ldexp(magnitude * length, -50);
  const float below = static_cast<float>(total - margin);
  const float above = static_cast<float>(total + margin);
  if (std::isfinite(margin) && std::bit_cast<std::uint32_t>(below) == std::bit_cast<std::uint32_t>(above)) {
    *product = below;
    return VectorOk;
  }
  double serial = 0.0;
  for (i = 0; i < length; ++i) serial += static_cast<double>(first[i]) * second[i];
  *product = static_cast<float>(serial);
  return VectorOk;
}

VectorStatus VectorMultiply(const float* first, const float* second, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, first, second, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = first[i] * second[i];
  return VectorOk;
}

}  // namespace platform
