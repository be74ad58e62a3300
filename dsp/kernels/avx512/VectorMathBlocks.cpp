// The vector maths over a block, for tests and benchmarks: 16-lane groups, one 8- and one 4-lane
// group, and the library for the last count mod 4.

#include "dsp/kernels/avx512/VectorMathBlocks.h"

#include <cmath>

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx512/ExpLogLanes512.h"
#include "dsp/kernels/avx512/SinCosLanes512.h"

namespace avx512 {
namespace {

inline __m512 Load(const float* at, __m512) { return _mm512_loadu_ps(at); }
inline __m256 Load(const float* at, __m256) { return _mm256_loadu_ps(at); }
inline void Store(float* at, __m512 v) { _mm512_storeu_ps(at, v); }
inline void Store(float* at, __m256 v) { _mm256_storeu_ps(at, v); }

// lanes(a, b) on vectors of the type of V at position i, for the `width` lanes from there (4 in the
// low half of an 8-lane vector); each group is loaded before it is stored.
template <typename V, typename Lanes>
inline void Group(float* output, const float* a, const float* b, int i, int width, Lanes lanes) {
  if (width == 4) {
    const __m256 x = _mm256_zextps128_ps256(_mm_loadu_ps(a + i));
    const __m256 y = _mm256_zextps128_ps256(_mm_loadu_ps(b + i));
    _mm_storeu_ps(output + i, _mm256_castps256_ps128(lanes(x, y)));
  } else {
    Store(output + i, lanes(Load(a + i, V()), Load(b + i, V())));
  }
}

// output[i] = f(a[i], b[i]): the lanes in groups of 16, 8 and 4, one for the rest.
template <typename Lanes, typename One>
void RunGroups(float* output, const float* a, const float* b, int count, Lanes lanes, One one) {
  int i = 0;
  for (; i + 16 <= count; i += 16) Group<__m512>(output, a, b, i, 16, lanes);
  if (i + 8 <= count) {
    Group<__m256>(output, a, b, i, 8, lanes);
    i += 8;
  }
  if (i + 4 <= count) {
    Group<__m256>(output, a, b, i, 4, lanes);
    i += 4;
  }
  for (; i < count; ++i) output[i] = one(a[i], b[i]);
}

}  // namespace

void VectorExpFloat(float* output, const float* input, int count) {
  RunGroups(
      output, input, input, count, [](auto x, auto) { return VectorExp(x); },
      [](float x, float) { return std::exp(x); });
}

void VectorLogFloat(float* output, const float* input, int count) {
  RunGroups(
      output, input, input, count, [](auto x, auto) { return VectorLog(x); },
      [](float x, float) { return std::log(x); });
}

void VectorPowFloat(float* output, const float* base, const float* exponent, int count) {
  RunGroups(
      output, base, exponent, count, [](auto h, auto k) { return VectorPow(h, k); },
      [](float h, float k) { return std::pow(h, k); });
}

void SineCosineFloat(float* sine, float* cosine, const float* input, int count) {
  RunGroups(
      cosine, input, input, count,
      [](auto x, auto) {
        decltype(x) s, c;
        VectorSinCos(x, s, c);
        return c;
      },
      [](float x, float) { return std::cos(x); });
  RunGroups(
      sine, input, input, count, [](auto x, auto) { return VectorSin(x); }, [](float x, float) { return std::sin(x); });
}

}  // namespace avx512
