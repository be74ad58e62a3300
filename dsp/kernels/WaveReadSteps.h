#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/kernels/PhaseAccumulator.h"

// The wave-table reads of the AVX2 and AVX-512 builds, one body over a build's wave lanes, so both
// take the same operations lane for lane: the linear and cubic reads at given phases, the reads
// along the phase accumulator and the phase ramp. Lanes provides the float lanes' Width, V, Set,
// Sub, Mul, MulAdd (a·b + c), NegMulAdd (c − a·b) and Store; I, the 32-bit integer lanes, with
// SetInts, AddInts, AndInts, ShiftedRight<n>, Truncated (floats truncated to integers) and
// ToFloats; AccumulatorLanes(start, step), the accumulators of Width consecutive samples;
// StorePhases(output, accumulators), their phases rounded to float; EntryPairs(table, k, a, b),
// entries k and k + 1 for k in 0 … 8191 (the entry after 8191 is entry 0); and Neighbours(table, n,
// a, b, c, d), entries n − 1 … n + 2 each masked to the table. The single samples read the guards
// beside the ends instead, in scalar code both builds share. Internal linkage on purpose: each
// build compiles its own copy for its own instructions.

namespace wave_read {
namespace {

constexpr int WaveEntries = 8192;
constexpr int WaveMask = WaveEntries - 1;

// The Catmull-Rom cubic for one sample, in the single samples' grouping:
// b + f·((c − a)/2 + f·((2c + a) + 0.5·(f·(3 (b − c) + d − a) − (d + 5b)))).
inline float CatmullRomOne(float a, float b, float c, float d, float f) {
  const float third = std::fmaf(3.0f, b - c, d - a);
  const float second = std::fmaf(0.5f, std::fmaf(f, third, -std::fmaf(5.0f, b, d)), std::fmaf(2.0f, c, a));
  return std::fmaf(f, std::fmaf(f, second, 0.5f * (c - a)), b);
}

// Samples from … count of a read along the phase accumulator, one by one from accumulator p in
// steps of d: the entry in the top 13 bits and the guards beside it. Returns the accumulator
// after the last sample.
template <bool Cubic>
inline std::uint32_t ReadAlongOneByOne(const float* table, float* output, int from, int count, std::uint32_t p,
                                       std::uint32_t d) {
  for (int i = from; i < count; ++i, p += d) {
    const float* entry = table + (p >> phase_accumulator::FractionBits);
    const float f = phase_accumulator::FractionOf(p);
    output[i] = Cubic ? CatmullRomOne(entry[-1], entry[0], entry[1], entry[2], f)
                      : std::fmaf(f, entry[1] - entry[0], entry[0]);
  }
  return p;
}

template <typename Lanes>
struct WaveReadSteps {
  using V = typename Lanes::V;
  using I = typename Lanes::I;
  static constexpr int Width = Lanes::Width;

  // The Catmull-Rom cubic through a, b, c, d between b and c at f, with h = f/2, in the vector
  // grouping: ((d − a + 3 (b − c))·h + (2c + a) − 0.5 (d + 5b))·f + (c − a)/2, times f, plus b.
  static V CatmullRom(V a, V b, V c, V d, V f, V h) {
    const V third = Lanes::MulAdd(Lanes::Set(3.0f), Lanes::Sub(b, c), Lanes::Sub(d, a));
    const V second = Lanes::NegMulAdd(Lanes::Set(0.5f), Lanes::MulAdd(Lanes::Set(5.0f), b, d),
                                      Lanes::MulAdd(Lanes::Set(2.0f), c, a));
    const V first = Lanes::Mul(Lanes::Set(0.5f), Lanes::Sub(c, a));
    const V inner = Lanes::MulAdd(Lanes::MulAdd(third, h, second), f, first);
    return Lanes::MulAdd(inner, f, b);
  }

  // The linear read at the phases: the entries of 8192·p truncated and the next, both taken
  // modulo 8192, at the fraction left.
  static V LinearAt(const float* table, V phase) {
    const V x = Lanes::Mul(phase, Lanes::Set(static_cast<float>(WaveEntries)));
    const I n = Lanes::Truncated(x);
    const V f = Lanes::Sub(x, Lanes::ToFloats(n));
    V a, b;
    Lanes::EntryPairs(table, Lanes::AndInts(n, Lanes::SetInts(WaveMask)), a, b);
    return Lanes::MulAdd(f, Lanes::Sub(b, a), a);
  }

  static V CubicAt(const float* table, V phase) {
    const V x = Lanes::Mul(phase, Lanes::Set(static_cast<float>(WaveEntries)));
    const I n = Lanes::Truncated(x);
    const V f = Lanes::Sub(x, Lanes::ToFloats(n));
    V a, b, c, d;
    Lanes::Neighbours(table, n, a, b, c, d);
    return CatmullRom(a, b, c, d, f, Lanes::Mul(f, Lanes::Set(0.5f)));
  }

  // The reads along the accumulator: groups of Width with masked neighbours, then the last count
  // mod Width one by one with the guards.
  template <bool Cubic>
  static double ReadAlong(const float* const* holder, float* output, double start, double increment, int count) {
    using namespace phase_accumulator;
    const auto read = [&](const float* table, std::uint32_t p, std::uint32_t d) {
      int i = 0;
      if (count >= Width) {
        const I group = Lanes::SetInts(static_cast<int>(Width * d));
        const I fractionMask = Lanes::SetInts(FractionMask);
        I lanes = Lanes::AccumulatorLanes(p, d);
        for (; i + Width <= count; i += Width) {
          const I n = Lanes::template ShiftedRight<FractionBits>(lanes);
          const V fraction = Lanes::ToFloats(Lanes::AndInts(lanes, fractionMask));
          const V f = Lanes::Mul(fraction, Lanes::Set(FractionUnit));
          if constexpr (Cubic) {
            V a, b, c, e;
            Lanes::Neighbours(table, n, a, b, c, e);
            Lanes::Store(output + i, CatmullRom(a, b, c, e, f, Lanes::Mul(fraction, Lanes::Set(1.0f / 1048576.0f))));
          } else {
            V a, b;
            Lanes::EntryPairs(table, n, a, b);
            Lanes::Store(output + i, Lanes::MulAdd(f, Lanes::Sub(b, a), a));
          }
          lanes = Lanes::AddInts(lanes, group);
        }
        p += static_cast<std::uint32_t>(i) * d;
      }
      return ReadAlongOneByOne<Cubic>(table, output, i, count, p, d);
    };
    return ReadAlongAccumulator(holder, start, increment, count, read);
  }

  // The phases of count samples from start by increment: four groups a pass, the last count mod
  // 4·Width one by one.
  static double PhaseRamp(float* output, double start, double increment, int count) {
    using namespace phase_accumulator;
    std::uint32_t p = ToAccumulator(start);
    const std::uint32_t d = ToAccumulator(increment);
    constexpr int Pass = 4 * Width;
    int i = 0;
    if (count >= Pass) {
      const I group = Lanes::SetInts(static_cast<int>(Width * d));
      I lanes = Lanes::AccumulatorLanes(p, d);
      for (; i + Pass <= count; i += Pass) {
        for (int g = 0; g < Pass; g += Width) {
          Lanes::StorePhases(output + i + g, lanes);
          lanes = Lanes::AddInts(lanes, group);
        }
      }
      p += static_cast<std::uint32_t>(i) * d;
    }
    for (; i < count; ++i, p += d) output[i] = static_cast<float>(ToPhase(p));
    return RampEndPhase(p);
  }
};

}  // namespace
}  // namespace wave_read
