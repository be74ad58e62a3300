// AVX-512 bodies of the bilinear mixes of packed pixels: the SSE2 build's lanes, sixteen pixels a
// step. Sixteen rising columns within a window of 32 pixels (a stretch up to about twice smaller)
// take their pairs from two masked loads and two permutes instead of sixteen loads.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstdint>
#include <cstring>

#include "dsp/kernels/PixelPairs.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/Lanes512.h"

namespace avx512 {

namespace {

struct PairGather {
  static constexpr int Pixels = 16;
  template <class P>
  static void Pairs(const std::uint32_t* row, const std::int32_t* columns, P& first, P& second);
};

template <class P>
void PairGather::Pairs(const std::uint32_t* row, const std::int32_t* columns, P& first, P& second) {
  static_assert(sizeof(P) == sizeof(__m512i));
  const std::int32_t start = columns[0];
  const std::int32_t span = columns[Pixels - 1] - start;
  const __m512i offsets = _mm512_sub_epi32(_mm512_loadu_si512(columns), _mm512_set1_epi32(start));
  __m512i a, b;
  if (span >= 0 && span <= 30 &&
      _mm512_kortestz(_mm512_cmplt_epi32_mask(offsets, _mm512_setzero_si512()),
                      _mm512_cmpgt_epi32_mask(offsets, _mm512_set1_epi32(span)))) {
    // Every offset within 0..span: the window reads pixels start to start + span + 1 only.
    const int read = span + 2;
    const __m512i low = _mm512_maskz_loadu_epi32(FirstLanes16(read), row + start);
    const __m512i high = _mm512_maskz_loadu_epi32(FirstLanes16(read - 16 > 0 ? read - 16 : 0), row + start + 16);
    a = _mm512_permutex2var_epi32(low, offsets, high);
    b = _mm512_permutex2var_epi32(low, _mm512_add_epi32(offsets, _mm512_set1_epi32(1)), high);
  } else {
    __m256i lowFirst, lowSecond, highFirst, highSecond;
    pixel_pairs::Gather<pixel_pairs::Halves256>(row, columns, lowFirst, lowSecond);
    pixel_pairs::Gather<pixel_pairs::Halves256>(row, columns + 8, highFirst, highSecond);
    a = _mm512_inserti64x4(_mm512_castsi256_si512(lowFirst), highFirst, 1);
    b = _mm512_inserti64x4(_mm512_castsi256_si512(lowSecond), highSecond, 1);
  }
  std::memcpy(&first, &a, sizeof first);
  std::memcpy(&second, &b, sizeof second);
}

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace avx512
