// SSE2 bodies of the single-precision vector arithmetic kernels.

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

// min first and max second, in this operand order, is what turns NaN into upper (or lower when
// upper < lower): minps returns its second operand when either is NaN.
inline __m128 Clamp(__m128 x, __m128 lower, __m128 upper) { return _mm_max_ps(_mm_min_ps(x, upper), lower); }

// std::max(a, b) is a unless b > a: of equal values (+0 and -0) the first stays. maxps(b, a) is the
// same choice, and folding a run in any grouping keeps its first largest value, so a scan in lanes
// gives every sample the value of the plain loop. A NaN would break the grouping: groups with one
// run the plain loop.
inline __m128 FirstLargest(__m128 a, __m128 b) { return _mm_max_ps(b, a); }

inline bool HasNaN(__m128 x) { return _mm_movemask_ps(_mm_cmpunord_ps(x, x)) != 0; }

// Lane k the first largest of lanes 0 to k; the lanes shifted in read -inf, which never wins.
inline __m128 PrefixLargest(__m128 x) {
  const __m128 below = _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, static_cast<int>(0xFF800000u)));
  const __m128 belowTwo = _mm_castsi128_ps(_mm_set_epi32(0, 0, static_cast<int>(0xFF800000u), static_cast<int>(0xFF800000u)));
  x = FirstLargest(_mm_or_ps(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(x), 4)), below), x);
  return FirstLargest(_mm_or_ps(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(x), 8)), belowTwo), x);
}

// Lane k the first largest of lanes k to 3.
inline __m128 SuffixLargest(__m128 x) {
  const __m128 above = _mm_castsi128_ps(_mm_set_epi32(static_cast<int>(0xFF800000u), 0, 0, 0));
  const __m128 aboveTwo = _mm_castsi128_ps(_mm_set_epi32(static_cast<int>(0xFF800000u), static_cast<int>(0xFF800000u), 0, 0));
  x = FirstLargest(x, _mm_or_ps(_mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(x), 4)), above));
  return FirstLargest(x, _mm_or_ps(_mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(x), 8)), aboveTwo));
}

}  // namespace

float RunningMaximumFloat(const float* input, const float* later, float* kept, float* output, int count,
                          float running) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 x = _mm_loadu_ps(input + i);
    _mm_storeu_ps(kept + i, x);
    if (HasNaN(x)) {
      for (int k = i; k < i + 4; ++k) {
        running = std::max(running, kept[k]);
        output[k] = std::max(later[k], running);
      }
      continue;
    }
    const __m128 heads = FirstLargest(_mm_set1_ps(running), PrefixLargest(x));
    _mm_storeu_ps(output + i, FirstLargest(_mm_loadu_ps(later + i), heads));
    running = _mm_cvtss_f32(_mm_shuffle_ps(heads, heads, _MM_SHUFFLE(3, 3, 3, 3)));
  }
  for (; i < count; ++i) {
    kept[i] = input[i];
    running = std::max(running, kept[i]);
    output[i] = std::max(later[i], running);
  }
  return running;
}

void TrailingMaximumFloat(float* block, int count) {
  if (count <= 1) return;
  int j = count - 1;
  float carry = block[j];
  for (; j >= 4; j -= 4) {
    const __m128 x = _mm_loadu_ps(block + j - 4);
    if (HasNaN(x)) {
      for (int k = j - 1; k >= j - 4; --k) block[k] = carry = std::max(block[k], carry);
      continue;
    }
    const __m128 tails = FirstLargest(SuffixLargest(x), _mm_set1_ps(carry));
    _mm_storeu_ps(block + j - 4, tails);
    carry = _mm_cvtss_f32(tails);
  }
  for (--j; j >= 0; --j) block[j] = carry = std::max(block[j], carry);
}

bool AnyAboveThreshold(const float* input, int count, float threshold) {
  // One sample at a time so the scan stops at the first hit; a NaN compares false.
  for (int i = 0; i < count; ++i) {
    if (std::fabs(input[i]) >= threshold) return true;
  }
  return false;
}

int NegateFloat(float* data, int count) {
  const __m128 signBits = _mm_set1_ps(-0.0f);
  MapLanes(data, data, count, [&](__m128 x) { return _mm_xor_ps(x, signBits); });
  return 0;
}

double RampFillFloat(float* output, int count, double start, double step) {
  return RampCurve<false>(output, count, start, step, [](__m128 x) { return x; });
}

int ClampFloat(float* output, const float* input, int count, float lower, float upper) {
  const __m128 low = _mm_set1_ps(lower);
  const __m128 high = _mm_set1_ps(upper);
  MapLanes(output, input, count, [&](__m128 x) { return Clamp(x, low, high); });
  return 0;
}

double RampGainFloat(float* output, const float* input, int count, double gain, double step) {
  return RampGroups<8>(
      count, gain, step,
      [&](int i, __m128d first, __m128d second) {
        _mm_storeu_ps(output + i, _mm_mul_ps(_mm_loadu_ps(input + i), FloatsFromDoubles(first, second)));
      },
      [&](int i, __m128d value) {
        _mm_store_ss(output + i, _mm_mul_ss(_mm_load_ss(input + i), _mm_cvtpd_ps(value)));
      });
}

void MultiplyAddConstFloat(float* output, const float* input, int count, float factor) {
  const __m128 f = _mm_set1_ps(factor);
  MapLanes(output, input, output, count, [&](__m128 x, __m128 y) { return _mm_add_ps(_mm_mul_ps(x, f), y); });
}

int RampGainAddFloat(float* output, const float* input, int count, double gain, double step) {
  RampGroups<8>(
      count, gain, step,
      [&](int i, __m128d first, __m128d second) {
        const __m128 product = _mm_mul_ps(FloatsFromDoubles(first, second), _mm_loadu_ps(input + i));
        _mm_storeu_ps(output + i, _mm_add_ps(product, _mm_loadu_ps(output + i)));
      },
      [&](int i, __m128d value) {
        const __m128 product = _mm_mul_ss(_mm_cvtpd_ps(value), _mm_load_ss(input + i));
        _mm_store_ss(output + i, _mm_add_ss(product, _mm_load_ss(output + i)));
      });
  return 0;
}

int OffsetScaleFloat(float* output, const float* input, int count, float offset, float scale) {
  const __m128 o = _mm_set1_ps(offset);
  const __m128 s = _mm_set1_ps(scale);
  MapLanes(output, input, count, [&](__m128 x) { return _mm_mul_ps(_mm_add_ps(x, o), s); });
  return 0;
}

int OffsetScaleClampFloat(float* output, const float* input, int count, float offset, float scale, float lower,
                          float upper) {
  const __m128 o = _mm_set1_ps(offset);
  const __m128 s = _mm_set1_ps(scale);
  const __m128 low = _mm_set1_ps(lower);
  const __m128 high = _mm_set1_ps(upper);
  MapLanes(output, input, count, [&](__m128 x) { return Clamp(_mm_mul_ps(_mm_add_ps(x, o), s), low, high); });
  return 0;
}

void ScaleOffsetFloat(float* output, const float* input, int count, float scale, float offset) {
  const __m128 s = _mm_set1_ps(scale);
  const __m128 o = _mm_set1_ps(offset);
  MapLanes(output, input, count, [&](__m128 x) { return _mm_add_ps(_mm_mul_ps(x, s), o); });
}

int MixTwoFloat(float* output, const float* first, const float* second, int count, float firstGain,
                float secondGain) {
  const __m128 g1 = _mm_set1_ps(firstGain);
  const __m128 g2 = _mm_set1_ps(secondGain);
  const auto mix = [g1, g2](__m128 x, __m128 y) { return _mm_add_ps(_mm_mul_ps(y, g2), _mm_mul_ps(x, g1)); };
  // Four vectors a step, every one loaded before any is stored, so output may be either input.
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128 x0 = _mm_loadu_ps(first + i), x1 = _mm_loadu_ps(first + i + 4);
    const __m128 x2 = _mm_loadu_ps(first + i + 8), x3 = _mm_loadu_ps(first + i + 12);
    const __m128 y0 = _mm_loadu_ps(second + i), y1 = _mm_loadu_ps(second + i + 4);
    const __m128 y2 = _mm_loadu_ps(second + i + 8), y3 = _mm_loadu_ps(second + i + 12);
    _mm_storeu_ps(output + i, mix(x0, y0));
    _mm_storeu_ps(output + i + 4, mix(x1, y1));
    _mm_storeu_ps(output + i + 8, mix(x2, y2));
    _mm_storeu_ps(output + i + 12, mix(x3, y3));
  }
  MapLanes(output + i, first + i, second + i, count - i, mix);
  return 0;
}

int BlendIntoFloat(float* output, const float* input, int count, float keep, float add) {
  const __m128 k = _mm_set1_ps(keep);
  const __m128 a = _mm_set1_ps(add);
  MapLanes(output, input, output, count,
           [&](__m128 x, __m128 y) { return _mm_add_ps(_mm_mul_ps(x, a), _mm_mul_ps(y, k)); });
  return 0;
}

int FourthPowerFloat(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m128 x) {
    const __m128 square = _mm_mul_ps(x, x);
    return _mm_mul_ps(square, square);
  });
  return 0;
}

int ExponentialGainFloat(float* output, const float* input, int count, double factor) {
  // Sequential by nature: the gain of each sample is the previous one times factor, in double.
  double gain = 1.0;
  for (int i = 0; i < count; ++i) {
    output[i] = static_cast<float>(static_cast<double>(input[i]) * gain);
    gain *= factor;
  }
  return 0;
}

int LinearRampFloat(const LinearCurve* curve, float* output, double start, double step, int count) {
  if (count <= 0) return 0;
  RampFillFloat(output, count, start * curve->slope + curve->offset, step * curve->slope);
  return 0;
}

void LinearMapFloat(const LinearCurve* curve, float* output, const float* input, int count) {
  SimdKernelTable::Get<KernelSlot::ScaleOffsetFloat>()(output, input, count, static_cast<float>(curve->slope),
                                                       static_cast<float>(curve->offset));
}

}  // namespace sse2
