#pragma once

#include <emmintrin.h>

#include <cstdint>

// The 32-bit phase accumulator of the wave-table readers that every instruction-set body shares:
// one cycle is 2^32, the top 13 bits the entry, the low 19 bits the fraction.
namespace phase_accumulator {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

constexpr double CyclesPerUnit = 2.3283064370807974e-10;  // 1 / 4294967295
constexpr int FractionBits = 19;
constexpr int FractionMask = (1 << FractionBits) - 1;
constexpr float FractionUnit = 1.0f / 524288.0f;  // 2^-19

// The accumulator of a phase in cycles: the phase less its whole cycles (truncated through a
// signed 32-bit integer), times 4294967295, truncated to 64 bits and kept modulo 2^32, so a
// negative phase wraps to the top of the cycle. The conversion instructions give their
// out-of-range value for NaN and huge phases, which ends as accumulator 0.
inline std::uint32_t ToAccumulator(double phase) {
  const int cycles = _mm_cvttsd_si32(_mm_set_sd(phase));
  const double fraction = phase - static_cast<double>(cycles);
  return static_cast<std::uint32_t>(_mm_cvttsd_si64(_mm_set_sd(fraction * 4294967295.0)));
}

inline double ToPhase(std::uint32_t accumulator) { return static_cast<double>(accumulator) * CyclesPerUnit; }

// The fraction between the accumulator's entry and the next.
inline float FractionOf(std::uint32_t accumulator) {
  return static_cast<float>(accumulator & FractionMask) * FractionUnit;
}

// A read of a wave table along the accumulator from start by increment: read(table, p, d) reads
// the samples from accumulator p by step d and gives the accumulator after them; the phase of
// that one is returned, the start's for no samples.
template <typename Read>
inline double ReadAlongAccumulator(const float* const* holder, double start, double increment, int count, Read read) {
  const std::uint32_t p = ToAccumulator(start);
  if (count <= 0) return ToPhase(p);
  return ToPhase(read(*holder, p, ToAccumulator(increment)));
}

// The phase the ramp ends on, rounded through single precision on purpose: callers continue from it.
inline double RampEndPhase(std::uint32_t accumulator) {
  return static_cast<double>(static_cast<float>(accumulator) * 2.32830644e-10f);
}

}  // namespace
}  // namespace phase_accumulator
