#pragma once

// The envelopes' curve slots as rows that every build's comparison runs: a fill or map slot with
// a record inside a segment's range, run one way (a build's body or the scalar reference; a ramp's
// reference is its map at positions each rounded once), its tolerance relative to 1 + |reference|,
// and whether the AVX-512 body takes the AVX2 body's operations lane for lane.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#include "dsp/kernels/KernelReferences.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/CurveFixtures.h"

namespace curve_rows {

enum Way { Sse2, Avx2, Avx512, Reference };
inline constexpr const char* WayNames[] = {"SSE2", "AVX2", "AVX-512", "reference"};

// A curve slot run one way: maps read input, ramps start and step.
template <typename L>
struct CurveRow {
  const char* name;
  bool ramp;
  std::function<void(Way, L* output, const L* input, double start, double step, int count)> run;
  double tolerance;  // of the AVX2 and AVX-512 bodies against the reference, of 1 + |reference|
  bool sameAsAvx2;   // the AVX-512 body takes the AVX2 body's operations lane for lane: its bits
  bool wide;         // inputs with ±1e30 and −∞ (outside every segment the power and sine curves allow)
};

// Kernel, its map, record, computed in double, ramp, float tolerance, same as AVX2, wide inputs.
#define CURVE_ROWS(X)                                                          \
  X(QuadraticRamp, QuadraticMap, quadratic, false, true, 1.2e-7, true, true)   \
  X(QuadraticMap, QuadraticMap, quadratic, false, false, 1.2e-7, true, true)   \
  X(RootQuadraticRamp, RootQuadraticMap, root, true, true, 1.2e-7, true, true) \
  X(RootQuadraticMap, RootQuadraticMap, root, true, false, 1.2e-7, true, true) \
  X(CubicRamp, CubicMap, cubic, true, true, 1.2e-7, true, true)                \
  X(CubicMap, CubicMap, cubic, true, false, 1.2e-7, true, true)                \
  X(QuarticRamp, QuarticMap, quartic, true, true, 1.2e-7, true, true)          \
  X(QuarticMap, QuarticMap, quartic, true, false, 1.2e-7, true, true)          \
  X(TwoPieceQuarticMap, TwoPieceQuarticMap, twoQuartics, true, false, 1.2e-7, true, true) \
  X(PowerRamp, PowerMap, power, false, true, 2e-6, false, false)               \
  X(PowerMap, PowerMap, power, false, false, 2e-6, false, false)               \
  X(TwoPiecePowerMap, TwoPiecePowerMap, twoPowers, true, false, 0.0, true, false) \
  X(StairsRamp, StairsMap, stairs, false, true, 1.2e-7, true, true)            \
  X(StairsMap, StairsMap, stairs, false, false, 1.2e-7, true, true)            \
  X(PulseRamp, PulseMap, pulse, false, true, 0.0, true, true)                  \
  X(PulseMap, PulseMap, pulse, false, false, 0.0, true, true)                  \
  X(SawtoothRamp, SawtoothMap, sawtooth, false, true, 2.4e-7, true, true)      \
  X(SawtoothMap, SawtoothMap, sawtooth, false, false, 2.4e-7, true, true)      \
  X(TriangleRamp, TriangleMap, triangle, false, true, 4.8e-7, true, true)      \
  X(TriangleMap, TriangleMap, triangle, false, false, 4.8e-7, true, true)      \
  X(SineRamp, SineMap, sine, false, true, 2e-6, false, false)                  \
  X(SineMap, SineMap, sine, false, false, 2e-6, false, false)

template <KernelSlot Slot>
KernelType<Slot>* BuildBody(Way way) {
  return way == Avx512 ? Avx512Body<Slot>() : Body<Slot>(way == Avx2 ? KernelBuild::Avx2 : KernelBuild::Sse2);
}

// The float rows with the float tolerance; the double rows with it scaled to double.
template <typename L>
std::vector<CurveRow<L>> CurveRows(const curve_fixtures::CurveRecords& k) {
  constexpr bool single = std::is_same_v<L, float>;
  std::vector<CurveRow<L>> rows;
#define CURVE_ROW(Kernel, Map, record, inDouble, isRamp, tolerance, avx2Bits, wideInputs)                     \
  rows.push_back({#Kernel, isRamp,                                                                            \
                  [&k](Way way, L* o, const L* in, double start, double step, int n) {                        \
                    constexpr KernelSlot slot = single ? KernelSlot::Kernel##Float : KernelSlot::Kernel##Double;                \
                    KernelType<single ? KernelSlot::Map##Float : KernelSlot::Map##Double>* map;                                 \
                    if constexpr (single) {                                                                   \
                      map = &reference::Map##Float;                                                           \
                    } else {                                                                                  \
                      map = &reference::Map##Double;                                                          \
                    }                                                                                         \
                    if constexpr (isRamp) {                                                                   \
                      (void)in;                                                                               \
                      if (way != Reference) return BuildBody<slot>(way)(&k.record, o, start, step, n);        \
                      /* A ramp's reference: its map at positions each rounded once (to float for a float    \
                         curve that computes in single precision). */                                         \
                      std::vector<double> x(static_cast<std::size_t>(n));                                    \
                      for (int i = 0; i < n; ++i) x[i] = std::fma(step, i, start);                            \
                      if constexpr (single && inDouble) {                                                     \
                        reference::Map##Double(&k.record, x.data(), x.data(), n);                             \
                        std::copy(x.begin(), x.end(), o);                                                     \
                      } else {                                                                                \
                        std::copy(x.begin(), x.end(), o);                                                     \
                        map(&k.record, o, o, n);                                                              \
                      }                                                                                       \
                    } else {                                                                                  \
                      (void)start, (void)step;                                                                \
                      (way == Reference ? map : BuildBody<slot>(way))(&k.record, o, in, n);                   \
                    }                                                                                         \
                  },                                                                                          \
                  single ? tolerance : tolerance * 1e-8, avx2Bits, wideInputs});
  CURVE_ROWS(CURVE_ROW)
#undef CURVE_ROW
  return rows;
}
#undef CURVE_ROWS

}  // namespace curve_rows
