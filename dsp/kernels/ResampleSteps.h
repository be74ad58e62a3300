#pragma once

#include <cstdint>

#include "dsp/kernels/ResampleFrame.h"

// The cubic resampler's values at fixed-point positions, one body for the AVX2 and AVX-512 builds
// over a build's resampler lanes L, so both take the same operations lane for lane: its float lanes
// (Width, V, Set, Sub, Mul, MulAdd, Store, StoreTail), their integer lanes I (SetInts, AndInts,
// ShiftedRight<n>, ToFloats), and its own LoadPositions(at, n) (n ≤ Width/2 positions of 64 bits,
// the rest 0), SplitPositions(first, second, whole, fraction) (the upper and lower 32 bits of Width
// positions, in position order), Neighbours(input, last, whole, p0, p1, p2, p3) (samples whole − 1
// … whole + 2, those beyond either end of the input read as the end sample) and
// ZeroWhereNegative(whole, y). Internal linkage on purpose: each build compiles its own
// instantiation for its own instructions.
namespace resample_steps {
namespace {

// The fraction as a float rounded once from its 32 bits (two exact halves, one fused sum), times
// 2^-32.
template <typename L>
inline typename L::V FractionOf(typename L::I fraction) {
  using V = typename L::V;
  const V high = L::ToFloats(L::template ShiftedRight<16>(fraction));
  const V low = L::ToFloats(L::AndInts(fraction, L::SetInts(0xffff)));
  return L::Mul(L::MulAdd(high, L::Set(65536.0f), low), L::Set(1.0f / 4294967296.0f));
}

// p1 + t·((p2 − p0)/2 + t·(p0 − 2.5·p1 + 2·p2 − 0.5·p3 + t·(3·(p1 − p2) + p3 − p0)/2)).
template <typename L>
inline typename L::V CubicThrough(typename L::V p0, typename L::V p1, typename L::V p2, typename L::V p3,
                                  typename L::V t) {
  using V = typename L::V;
  const V half = L::Set(0.5f);
  const V cubic = L::Mul(L::Sub(L::MulAdd(L::Set(3.0f), L::Sub(p1, p2), p3), p0), half);
  V square = L::MulAdd(L::Set(-2.5f), p1, p0);
  square = L::MulAdd(L::Set(2.0f), p2, square);
  square = L::MulAdd(L::Set(-0.5f), p3, square);
  const V linear = L::Mul(L::Sub(p2, p0), half);
  return L::MulAdd(t, L::MulAdd(t, L::MulAdd(t, cubic, square), linear), p1);
}

// Width resampled values at the positions (whole sample, 32-bit fraction); a negative position
// gives 0, and no position reads outside the input.
template <typename L>
inline typename L::V CubicLanes(const float* input, typename L::I last, typename L::I whole, typename L::I fraction) {
  using V = typename L::V;
  const V t = FractionOf<L>(fraction);
  V p0, p1, p2, p3;
  L::Neighbours(input, last, whole, p0, p1, p2, p3);
  return L::ZeroWhereNegative(whole, CubicThrough<L>(p0, p1, p2, p3, t));
}

// The resampler kernel of a build: positions from the table's position ramp, Width values a group.
template <typename L>
void ResampleCubic(float* output, int count, const float* input, int inputLength, double start, double step) {
  const typename L::I last = L::SetInts(inputLength - 1);
  resample_frame::ResampleThroughPositions(
      output, count, inputLength, start, step, [&](const std::int64_t* positions, int n, float* values) {
        constexpr int half = L::Width / 2;
        for (int i = 0; i < n; i += L::Width) {
          // Lanes past the usable positions read position 0 and are not stored.
          const int lanes = n - i < L::Width ? n - i : L::Width;
          const auto first = L::LoadPositions(positions + i, lanes < half ? lanes : half);
          const auto second = L::LoadPositions(positions + i + half, lanes > half ? lanes - half : 0);
          typename L::I whole, fraction;
          L::SplitPositions(first, second, whole, fraction);
          const typename L::V y = CubicLanes<L>(input, last, whole, fraction);
          if (lanes == L::Width) {
            L::Store(values + i, y);
          } else {
            L::StoreTail(values + i, y, lanes);
          }
        }
      });
}

}  // namespace
}  // namespace resample_steps
