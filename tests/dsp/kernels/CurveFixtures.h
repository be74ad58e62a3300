#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dsp/kernels/CurveRecords.h"

// What the curve and resampler tests of every build share: curve records inside a segment's
// range, positions with special values, and the plain Catmull-Rom value of the resampler.
namespace curve_fixtures {

// Records inside a segment's range, the parameters of a few envelope stages.
struct CurveRecords {
  QuadraticCurve quadratic{0.7, -1.3, 0.25};
  RootQuadraticCurve root{};
  CubicCurve cubic{-2.1, 3.3, -0.4, 0.05};
  QuarticCurve quartic{-0.5, 1.7, -0.3, 2.2, -1.1, 0.6};
  TwoPieceQuarticCurve twoQuartics{{-0.5, 1.7, -0.3, 2.2, -1.1, 0.6}, {0.25, -0.6, 0.9, 0.1, 0.3, -0.2}, 0.45};
  PowerCurve power{0.0, 1.0, 0.1, 0.8, 2.7, 0.45};
  TwoPiecePowerCurve twoPowers{{0.0, 1.0, 0.1, 0.8, 2.7, 0.45}, {0.0, 1.0, 0.9, -0.7, 0.6, 3.1}, 0.55};
  StairsCurve stairs{0.013, 0.2, 7.0, 0.11};
  PulseCurve pulse{0.021, {0.3, -0.4}, 9.0};
  SawtoothCurve sawtooth{0.05, -0.2, 0.9, 3.0};
  TriangleCurve triangle{0.03, 0.1, 0.7, 2.5};
  SineCurve sine{0.02, 0.5, 0.45, 6.0};
  CurveRecords() {
    root.a = 0.4, root.b = 0.9, root.c = -0.1;
    root.plain = 0;
    root.u0 = 0.05, root.innerOffset = 0.02, root.innerScale = 1.9, root.outerScale = 0.7;
  }
};

// Positions in [0, 1) with the special values at a few places; wide adds −∞, ±1e30, ±3e9 (past
// 32-bit integers, inside 64-bit ones), ±3.4e38 (a product by a rate overflows) and a negative
// denormal (outside every segment the power and sine curves allow).
inline std::vector<float> CurveInputs(int count, unsigned seed, bool wide) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::vector<float> x(static_cast<std::size_t>(count));
  for (float& v : x) v = uniform(random);
  const float inf = std::numeric_limits<float>::infinity();
  const float narrow[] = {std::numeric_limits<float>::quiet_NaN(), inf, 0.0f, -0.0f, 1e-40f, 1.0f};
  const float broad[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0.0f, -0.0f, 1e-40f, -1e-40f, 1e30f,
                         -1e30f, 3e9f, -3e9f, 3.4e38f, -3.4e38f};
  const float* specials = wide ? broad : narrow;
  const int specialCount = wide ? 13 : 6;
  for (int k = 0; k < specialCount && k < count; ++k) x[random() % count] = specials[k];
  return x;
}

// The plain Catmull-Rom value in double at a position from 0 on, ends read as the end sample.
inline double CubicReference(const std::vector<float>& x, double position) {
  const std::int64_t fixed = static_cast<std::int64_t>(position * 4294967296.0);
  const std::int64_t n = fixed >> 32;
  const double t = static_cast<double>(static_cast<std::uint32_t>(fixed)) / 4294967296.0;
  const auto at = [&](std::int64_t i) {
    return static_cast<double>(x[static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, std::int64_t(x.size()) - 1))]);
  };
  const double p0 = at(n - 1), p1 = at(n), p2 = at(n + 1), p3 = at(n + 2);
  return p1 + t * ((p2 - p0) / 2 + t * (p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3 + t * (3 * (p1 - p2) + p3 - p0) / 2));
}

}  // namespace curve_fixtures
