// SSE2 bodies of the waveform transformation mode kernels. Each reads the wave table at phases
// that it bends first, or transforms the values it read, or combines two or three reads; the
// table reads take the entry index modulo 8192, so no phase or parameter reads outside the table.
// Four samples per step while four remain, the rest one at a time with the same formula.

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/kernels/sse2/ModeHelpers.h"
#include "dsp/kernels/sse2/ModeLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace sse2 {

namespace {

inline __m128 Set(float value) { return _mm_set1_ps(value); }

// The scalar forms of the vector minimum and maximum: the second operand when either is NaN.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }

// The compound modes work through the block in chunks whose scratch arrays stay on the stack.
constexpr int ModeChunk = 256;

void ReadTable(const float* table, float* output, const float* phases, int count, bool cubic) {
  if (cubic) {
    ReadTableCubic(table, output, phases, count);
  } else {
    ReadTableLinear(table, output, phases, count);
  }
}

// The mode kernels' own shapers, called like those of ModeHelpers.h.
template <class Shaper>
void Shaped(const void*, float* output, const float* phases, const float* parameter, int start, int shift,
            int count) {
  Shape<Shaper>(output, phases, parameter, start, shift, count);
}

// x / w up to the whole cycle's end w = 0.99p + 0.01, then entry 0.
struct Compress : PhaseShaper {
  static float One(float x, float, float p) {
    const float w = 0.99f * p + 0.01f;
    return x <= w ? x / w : 0.0f;
  }
  static __m128 Group(__m128 x, __m128, __m128 p) {
    const __m128 w = _mm_add_ps(_mm_mul_ps(Set(0.99f), p), Set(0.01f));
    return _mm_and_ps(_mm_cmple_ps(x, w), RefinedDivide(x, w));
  }
};

// 15p + 1 cycles per phase cycle.
struct Multiply : PhaseShaper {
  static float One(float x, float, float p) { return x * (15.0f * p + 1.0f); }
  static __m128 Group(__m128 x, __m128, __m128 p) {
    return _mm_mul_ps(x, _mm_add_ps(_mm_mul_ps(Set(15.0f), p), Set(1.0f)));
  }
};

// x + 15p x²: the cycle speeds up towards its end.
struct Accelerate : PhaseShaper {
  static float One(float x, float, float p) { return x + 15.0f * p * (x * x); }
  static __m128 Group(__m128 x, __m128, __m128 p) {
    return _mm_add_ps(x, _mm_mul_ps(_mm_mul_ps(Set(15.0f), p), _mm_mul_ps(x, x)));
  }
};

// The whole cycle up to w = 0.98p + 0.01, then the whole cycle again up to 1.
struct SplitCycle : PhaseShaper {
  static float One(float x, float, float p) {
    const float w = 0.98f * p + 0.01f;
    return x < w ? x / w : (x - 1.0f) / (1.0f - w) + 1.0f;
  }
  static __m128 Group(__m128 x, __m128, __m128 p) {
    const __m128 w = _mm_add_ps(_mm_mul_ps(Set(0.98f), p), Set(0.01f));
    const __m128 upper = _mm_add_ps(RefinedDivide(_mm_sub_ps(x, Set(1.0f)), _mm_sub_ps(Set(1.0f), w)), Set(1.0f));
    return Select(_mm_cmplt_ps(x, w), RefinedDivide(x, w), upper);
  }
};

// Forward up to p, then backwards from the phase's mirror image.
struct MirrorAfter : PhaseShaper {
  static float One(float x, float, float p) { return x < p ? x : Max(1.0f - x, 0.0f); }
  static __m128 Group(__m128 x, __m128, __m128 p) {
    return Select(_mm_cmplt_ps(x, p), x, _mm_max_ps(_mm_sub_ps(Set(1.0f), x), _mm_setzero_ps()));
  }
};

// Shapers of the value read that also read the phase (or the second read of a compound mode).
struct PhaseAndValueShaper {
  static constexpr bool ReadsPhase = true;
  static constexpr bool ReadsOutput = true;
};

// The windows multiply the value read at the bent phase by a window of the phase before bending:
// cosines of single-precision angles in the groups, of double-precision ones one at a time.

// Rises over the first quarter of the cycle and falls over the last, 1 between.
struct Taper : PhaseAndValueShaper {
  static float One(float x, float y, float) {
    if (x >= 0.25f && x <= 0.75f) return y;
    const double angle = x > 0.75f ? x * 12.566370614359172 - 6.283185307179586 : x * 12.566370614359172;
    return y * static_cast<float>(0.5 - 0.5 * std::cos(angle));
  }
  static __m128 Group(__m128 x, __m128 y, __m128) {
    const __m128 upper = _mm_cmpgt_ps(x, Set(0.75f));
    const __m128 middle = _mm_and_ps(_mm_cmpge_ps(x, Set(0.25f)), _mm_cmple_ps(x, Set(0.75f)));
    const __m128 angle = _mm_mul_ps(Set(12.566371f), Select(upper, _mm_sub_ps(x, Set(0.5f)), x));
    const __m128 cosine = PerLane(angle, [](float a) { return std::cos(a); });
    const __m128 window = _mm_sub_ps(Set(0.5f), _mm_mul_ps(Set(0.5f), cosine));
    return _mm_mul_ps(y, Select(middle, Set(1.0f), window));
  }
};

struct Hann : PhaseAndValueShaper {
  static float One(float x, float y, float) {
    return y * static_cast<float>(0.5 - 0.5 * std::cos(x * 6.283185307179586));
  }
  static __m128 Group(__m128 x, __m128 y, __m128) {
    const __m128 cosine = PerLane(_mm_mul_ps(Set(6.2831855f), x), [](float a) { return std::cos(a); });
    return _mm_mul_ps(y, _mm_sub_ps(Set(0.5f), _mm_mul_ps(Set(0.5f), cosine)));
  }
};

// The value with its sign bit flipped past p, so 0 there becomes −0.
struct InvertAfter : PhaseAndValueShaper {
  static float One(float x, float y, float p) { return x <= p ? y : -y; }
  static __m128 Group(__m128 x, __m128 y, __m128 p) {
    return _mm_xor_ps(y, _mm_andnot_ps(_mm_cmple_ps(x, p), Set(-0.0f)));
  }
};

// Values from 2p − 1 up fold back down from 2p.
struct FoldTop : ValueShaper {
  static float One(float, float y, float p) {
    const float top = 2.0f * p;
    return y < top - 1.0f ? y : top - y;
  }
  static __m128 Group(__m128, __m128 y, __m128 p) {
    const __m128 top = _mm_mul_ps(Set(2.0f), p);
    return Select(_mm_cmplt_ps(y, _mm_sub_ps(top, Set(1.0f))), y, _mm_sub_ps(top, y));
  }
};

// Values below 2p − 1 are lifted to it.
struct FloorClip : ValueShaper {
  static float One(float, float y, float p) {
    const float floor = 2.0f * p - 1.0f;
    return floor > y ? floor : y;
  }
  static __m128 Group(__m128, __m128 y, __m128 p) {
    const __m128 floor = _mm_sub_ps(_mm_mul_ps(Set(2.0f), p), Set(1.0f));
    return Select(_mm_cmpgt_ps(floor, y), floor, y);
  }
};

// Values whose magnitude stays below p are silenced.
struct Gate : ValueShaper {
  static float One(float, float y, float p) { return p <= std::fabs(y) ? y : 0.0f; }
  static __m128 Group(__m128, __m128 y, __m128 p) { return _mm_and_ps(_mm_cmple_ps(p, Abs(y)), y); }
};

// The combinations of the compound modes take the second read as x and the first as y.

// From the first read at p = 0 to the second at p = 1.
struct Crossfade : PhaseAndValueShaper {
  static float One(float x, float y, float p) { return y + (x - y) * p; }
  static __m128 Group(__m128 x, __m128 y, __m128 p) { return _mm_add_ps(y, _mm_mul_ps(_mm_sub_ps(x, y), p)); }
};

// From the first read at p = 0 to the product of both at p = 1.
struct RingBlend : PhaseAndValueShaper {
  static float One(float x, float y, float p) { return y + (x * y - y) * p; }
  static __m128 Group(__m128 x, __m128 y, __m128 p) {
    return _mm_add_ps(y, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(x, y), y), p));
  }
};

// The value read, clamped to −1 … 1, as a phase from 0 to 2 (K p² + 0.5) cycles.
template <int K>
struct ValueAsPhase : ValueShaper {
  static float One(float, float y, float p) {
    return (Max(Min(y, 1.0f), -1.0f) + 1.0f) * (static_cast<float>(K) * p * p + 0.5f);
  }
  static __m128 Group(__m128, __m128 y, __m128 p) {
    const __m128 clamped = _mm_max_ps(_mm_min_ps(y, Set(1.0f)), Set(-1.0f));
    const __m128 cycles = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(Set(static_cast<float>(K)), p), p), Set(0.5f));
    return _mm_mul_ps(_mm_add_ps(clamped, Set(1.0f)), cycles);
  }
};

// The phase of the reversed cycle, max(1 − x, 0).
inline __m128 ReversedPhase(__m128 x) { return _mm_max_ps(_mm_sub_ps(Set(1.0f), x), _mm_setzero_ps()); }
// The value read as a phase within the cycle, clamp(0.5v + 0.5, 0, 1).
inline __m128 ValueInCycle(__m128 v) {
  return _mm_max_ps(_mm_min_ps(_mm_add_ps(_mm_mul_ps(Set(0.5f), v), Set(0.5f)), Set(1.0f)), _mm_setzero_ps());
}

// The kinds of mode kernel. The kernels receive the shift as given; the parameter of sample i is
// parameters[i >> (shift AND 31)].

// The bent phase of every sample, then the table at it.
template <ModeShaper* Bend>
void PhaseMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  Bend(nullptr, output, phases, parameters, 0, shift, count);
  ReadTable(table, output, output, count, cubic);
}

// A phase mode whose values are then windowed over the phases before bending.
template <ModeShaper* Bend, class Window>
void WindowedMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                  int count, bool cubic) {
  PhaseMode<Bend>(table, output, phases, parameters, shift, count, cubic);
  Shape<Window>(output, phases, parameters, 0, shift, count);
}

// The table at every phase, then the values transformed in place.
template <ModeShaper* Transform>
void ValueMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  Transform(nullptr, output, phases, parameters, 0, shift, count);
}

#include "dsp/kernels/TwoReadMode.h"

// The two reads at the phases and at the reversed phases, combined.
template <class Combine>
void ReversedMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                  int count, bool cubic) {
  TwoReadMode(
      table, output, phases, count, cubic,
      [](float* to, const float* from, int, int n) { MapLanes(to, from, n, ReversedPhase); },
      [&](float* to, const float* movedRead, int start, int n) {
        Shape<Combine>(to, movedRead, parameters, start, shift, n);
      });
}

// The two reads at the phases and at the phases moved on by p, multiplied.
void RingShiftedMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                     int count, bool cubic) {
  TwoReadMode(
      table, output, phases, count, cubic,
      [&](float* to, const float* from, int start, int n) {
        OffsetPhase(nullptr, to, from, parameters, start, shift, n);
      },
      [](float* to, const float* movedRead, int, int n) { platform::VectorMultiply(to, movedRead, to, n); });
}

// Per chunk: the table at the phases, then Reads times the table at the last value read taken as
// a phase, and a crossfade by p from the first values to the last ones.
template <int Reads>
void SelfShapeMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                   int count, bool cubic) {
  float phase[ModeChunk];
  float value[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    float* first = output + start;
    ReadTable(table, first, phases + start, n, cubic);
    const float* last = first;
    for (int r = 0; r < Reads; ++r) {
      MapLanes(phase, last, n, ValueInCycle);
      ReadTable(table, value, phase, n, cubic);
      last = value;
    }
    Shape<Crossfade>(first, value, parameters, start, shift, n);
  }
}

// Over the whole block: the table at the phases, then Reads times the table at the value read
// taken as a phase of up to 2 (K p² + 0.5) cycles.
template <int Reads, int K>
void SelfPhaseMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                   int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  for (int r = 0; r < Reads; ++r) {
    Shape<ValueAsPhase<K>>(output, output, parameters, 0, shift, count);
    ReadTable(table, output, output, count, cubic);
  }
}

using ModeBody = void(const float* table, float* output, const float* phases, const float* parameters, int shift,
                      int count, bool cubic);

// Reads the table's address only when there is a sample to write.
template <ModeBody* Body>
inline void RunMode(const float* const* holder, float* output, const float* phases, const float* parameters,
                    int shift, int count, bool cubic) {
  if (count > 0) Body(*holder, output, phases, parameters, shift & 31, count, cubic);
}

}  // namespace

#define MODE_KERNEL(name, ...)                                                                                  \
  void name(const float* const* holder, float* output, const float* phases, const float* parameters, int shift, \
            int count, bool cubic) {                                                                            \
    RunMode<__VA_ARGS__>(holder, output, phases, parameters, shift, count, cubic);                              \
  }

MODE_KERNEL(ModeSkew, PhaseMode<ShapePhaseSplit>)
MODE_KERNEL(ModeBend, PhaseMode<ShapePhaseBend>)
MODE_KERNEL(ModeCompress, PhaseMode<Shaped<Compress>>)
MODE_KERNEL(ModeMultiply, PhaseMode<Shaped<Multiply>>)
MODE_KERNEL(ModeMultiplyTapered, WindowedMode<Shaped<Multiply>, Taper>)
MODE_KERNEL(ModeMultiplyHann, WindowedMode<Shaped<Multiply>, Hann>)
MODE_KERNEL(ModeRingSine, ValueMode<MultiplySinePhase>)
MODE_KERNEL(ModeAccelerate, PhaseMode<Shaped<Accelerate>>)
MODE_KERNEL(ModeAccelerateTapered, WindowedMode<Shaped<Accelerate>, Taper>)
MODE_KERNEL(ModeAccelerateHann, WindowedMode<Shaped<Accelerate>, Hann>)
MODE_KERNEL(ModeSCurve, PhaseMode<ShapePhaseSCurve>)
MODE_KERNEL(ModeShift, PhaseMode<OffsetPhase>)
MODE_KERNEL(ModeSplitCycle, PhaseMode<Shaped<SplitCycle>>)
MODE_KERNEL(ModeSkewMirrored, PhaseMode<ShapePhaseSplitFolded>)
MODE_KERNEL(ModeBendMirrored, PhaseMode<ShapePhaseBendFolded>)
MODE_KERNEL(ModeMirrorAfter, PhaseMode<Shaped<MirrorAfter>>)
MODE_KERNEL(ModeBlendReversed, ReversedMode<Crossfade>)
MODE_KERNEL(ModeInvertAfter, ValueMode<Shaped<InvertAfter>>)
MODE_KERNEL(ModeFoldTop, ValueMode<Shaped<FoldTop>>)
MODE_KERNEL(ModeFloorClip, ValueMode<Shaped<FloorClip>>)
MODE_KERNEL(ModeGate, ValueMode<Shaped<Gate>>)
MODE_KERNEL(ModePowerShape, ValueMode<ShapeOutputSignedPower>)
MODE_KERNEL(ModeQuantizePhase, PhaseMode<QuantisePhase>)
MODE_KERNEL(ModeRingShifted, RingShiftedMode)
MODE_KERNEL(ModeRingReversed, ReversedMode<RingBlend>)
MODE_KERNEL(ModeSelfShape, SelfShapeMode<1>)
MODE_KERNEL(ModeSelfShapeTwice, SelfShapeMode<2>)
MODE_KERNEL(ModeSelfPhase, SelfPhaseMode<1, 8>)
MODE_KERNEL(ModeSelfPhaseTwice, SelfPhaseMode<2, 2>)
#undef MODE_KERNEL

}  // namespace sse2
