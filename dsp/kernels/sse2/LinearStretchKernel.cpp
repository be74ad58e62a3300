// SSE2 body of the in-place linear stretch, with the floor and the sum its callers may fold in.

#include <emmintrin.h>

#include <cstring>

#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

namespace {

// The value at position i × (n − 1) / (m − 1) of the old samples. Worked in double: the step
// between two finite floats of opposite sign can overflow a float.
inline float Between(const float* samples, int k, double t) {
  const double from = samples[k];
  return static_cast<float>(from + (samples[k + 1] - from) * t);
}

inline float InterpolatedAt(const float* samples, int i, int n, int m) {
  const double position = static_cast<double>(i) * (n - 1) / (m - 1);
  const int k = static_cast<int>(position);
  return Between(samples, k, position - k);
}

// Calls put(i, value) for i = 0 .. m − 1 in order, each value the stretched sample put stores at i;
// 2 ≤ m, 1 ≤ n, n ≠ m. Growing, the old samples first move to the end: every new sample then
// reads old ones at or beyond its own index, as when shrinking, so one forward loop stores only
// where nothing is left to read.
template <class Put>
void Stretch(float* samples, int n, int m, Put put) {
  if (n == 1) {
    const float only = samples[0];
    for (int i = 0; i < m; ++i) put(i, only);
    return;
  }
  const float* old = samples;
  if (m > n) {
    std::memmove(samples + (m - n), samples, static_cast<std::size_t>(n) * sizeof(float));
    old = samples + (m - n);
  }
  const float last = old[n - 1];
  put(0, old[0]);
  // Two samples at a time, in vector instructions whose lanes each do InterpolatedAt's operations
  // in its order, so the values are its own to the bit; both read before either is put.
  const __m128d up = _mm_set1_pd(n - 1);
  const __m128d down = _mm_set1_pd(m - 1);
  __m128d at = _mm_set_pd(2.0, 1.0);
  int i = 1;
  for (; i + 1 < m - 1; i += 2) {
    const __m128d position = _mm_div_pd(_mm_mul_pd(at, up), down);
    at = _mm_add_pd(at, _mm_set1_pd(2.0));
    const __m128i k = _mm_cvttpd_epi32(position);
    const __m128d t = _mm_sub_pd(position, _mm_cvtepi32_pd(k));
    const int k0 = _mm_cvtsi128_si32(k);
    const int k1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(k, 1));
    const __m128d from = _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(old + k0), _mm_load_ss(old + k1)));
    const __m128d to = _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(old + k0 + 1), _mm_load_ss(old + k1 + 1)));
    const __m128 value = _mm_cvtpd_ps(_mm_add_pd(from, _mm_mul_pd(_mm_sub_pd(to, from), t)));
    put(i, _mm_cvtss_f32(value));
    put(i + 1, _mm_cvtss_f32(_mm_shuffle_ps(value, value, 1)));
  }
  for (; i < m - 1; ++i) put(i, InterpolatedAt(old, i, n, m));
  put(m - 1, last);
}

bool Stretches(int oldLength, int newLength) { return newLength >= 2 && oldLength != newLength && oldLength >= 1; }

template <bool floorAtZero, bool summed>
double StretchFloorAndSum(float* samples, int oldLength, int newLength) {
  double total = 0.0;
  auto put = [&](int i, float value) {
    // max(0, v) as the vector floor does: a NaN and -0 stay as they are.
    if (floorAtZero && 0.0f > value) value = 0.0f;
    samples[i] = value;
    if (summed) total += value;
  };
  if (Stretches(oldLength, newLength)) {
    Stretch(samples, oldLength, newLength, put);
  } else if (floorAtZero || summed) {
    for (int i = 0; i < newLength; ++i) put(i, samples[i]);
  }
  return total;
}

}  // namespace

double LinearStretchFloat(float* samples, int oldLength, int newLength, bool floorAtZero, bool summed) {
  if (floorAtZero) {
    return summed ? StretchFloorAndSum<true, true>(samples, oldLength, newLength)
                  : StretchFloorAndSum<true, false>(samples, oldLength, newLength);
  }
  return summed ? StretchFloorAndSum<false, true>(samples, oldLength, newLength)
                : StretchFloorAndSum<false, false>(samples, oldLength, newLength);
}

}  // namespace sse2
