// AVX2 bodies of the channel kernels.

#include <cstdint>
#include <immintrin.h>

#include "dsp/kernels/ChannelSquares.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/ChannelLanes.h"
#include "platform/vector/PlatformVector.h"

namespace avx2 {

namespace {

// first² + second², the second square fused with the sum.
inline __m256 SumOfTwoSquares(__m256 x, __m256 y) { return _mm256_fmadd_ps(y, y, _mm256_mul_ps(x, x)); }

}  // namespace

// One channel squares in groups of 8; two channels add the squares in passes of 32, element by
// element (the same fused formula) where the output starts just after a channel; more channels
// square the first and add each further channel's square in channel order, rounded step by step.
int SumOfSquares(float* output, const float* const* channels, int channelCount, int count) {
  if (count <= 0) return 0;
  if (channelCount == 1) {
    MapLanes(output, channels[0], count, [](__m256 x) { return _mm256_mul_ps(x, x); });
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
    channel_squares::SumOfSquaresOfMany(output, channels, channelCount, count);
  }
  return 0;
}

// The stereo matrix of ChannelLanes.h over the block.
int StereoWidthBalance(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                       float gain, float balance, float width, bool add, const float* gains) {
  if (count <= 0) return 0;
  const StereoMatrix matrix = StereoMatrixOf(gain, balance, width);
  WithStereoFlags(add, gains != nullptr, [&]<bool Add, bool Gains>() {
    StereoLoop<Add, Gains>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  });
  return 0;
}

}  // namespace avx2
