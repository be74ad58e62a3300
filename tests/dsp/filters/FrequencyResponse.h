#pragma once

#include <cmath>
#include <complex>

#include "dsp/filters/YFilterSection.h"

// The transfer function of a section at a frequency, from its coefficients:
// H(z) = (b0 + b1 z⁻¹ + b2 z⁻²) / (1 − c1 z⁻¹ − c2 z⁻²).
inline std::complex<double> SectionResponse(const YFilterSection& s, double frequency, double sampleRate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * frequency / sampleRate);
  const std::complex<double> z2 = z1 * z1;
  return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 - s.c1 * z1 - s.c2 * z2);
}

inline double DecibelsToGain(double decibels) { return std::pow(10.0, decibels / 20.0); }
