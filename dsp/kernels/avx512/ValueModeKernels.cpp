// AVX-512 bodies of the mode kernels that change the values read (modes 19 to 22), quantise the
// phase (mode 23) or combine several reads of the table (modes 24 to 29): each AVX2 step with its
// sixteen lanes, run in groups of sixteen and then in the AVX2 build's groups of eight and four;
// the compound modes in chunks of 256 samples with their scratch on the stack, the parameter of
// sample i staying parameters[i >> shift] across chunks.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx2/ValueModeSteps.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/ExpLogLanes512.h"
#include "dsp/kernels/avx512/ModeFrame512.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace avx512 {

namespace {

// The level t = 2k − 1, one rounding.
inline __m512 Level(__m512 k) { return _mm512_fmadd_ps(Set16(2.0f), k, Set16(-1.0f)); }

// From the level t up, (1 − v) + t; a NaN value fails the comparison and stays.
struct Flip : avx2::Flip {
  static __m512 Wide(__m512, __m512 v, __m512 k) {
    const __m512 t = Level(k);
    return _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(t, v, _CMP_LE_OQ), _mm512_add_ps(_mm512_sub_ps(Set16(1.0f), v), t));
  }
};

struct FloorClip : avx2::FloorClip {
  static __m512 Wide(__m512, __m512 v, __m512 k) {
    const __m512 t = Level(k);
    return _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(t, v, _CMP_GT_OQ), t);
  }
};

// |v| < k, an ordered comparison (a NaN value stays), becomes +0.
struct Gate : avx2::Gate {
  static __m512 Wide(__m512, __m512 v, __m512 k) {
    return _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(Abs(v), k, _CMP_LT_OQ), _mm512_setzero_ps());
  }
};

// sign(v)·|v|^e with e = 20^(2k − 1); ln 20 is the 16-lane logarithm of 20 (the AVX2 lanes' stored
// constant, bit for bit) and e^x reduces by x·log2 e. A zero of either sign becomes +0.
struct SignedPower : avx2::SignedPower {
  static __m512 Wide(__m512, __m512 v, __m512 k) {
    const __m512 e = VectorExp(_mm512_mul_ps(Level(k), VectorLog(Set16(20.0f))));
    const __m512i r = _mm512_castps_si512(VectorPow(Abs(v), e));
    const __mmask16 negative = _mm512_cmp_ps_mask(_mm512_setzero_ps(), v, _CMP_NLE_UQ);
    return _mm512_castsi512_ps(_mm512_mask_xor_epi32(r, negative, r, _mm512_set1_epi32(INT32_MIN)));
  }
};

// floor(q p) / q with q = 100k² + 2, the quotient from the 14-bit reciprocal estimate and one
// fused Newton step.
struct Quantize : avx2::Quantize {
  static __m512 Wide(__m512 p, __m512, __m512 k) {
    const __m512 q = _mm512_fmadd_ps(Set16(100.0f), _mm512_mul_ps(k, k), Set16(2.0f));
    return Quotient(_mm512_roundscale_ps(_mm512_mul_ps(q, p), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), q);
  }
};

// x − k (x − m x), two fused steps, with m the mirrored read.
struct RingMix : avx2::RingMix {
  static __m512 Wide(__m512 m, __m512 x, __m512 k) { return _mm512_fnmadd_ps(k, _mm512_fnmadd_ps(m, x, x), x); }
};

template <int G>
struct ValueAsPhase : avx2::ValueAsPhase<G> {
  static __m512 Wide(__m512, __m512 v, __m512 k) {
    const __m512 g = _mm512_fmadd_ps(Set16(static_cast<float>(G)), _mm512_mul_ps(k, k), Set16(0.5f));
    const __m512 c = _mm512_max_ps(_mm512_min_ps(v, Set16(1.0f)), Set16(-1.0f));
    return _mm512_fmadd_ps(g, c, g);
  }
};

// The value read as a phase within the cycle, clamp(0.5v + 0.5, 0, 1), exact.
inline void ValuesInCycle(float* output, const float* values, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 v = _mm512_fmadd_ps(_mm512_loadu_ps(values + i), Set16(0.5f), Set16(0.5f));
    _mm512_storeu_ps(output + i, _mm512_max_ps(_mm512_min_ps(v, Set16(1.0f)), _mm512_setzero_ps()));
  }
  avx2::MapLanes(output + i, values + i, count - i, avx2::ValueInCycle);
}

}  // namespace

#include "dsp/kernels/ValueModeKernelBodies.h"

}  // namespace avx512
