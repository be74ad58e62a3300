#pragma once

// The stereo matrix of the AVX2 build's width-and-balance kernel, its 8-lane loop and the alias test
// of its passes, which the AVX-512 build also uses. Only sources of those two builds include this
// file: everything here has internal linkage.

#include <cstdint>
#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

// Whether output starts within the 128 bytes after input: a pass of 32 would then overwrite input
// samples it has not read yet.
inline bool StartsWithinAPassAfter(const float* output, const float* input) {
  const auto distance = reinterpret_cast<std::uintptr_t>(output) - reinterpret_cast<std::uintptr_t>(input);
  return distance > 0 && distance < 128;
}

// first out = v·first in + w·second in; second out = a·first in + b·second in.
struct StereoMatrix {
  __m256 v, w, a, b;
};

// The stereo matrix over a block in groups of 8, the last 0 to 7 through masked loads and stores;
// the inputs are first multiplied by the per-sample gains when there are gains, and the results
// added to the outputs when Add is set. Each group reads all its inputs before it writes, so the
// outputs may be the inputs.
template <bool Add, bool Gains>
void StereoLoop(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                StereoMatrix m, const float* gains) {
  const auto group = [&](int i, __m256i lanes, bool whole) {
    const auto load = [&](const float* p) { return whole ? _mm256_loadu_ps(p + i) : _mm256_maskload_ps(p + i, lanes); };
    __m256 x = load(firstIn);
    __m256 y = load(secondIn);
    if constexpr (Gains) {
      const __m256 g = load(gains);
      x = _mm256_mul_ps(x, g);
      y = _mm256_mul_ps(y, g);
    }
    __m256 left, right;
    if constexpr (Add) {
      left = _mm256_fmadd_ps(m.w, y, _mm256_fmadd_ps(m.v, x, load(firstOut)));
      right = _mm256_fmadd_ps(m.b, y, _mm256_fmadd_ps(m.a, x, load(secondOut)));
    } else {
      left = _mm256_fmadd_ps(m.w, y, _mm256_mul_ps(m.v, x));
      right = _mm256_fmadd_ps(m.b, y, _mm256_mul_ps(m.a, x));
    }
    if (whole) {
      _mm256_storeu_ps(firstOut + i, left);
      _mm256_storeu_ps(secondOut + i, right);
    } else {
      _mm256_maskstore_ps(firstOut + i, lanes, left);
      _mm256_maskstore_ps(secondOut + i, lanes, right);
    }
  };
  const __m256i all = _mm256_set1_epi32(-1);
  int i = 0;
  for (; i + 8 <= count; i += 8) group(i, all, true);
  if (i < count) group(i, FirstLanes(count - i), false);
}

// The width stage's factor 0.5 / sqrt(0.5·width² + 0.5) from the processor's reciprocal square
// root estimate and one Newton step, so that (1 + width)² and (1 − width)² times its square sum
// to 1; then the balance hands the turned-down side's share to the other side.
inline StereoMatrix StereoMatrixOf(float gain, float balance, float width) {
  const float h = __builtin_fmaf(width * width, 0.5f, 0.5f);
  const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(h)));
  const float q = -0.25f * r * __builtin_fmaf(h * r, r, -3.0f);
  const float plus = __builtin_fmaf(width, q, q);
  const float minus = __builtin_fmaf(-width, q, q);
  const bool right = balance >= 0.0f;
  const float keepFirst = right ? __builtin_fmaf(-balance, gain, gain) : gain;
  const float secondToFirst = right ? 0.0f : -gain * balance;
  const float keepSecond = right ? gain : __builtin_fmaf(balance, gain, gain);
  const float firstToSecond = right ? balance * gain : 0.0f;
  return StereoMatrix{_mm256_set1_ps(__builtin_fmaf(keepFirst, plus, secondToFirst * minus)),
                      _mm256_set1_ps(__builtin_fmaf(minus, keepFirst, secondToFirst * plus)),
                      _mm256_set1_ps(__builtin_fmaf(firstToSecond, plus, keepSecond * minus)),
                      _mm256_set1_ps(__builtin_fmaf(firstToSecond, minus, keepSecond * plus))};
}

// loop.template operator()<Add, Gains>() for a call's flags: the four forms of a stereo loop.
template <typename Loop>
inline void WithStereoFlags(bool add, bool gains, Loop loop) {
  if (gains) {
    add ? loop.template operator()<true, true>() : loop.template operator()<false, true>();
  } else {
    add ? loop.template operator()<true, false>() : loop.template operator()<false, false>();
  }
}

}  // namespace
}  // namespace avx2
