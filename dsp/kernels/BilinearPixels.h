// The bilinear mixes of packed pixels that the SSE2 and AVX2 builds write alike, kPixels pixels a
// step: the build that includes this file inside its own unnamed namespace defines PairGather
// before it, with PairGather::Pixels the pixels of a step and PairGather::Pairs(row, columns,
// first, second) the pixels at columns[k] and the ones after them, for the step's columns (as
// pixel_pairs::GatherIn does); each build compiles its own copy for its own instructions and
// defines the slots' bodies with KELVORY_BILINEAR_ROW_BODIES in its own namespace, outside the
// unnamed one. There is no include guard on purpose.

constexpr int kPixels = PairGather::Pixels;

typedef std::uint32_t Pixels __attribute__((vector_size(4 * kPixels)));
typedef std::uint8_t PixelBytes __attribute__((vector_size(4 * kPixels)));
typedef std::uint16_t WidePixels __attribute__((vector_size(8 * kPixels)));

// Every channel widened to 16 bits, (a * aWeight + b * bWeight) >> 8: the weights add up to at
// most 256, so the sum never leaves 16 bits and the mix is below 256 in its lane.
inline void MixWidePixels(Pixels a, Pixels b, WidePixels aWeight, WidePixels bWeight, WidePixels& wide) {
  wide = (__builtin_convertvector((PixelBytes)a, WidePixels) * aWeight +
          __builtin_convertvector((PixelBytes)b, WidePixels) * bWeight) >> 8;
}

// The low bytes of lanes that are all below 256: a build's saturating pack gives them without the
// mask a truncation puts before it. Pack is a template only so that each build compiles the form
// for its own width alone.
template <int Width>
struct NarrowMixedLanes {
  template <class Narrow, class Wide>
  static Narrow Pack(Wide wide) {
    return (Narrow)__builtin_convertvector(wide, PixelBytes);
  }
};

template <>
struct NarrowMixedLanes<4> {
  template <class Narrow, class Wide>
  static Narrow Pack(Wide wide) {
    const auto low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3, 4, 5, 6, 7);
    const auto high = __builtin_shufflevector(wide, wide, 8, 9, 10, 11, 12, 13, 14, 15);
    return (Narrow)_mm_packus_epi16((__m128i)low, (__m128i)high);
  }
};

#if defined(__AVX2__)
template <>
struct NarrowMixedLanes<8> {
  template <class Narrow, class Wide>
  static Narrow Pack(Wide wide) {
    const auto low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const auto high =
        __builtin_shufflevector(wide, wide, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    // The pack works within 128-bit lanes, which leaves pixels 4 and 5 before 2 and 3.
    return (Narrow)_mm256_permute4x64_epi64(_mm256_packus_epi16((__m256i)low, (__m256i)high), _MM_SHUFFLE(3, 1, 2, 0));
  }
};
#endif

inline Pixels NarrowMixed(WidePixels wide) { return NarrowMixedLanes<kPixels>::template Pack<Pixels>(wide); }

inline Pixels MixPixels(Pixels a, Pixels b, WidePixels aWeight, WidePixels bWeight) {
  WidePixels wide;
  MixWidePixels(a, b, aWeight, bWeight, wide);
  return NarrowMixed(wide);
}

// The last count (under kPixels) of a row through the same lanes, from padded copies that
// fill(k, a, b) gives (the pixels' words) and the weights from aWeights and bWeights.
template <class Fill>
inline void MixRest(int count, const std::uint16_t* aWeights, const std::uint16_t* bWeights, std::uint32_t* output,
                    Fill fill) {
  if (count <= 0) return;
  std::uint32_t a[kPixels] = {};
  std::uint32_t b[kPixels] = {};
  std::uint16_t weights[2][4 * kPixels] = {};
  for (int k = 0; k < count; ++k) fill(k, a[k], b[k]);
  std::memcpy(weights[0], aWeights, sizeof(std::uint16_t) * 4 * static_cast<std::size_t>(count));
  std::memcpy(weights[1], bWeights, sizeof(std::uint16_t) * 4 * static_cast<std::size_t>(count));
  Pixels lanes[2];
  WidePixels wide[2];
  std::memcpy(&lanes[0], a, sizeof a);
  std::memcpy(&lanes[1], b, sizeof b);
  std::memcpy(&wide[0], weights[0], sizeof weights[0]);
  std::memcpy(&wide[1], weights[1], sizeof weights[1]);
  const Pixels mixed = MixPixels(lanes[0], lanes[1], wide[0], wide[1]);
  std::memcpy(output, &mixed, sizeof *output * static_cast<std::size_t>(count));
}

inline void MixPairsAlongRow(const std::uint32_t* row, const std::int32_t* columns, const std::uint16_t* firstWeights,
                             const std::uint16_t* secondWeights, int count, std::uint32_t* output) {
  int i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    Pixels first, second;
    WidePixels firstWeight, secondWeight;
    PairGather::Pairs(row, columns + i, first, second);
    std::memcpy(&firstWeight, firstWeights + 4 * i, sizeof firstWeight);
    std::memcpy(&secondWeight, secondWeights + 4 * i, sizeof secondWeight);
    const Pixels mixed = MixPixels(first, second, firstWeight, secondWeight);
    std::memcpy(output + i, &mixed, sizeof mixed);
  }
  MixRest(count - i, firstWeights + 4 * i, secondWeights + 4 * i, output + i,
          [&](int k, std::uint32_t& a, std::uint32_t& b) {
            a = row[columns[i + k]];
            b = row[columns[i + k] + 1];
          });
}

inline void MixRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint16_t upperWeight,
                    std::uint16_t lowerWeight, int count, std::uint32_t* output) {
  const WidePixels aWeight = WidePixels{} + upperWeight;
  const WidePixels bWeight = WidePixels{} + lowerWeight;
  int i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    Pixels a, b;
    std::memcpy(&a, upper + i, sizeof a);
    std::memcpy(&b, lower + i, sizeof b);
    const Pixels mixed = MixPixels(a, b, aWeight, bWeight);
    std::memcpy(output + i, &mixed, sizeof mixed);
  }
  std::uint16_t weights[2][4 * kPixels];
  std::memcpy(weights[0], &aWeight, sizeof aWeight);
  std::memcpy(weights[1], &bWeight, sizeof bWeight);
  MixRest(count - i, weights[0], weights[1], output + i, [&](int k, std::uint32_t& a, std::uint32_t& b) {
    a = upper[i + k];
    b = lower[i + k];
  });
}

// Pairs that lie side by side, at columns c, c + 2, c + 4, ..., as a reduction by about two has
// them: Check tells whether a step's columns do, Split gives their pairs' first and second pixels
// from two loads of whole pixels at row + c instead of one load a pair. A build that has no such
// form (the AVX-512 one gathers windows of its own) never finds them.
template <int Width>
struct SideBySidePairs {
  static bool Check(const std::int32_t*) { return false; }
  template <class P>
  static void Split(const std::uint32_t*, P&, P&) {}
};

template <>
struct SideBySidePairs<4> {
  static bool Check(const std::int32_t* columns) {
    const __m128i expected = _mm_add_epi32(_mm_set1_epi32(columns[0]), _mm_setr_epi32(0, 2, 4, 6));
    const __m128i found = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(found, expected)) == 0xFFFF;
  }
  template <class P>
  static void Split(const std::uint32_t* row, P& first, P& second) {
    const __m128 low = _mm_loadu_ps(reinterpret_cast<const float*>(row));
    const __m128 high = _mm_loadu_ps(reinterpret_cast<const float*>(row + 4));
    first = (P)_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    second = (P)_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
  }
};

#if defined(__AVX2__)
template <>
struct SideBySidePairs<8> {
  static bool Check(const std::int32_t* columns) {
    const __m256i expected =
        _mm256_add_epi32(_mm256_set1_epi32(columns[0]), _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14));
    const __m256i found = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(found, expected)) == -1;
  }
  template <class P>
  static void Split(const std::uint32_t* row, P& first, P& second) {
    const __m256 low = _mm256_loadu_ps(reinterpret_cast<const float*>(row));
    const __m256 high = _mm256_loadu_ps(reinterpret_cast<const float*>(row + 8));
    // The shuffle works within 128-bit lanes, which leaves pixels 8 and 10 before 4 and 6.
    const auto inOrder = [](__m256 lanes) {
      return _mm256_permute4x64_epi64(_mm256_castps_si256(lanes), _MM_SHUFFLE(3, 1, 2, 0));
    };
    first = (P)inOrder(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    second = (P)inOrder(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  }
};
#endif

// One pixel of MixPixelPairsAcrossRows written out, channel by channel: a row's last pixels.
inline std::uint32_t MixedAcrossRows(const std::uint32_t* upper, const std::uint32_t* lower, std::int32_t column,
                                     const std::uint16_t* pairWeights, const std::uint16_t* roundings,
                                     std::uint16_t rowWeights, std::uint16_t rowRounding) {
  std::uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    const auto along = [&](const std::uint32_t* row) {
      const std::uint32_t first = row[column] >> 8 * c & 255, second = row[column + 1] >> 8 * c & 255;
      return (first * (pairWeights[c] & 255u) + second * (pairWeights[c] >> 8) + roundings[c]) >> 8;
    };
    result |= ((along(upper) * (rowWeights & 255u) + along(lower) * (rowWeights >> 8u) + rowRounding) >> 8) << 8 * c;
  }
  return result;
}

// MixPairsAlongRow on both rows, then MixRows of the two results, in one pass: the rows' mixes
// stay in their 16-bit lanes, which hold the same values as the bytes they would be stored as.
inline void MixPairsAcrossRows(const std::uint32_t* upper, const std::uint32_t* lower, const std::int32_t* columns,
                               const std::uint16_t* firstWeights, const std::uint16_t* secondWeights,
                               std::uint16_t upperWeight, std::uint16_t lowerWeight, int count, std::uint32_t* output) {
  const WidePixels aWeight = WidePixels{} + upperWeight;
  const WidePixels bWeight = WidePixels{} + lowerWeight;
  int i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    Pixels upperFirst, upperSecond, lowerFirst, lowerSecond;
    WidePixels firstWeight, secondWeight;
    if (SideBySidePairs<kPixels>::Check(columns + i)) {
      SideBySidePairs<kPixels>::Split(upper + columns[i], upperFirst, upperSecond);
      SideBySidePairs<kPixels>::Split(lower + columns[i], lowerFirst, lowerSecond);
    } else {
      PairGather::Pairs(upper, columns + i, upperFirst, upperSecond);
      PairGather::Pairs(lower, columns + i, lowerFirst, lowerSecond);
    }
    std::memcpy(&firstWeight, firstWeights + 4 * i, sizeof firstWeight);
    std::memcpy(&secondWeight, secondWeights + 4 * i, sizeof secondWeight);
    WidePixels upperMixed, lowerMixed;
    MixWidePixels(upperFirst, upperSecond, firstWeight, secondWeight, upperMixed);
    MixWidePixels(lowerFirst, lowerSecond, firstWeight, secondWeight, lowerMixed);
    const Pixels mixed = NarrowMixed((upperMixed * aWeight + lowerMixed * bWeight) >> 8);
    std::memcpy(output + i, &mixed, sizeof mixed);
  }
  if (i == count) return;
  std::uint32_t upperMixed[kPixels];
  std::uint32_t lowerMixed[kPixels];
  MixPairsAlongRow(upper, columns + i, firstWeights + 4 * i, secondWeights + 4 * i, count - i, upperMixed);
  MixPairsAlongRow(lower, columns + i, firstWeights + 4 * i, secondWeights + 4 * i, count - i, lowerMixed);
  MixRows(upperMixed, lowerMixed, upperWeight, lowerWeight, count - i, output + i);
}

// MixPixelPairsAcrossRows on the plain weights: the form of the builds without a width of their
// own below. Pairs adding up to 255 with roundings cost SSE2 about a sixth more, for the adds and
// for splitting each pair in two.
template <int Width>
struct PairsAcrossRows {
  static void Mix(const std::uint32_t* upper, const std::uint32_t* lower, const std::int32_t* columns,
                  const std::uint16_t* firstWeights, const std::uint16_t* secondWeights,
                  const std::uint16_t* /*pairWeights*/, const std::uint16_t* /*roundings*/,
                  std::uint16_t upperWeight, std::uint16_t lowerWeight, std::uint16_t /*rowWeights*/,
                  std::uint16_t /*rowRounding*/, int count, std::uint32_t* output) {
    MixPairsAcrossRows(upper, lower, columns, firstWeights, secondWeights, upperWeight, lowerWeight, count, output);
  }
};

#if defined(__AVX2__)
// Eight pixels a step with byte multiplies that add pairs: each channel's two pixels side by side
// in a 16-bit lane, taken 128 below themselves as signed bytes, against its two weights as
// unsigned ones. With the weights adding up to 255 no sum saturates, and 128 x 255 added back
// gives the mix exactly. Each row's mix keeps its byte in the top half of a lane and flipped by
// 0x8000, already the signed byte the mix across rows takes, so the two rows' mixes interleave
// with one shift and one mask. A step's pairs are pairs 0 to 3 and 4 to 7 of the eight columns,
// two to a 128-bit half.
template <>
struct PairsAcrossRows<8> {
  // The plain weights are not read: the pairs and roundings give the same pixels.
  static void Mix(const std::uint32_t* upper, const std::uint32_t* lower, const std::int32_t* columns,
                  const std::uint16_t* /*firstWeights*/, const std::uint16_t* /*secondWeights*/,
                  const std::uint16_t* pairWeights, const std::uint16_t* roundings, std::uint16_t /*upperWeight*/,
                  std::uint16_t /*lowerWeight*/, std::uint16_t rowWeights, std::uint16_t rowRounding, int count,
                  std::uint32_t* output) {
    const __m256i channelsSideBySide = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1,
                                                        5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i signFlip = _mm256_set1_epi8(static_cast<char>(0x80));
    // -128 x 255 taken back, and 0x8000 for the flipped byte: r - 128 in 16 bits.
    const __m256i alongOffset = _mm256_set1_epi16(-128);
    const __m256i rowPair = _mm256_set1_epi16(static_cast<short>(rowWeights));
    const __m256i rowOffset = _mm256_set1_epi16(static_cast<short>(rowRounding + 128 * 255));
    const __m256i topBytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const auto pairsOf = [&](const std::uint32_t* row, const std::int32_t* at) {
      const auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[k])); };
      return _mm256_setr_m128i(_mm_unpacklo_epi64(pair(0), pair(1)), _mm_unpacklo_epi64(pair(2), pair(3)));
    };
    const auto along = [&](__m256i pairs, __m256i weights, __m256i offset) {
      const __m256i signedPixels = _mm256_xor_si256(_mm256_shuffle_epi8(pairs, channelsSideBySide), signFlip);
      return _mm256_add_epi16(_mm256_maddubs_epi16(weights, signedPixels), offset);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      __m256i upperPairs[2], lowerPairs[2];
      if (SideBySidePairs<8>::Check(columns + i)) {
        // The pairs of pixels c to c + 15 are those pixels in order.
        const std::int32_t c = columns[i];
        for (int h = 0; h < 2; ++h) {
          upperPairs[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + c + 8 * h));
          lowerPairs[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + c + 8 * h));
        }
      } else {
        for (int h = 0; h < 2; ++h) {
          upperPairs[h] = pairsOf(upper, columns + i + 4 * h);
          lowerPairs[h] = pairsOf(lower, columns + i + 4 * h);
        }
      }
      __m256i mixed[2];
      for (int h = 0; h < 2; ++h) {
        const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairWeights + 4 * (i + 4 * h)));
        const __m256i offset = _mm256_add_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(roundings + 4 * (i + 4 * h))), alongOffset);
        const __m256i upperMixed = along(upperPairs[h], weights, offset);
        const __m256i lowerMixed = along(lowerPairs[h], weights, offset);
        const __m256i rows = _mm256_or_si256(_mm256_srli_epi16(upperMixed, 8), _mm256_and_si256(lowerMixed, topBytes));
        mixed[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(rowPair, rows), rowOffset), 8);
      }
      // The pack works within 128-bit lanes, which leaves pixels 4 and 5 before 2 and 3.
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mixed[0], mixed[1]), _MM_SHUFFLE(3, 1, 2, 0));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(output + i), packed);
    }
    for (; i < count; ++i) {
      output[i] =
          MixedAcrossRows(upper, lower, columns[i], pairWeights + 4 * i, roundings + 4 * i, rowWeights, rowRounding);
    }
  }
};
#endif

#define KELVORY_BILINEAR_ROW_BODIES                                                                                  \
  void MixPixelPairs(const std::uint32_t* row, const std::int32_t* columns, const std::uint16_t* firstWeights,     \
                     const std::uint16_t* secondWeights, int count, std::uint32_t* output) {                       \
    MixPairsAlongRow(row, columns, firstWeights, secondWeights, count, output);                                    \
  }                                                                                                                \
  void MixPixelRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint16_t upperWeight,              \
                    std::uint16_t lowerWeight, int count, std::uint32_t* output) {                                 \
    MixRows(upper, lower, upperWeight, lowerWeight, count, output);                                                \
  }                                                                                                                \
  void MixPixelPairsAcrossRows(const std::uint32_t* upper, const std::uint32_t* lower, const std::int32_t* columns, \
                               const std::uint16_t* firstWeights, const std::uint16_t* secondWeights,              \
                               const std::uint16_t* pairWeights, const std::uint16_t* roundings,                   \
                               std::uint16_t upperWeight, std::uint16_t lowerWeight, std::uint16_t rowWeights,     \
                               std::uint16_t rowRounding, int count, std::uint32_t* output) {                      \
    PairsAcrossRows<kPixels>::Mix(upper, lower, columns, firstWeights, secondWeights, pairWeights, roundings,       \
                                  upperWeight, lowerWeight, rowWeights, rowRounding, count, output);               \
  }
