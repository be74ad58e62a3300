/*
 * Computes what a waveform transformation mode should output, so that tests can compare kernel
 * bodies with it. ReferenceBlockOf turns a run-time mode number into a pointer to the matching
 * ReferenceBlock instance, which walks the block and calls ReferenceSample for every sample. There
 * the phase is shaped, the table read through the fixture and the value shaped, and some modes
 * read again at a phase made from that value. No state passes between samples, so a single sample
 * can be evaluated alone.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "tests/dsp/kernels/WaveTableFixture.h"

// A scalar double-precision reference of the 30 waveform transformation modes, one sample at a
// time from the formulas, with the modes' constants as their single-precision values and the
// table read in double with periodic neighbours.
namespace mode_reference {

struct Sample {
  double value;
  // The sample lies within rounding of a step of the mode (a threshold on the value read, a step
  // of the quantiser), where single and double precision may land on different sides.
  bool nearStep;
};

constexpr double F(float value) { return value; }

inline double Clamp(double a, double lo, double hi) { return std::max(std::min(a, hi), lo); }

inline double Skew(double x, double p) {
  // For p in 0 … 1, b stays within about 0.01 … 0.99, so neither quotient divides by zero; both
  // pieces give 0.5 at x = b.
  const double b = F(0.98f) * p + F(0.01f);
  return x <= b ? 0.5 * x / b : 0.5 + 0.5 * (x - b) / (1.0 - b);
}

// The exponent is 1 at p = 0.5 and 8 at both ends: x = 0.5 gives 0.5^8 = 0.00390625 at p = 1 and 1
// − 0.5^8 = 0.99609375 at p = 0.
inline double Bend(double x, double p, bool clampTop) {
  if (p >= 0.5) {
    const double y = std::pow(x, std::exp2(6.0 * p - 3.0));
    return clampTop ? std::min(y, 1.0) : y;
  }
  return std::max(1.0 - std::pow(1.0 - x, std::exp2(3.0 - 6.0 * p)), 0.0);
}

// The cosine slopes meet the flat middle without a jump, since the argument is π at x = 0.25 and
// 3π at 0.75; x = 0.125 gives 0.5.
inline double Taper(double x) {
  if (x >= 0.25 && x <= 0.75) return 1.0;
  return 0.5 - 0.5 * std::cos(4.0 * M_PI * x);
}
inline double Hann(double x) { return 0.5 - 0.5 * std::cos(2.0 * M_PI * x); }

inline double Cycles(double p) { return F(15.0f) * p + 1.0; }
inline double Accelerated(double x, double p) { return x + F(15.0f) * p * x * x; }
inline double ValueInCycle(double v) { return Clamp(0.5 * v + 0.5, 0.0, 1.0); }

template <int Mode>
Sample ReferenceSample(const WaveTableFixture& table, double x, double p, bool cubic) {
  const auto T = [&](double phase) { return table.At(phase, cubic); };
  const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-5; };
  if constexpr (Mode == 0) {
    return {T(x), false};
  } else if constexpr (Mode == 1) {
    return {T(Skew(x, p)), false};
  } else if constexpr (Mode == 2) {
    return {T(Bend(x, p, false)), false};
  } else if constexpr (Mode == 3) {
    const double w = F(0.99f) * p + F(0.01f);
    // Past w the phase stays at 0, so the rest of the cycle holds the table's first entry.
    return {T(x <= w ? x / w : 0.0), false};
  } else if constexpr (Mode == 4) {
    return {T(x * Cycles(p)), false};
  } else if constexpr (Mode == 5) {
    return {T(x * Cycles(p)) * Taper(x), false};
  } else if constexpr (Mode == 6) {
    return {T(x * Cycles(p)) * Hann(x), false};
  } else if constexpr (Mode == 7) {
    return {T(x) * std::sin(F(6.2831855f) * x * Cycles(p)), false};
  } else if constexpr (Mode == 8) {
    return {T(Accelerated(x, p)), false};
  } else if constexpr (Mode == 9) {
    return {T(Accelerated(x, p)) * Taper(x), false};
  } else if constexpr (Mode == 10) {
    return {T(Accelerated(x, p)) * Hann(x), false};
  } else if constexpr (Mode == 11) {
    const double k = std::exp(8.0 * p - 4.0);
    return {T(x <= 0.5 ? 0.5 * std::pow(2.0 * x, k) : std::min(1.0 - 0.5 * std::pow(2.0 - 2.0 * x, k), 1.0)), false};
  } else if constexpr (Mode == 12) {
    return {T(x + p), false};
  } else if constexpr (Mode == 13) {
    const double w = F(0.98f) * p + F(0.01f);
    // Both pieces run through a whole cycle: the second starts at 0 for x = w and ends at 1. With
    // p = 0.5, x = 0.75 reads at −0.25 / 0.5 + 1 = 0.5.
    return {T(x < w ? x / w : (x - 1.0) / (1.0 - w) + 1.0), false};
  } else if constexpr (Mode == 14) {
    return {T(Skew(std::fabs(2.0 * x - 1.0), p)), false};
  } else if constexpr (Mode == 15) {
    return {T(Bend(std::fabs(2.0 * x - 1.0), p, true)), false};
  } else if constexpr (Mode == 16) {
    return {T(x < p ? x : std::max(1.0 - x, 0.0)), false};
  } else if constexpr (Mode == 17) {
    const double a = T(x), b = T(std::max(1.0 - x, 0.0));
    return {a + (b - a) * p, false};
  } else if constexpr (Mode == 18) {
    const double v = T(x);
    return {x <= p ? v : -v, false};
  } else if constexpr (Mode == 19) {
    const double v = T(x);
    // At the threshold the output jumps to 1, hence the flag: with p = 0.75, v just below 0.5
    // passes, while v = 0.5 gives 1.5 − 0.5 = 1.
    return {v < 2.0 * p - 1.0 ? v : 2.0 * p - v, near(v, 2.0 * p - 1.0)};
  } else if constexpr (Mode == 20) {
    return {std::max(2.0 * p - 1.0, T(x)), false};
  } else if constexpr (Mode == 21) {
    const double v = T(x);
    return {p <= std::fabs(v) ? v : 0.0, near(std::fabs(v), p)};
  } else if constexpr (Mode == 22) {
    const double v = T(x);
    const double magnitude = std::pow(std::fabs(v), std::exp2((2.0 * p - 1.0) * F(4.321928f)));
    return {v >= 0.0 ? magnitude : -magnitude, false};
  } else if constexpr (Mode == 23) {
    // s runs from 2 to 102 and need not be whole: p = 0.5 gives s = 27, and x = 0.5 reads at
    // floor(13.5) / 27 = 13 / 27.
    const double s = 100.0 * p * p + 2.0;
    const double steps = x * s;
    return {T(std::floor(steps) / s), near(steps, std::round(steps))};
  } else if constexpr (Mode == 24) {
    return {T(x) * T(x + p), false};
  } else if constexpr (Mode == 25) {
    const double a = T(x), b = T(std::max(1.0 - x, 0.0));
    return {a + (b * a - a) * p, false};
  } else if constexpr (Mode == 26 || Mode == 27) {
    const double v = T(x);
    double w = T(ValueInCycle(v));
    // Mode 27 sends the value through the table once more: on a ramp, 0.3 becomes 0.65 and then
    // 0.825.
    if constexpr (Mode == 27) w = T(ValueInCycle(w));
    return {v + (w - v) * p, false};
  } else if constexpr (Mode == 28) {
    // The clamp bounds the phase by 2 × 8.5 = 17 cycles at p = 1.
    return {T((Clamp(T(x), -1.0, 1.0) + 1.0) * (8.0 * p * p + 0.5)), false};
  } else {
    static_assert(Mode == 29);
    const double cycles = 2.0 * p * p + 0.5;
    const double u = T((Clamp(T(x), -1.0, 1.0) + 1.0) * cycles);
    return {T((Clamp(u, -1.0, 1.0) + 1.0) * cycles), false};
  }
}

// The reference over a block, as samples with their step flags or as floats: the parameter of
// sample i is parameters[i >> shift].
template <int Mode, typename Output>
void ReferenceBlock(const WaveTableFixture& table, Output* output, const float* phases, const float* parameters,
                    int shift, int count, bool cubic) {
  for (int i = 0; i < count; ++i) {
    const Sample sample = ReferenceSample<Mode>(table, phases[i], parameters[shift != 0 ? i >> shift : i], cubic);
    // Samples keep the step flag, which lets a comparison skip those near a step; floats drop it.
    if constexpr (std::is_same_v<Output, Sample>) {
      output[i] = sample;
    } else {
      output[i] = static_cast<float>(sample.value);
    }
  }
}

template <typename Output>
using BlockFunction = void(const WaveTableFixture& table, Output* output, const float* phases,
                           const float* parameters, int shift, int count, bool cubic);

// Instantiates a block function per mode and indexes the table by mode, so mode must lie in 0 …
// 29.
template <typename Output, int... Modes>
constexpr BlockFunction<Output>* BlockOf(int mode, std::integer_sequence<int, Modes...>) {
  BlockFunction<Output>* const blocks[] = {&ReferenceBlock<Modes, Output>...};
  return blocks[mode];
}

// The reference block of mode 0 … 29.
template <typename Output = Sample>
constexpr BlockFunction<Output>* ReferenceBlockOf(int mode) {
  // The length must match the branches of ReferenceSample: a mode of 30 would fail its
  // static_assert.
  return BlockOf<Output>(mode, std::make_integer_sequence<int, 30>());
}

}  // namespace mode_reference
