// AVX2 bodies of the channel kernels.

#include <cstdint>
#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "platform/vector/PlatformVector.h"

namespace avx2 {

namespace {

// Whether output starts within the 128 bytes after input: a pass of 32 would then overwrite input
// samples it has not read yet.
bool StartsWithinAPassAfter(const float* output, const float* input) {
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

// first² + second², the second square fused with the sum.
inline __m256 SumOfTwoSquares(__m256 x, __m256 y) { return _mm256_fmadd_ps(y, y, _mm256_mul_ps(x, x)); }

}  // namespace

// One channel squares in groups of 8; two channels add the squares in passes of 32, element by
// element (the same fused formula) where the output starts just after a channel; more channels
// square the first and add each further channel's square in channel order, rounded step by step.
int SumOfSquares(float* output, const float* const* channels, int channelCount, int count) {
  if (count <= 0) return 0;
  if (channelCount == 1) {
    MapEights(output, channels[0], count, [](__m256 x) { return _mm256_mul_ps(x, x); });
  } else if (channelCount == 2) {
    const float* first = channels[0];
    const float* second = channels[1];
    int i = 0;
    if (count >= 32 && !StartsWithinAPassAfter(output, first) && !StartsWithinAPassAfter(output, second)) {
      for (; i + 32 <= count; i += 32) {
        const __m256 a = SumOfTwoSquares(_mm256_loadu_ps(first + i), _mm256_loadu_ps(second + i));
        const __m256 b = SumOfTwoSquares(_mm256_loadu_ps(first + i + 8), _mm256_loadu_ps(second + i + 8));
        const __m256 c = SumOfTwoSquares(_mm256_loadu_ps(first + i + 16), _mm256_loadu_ps(second + i + 16));
        const __m256 d = SumOfTwoSquares(_mm256_loadu_ps(first + i + 24), _mm256_loadu_ps(second + i + 24));
        _mm256_storeu_ps(output + i, a);
        _mm256_storeu_ps(output + i + 8, b);
        _mm256_storeu_ps(output + i + 16, c);
        _mm256_storeu_ps(output + i + 24, d);
      }
    }
    for (; i < count; ++i) output[i] = __builtin_fmaf(second[i], second[i], first[i] * first[i]);
  } else {
    if (output == channels[0]) {
      platform::VectorSquareInPlace(output, count);
    } else {
      platform::VectorSquare(channels[0], output, count);
    }
    for (int channel = 1; channel < channelCount; ++channel) {
      platform::VectorAddProduct(channels[channel], channels[channel], output, count);
    }
  }
  return 0;
}

// The width stage's factor 0.5 / sqrt(0.5·width² + 0.5) from the processor's reciprocal square
// root estimate and one Newton step, so that (1 + width)² and (1 − width)² times its square sum
// to 1; then the balance hands the turned-down side's share to the other side.
int StereoWidthBalance(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                       float gain, float balance, float width, bool add, const float* gains) {
  if (count <= 0) return 0;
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
  const StereoMatrix matrix{_mm256_set1_ps(__builtin_fmaf(keepFirst, plus, secondToFirst * minus)),
                            _mm256_set1_ps(__builtin_fmaf(minus, keepFirst, secondToFirst * plus)),
                            _mm256_set1_ps(__builtin_fmaf(firstToSecond, plus, keepSecond * minus)),
                            _mm256_set1_ps(__builtin_fmaf(firstToSecond, minus, keepSecond * plus))};
  if (gains != nullptr) {
    add ? StereoLoop<true, true>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains)
        : StereoLoop<false, true>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  } else {
    add ? StereoLoop<true, false>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains)
        : StereoLoop<false, false>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  }
  return 0;
}

}  // namespace avx2
