#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/math/Decibels.h"

// Magnitudes of display sections at one frequency: z⁻¹ and z⁻² are computed once per column, then
// every section costs a few multiplications.
struct YEqSectionResponse {
  // At ω = 2π × frequency / rate.
  explicit YEqSectionResponse(double omega)
      : re1(std::cos(omega)), im1(-std::sin(omega)), re2(std::cos(2.0 * omega)), im2(-std::sin(2.0 * omega)) {}

  // The section's complex response; false when its denominator vanishes here.
  bool At(const YFilterSectionDesign& s, double& re, double& im) const {
    const double nr = s.b0 + s.b1 * re1 + s.b2 * re2, ni = s.b1 * im1 + s.b2 * im2;
    const double dr = 1.0 - s.c1 * re1 - s.c2 * re2, di = -s.c1 * im1 - s.c2 * im2;
    const double d = dr * dr + di * di;
    if (!(d > 0.0)) return false;
    re = (nr * dr + ni * di) / d;
    im = (ni * dr - nr * di) / d;
    return true;
  }
  // The squared magnitude; false when the denominator vanishes.
  bool SquaredMagnitude(const YFilterSectionDesign& s, double& magnitude) const {
    const double nr = s.b0 + s.b1 * re1 + s.b2 * re2, ni = s.b1 * im1 + s.b2 * im2;
    const double dr = 1.0 - s.c1 * re1 - s.c2 * re2, di = -s.c1 * im1 - s.c2 * im2;
    const double d = dr * dr + di * di;
    if (!(d > 0.0)) return false;
    magnitude = (nr * nr + ni * ni) / d;
    return true;
  }

  double re1, im1, re2, im2;
};

// A product of many squared magnitudes without overflow: folded into a logarithm when it leaves
// 1e-100..1e100.
struct YEqMagnitudeProduct {
  void Multiply(double value) {
    product *= value;
    if (product > 1e100 || product < 1e-100) {
      logSum += std::log(product);
      product = 1.0;
    }
  }
  // 20 log10 of the product's square root, at least −200 dB; a zero product is −200 dB.
  double SquaredToDb() const {
    if (!(product > 0.0)) return -200.0;
    const double db = (std::log(product) + logSum) * 0.5 * kDecibelsPerNeper;
    return std::isnan(db) ? -200.0 : std::max(db, -200.0);
  }
  double product = 1.0;
  double logSum = 0.0;
};
