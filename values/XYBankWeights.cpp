/*
 * Places the bank points of an XY pad and turns a pad position into one weight per bank.
 * ComputeXYBankWeights limits its inputs first, then leaves four banks to the bilinear
 * XYPadWeights4. For other counts it measures the distance to each point from
 * ComputeXYBankPositions, raises it, inverts it and normalises the result. The weights array is
 * the working buffer for all these steps.
 */
#include "values/XYBankWeights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/kernels/SimdKernelTable.h"

namespace {

constexpr double kExponentTolerance = 1e-10;
// Keeps both divisions finite. With exponent 3, a bank the point sits on gets 1 / 1e-10 = 1e10,
// against 8 for one at distance 0.5, so it takes practically the whole sum.
constexpr double kDistanceFloor = 1e-10;

std::int32_t HeldCount(std::int32_t count) { return std::clamp(count, 0, kMaxXYBanks); }

bool Near(double exponent, double target) { return std::fabs(exponent - target) < kExponentTolerance; }

// Raises every distance to the exponent, by plain products where the exponent allows.
void RaiseDistances(double* d, std::int32_t count, double exponent) {
  if (Near(exponent, 1.0)) return;
  if (Near(exponent, 2.0)) {
    for (std::int32_t i = 0; i < count; ++i) d[i] *= d[i];
  } else if (Near(exponent, 3.0)) {
    for (std::int32_t i = 0; i < count; ++i) d[i] = d[i] * d[i] * d[i];
  } else if (Near(exponent, 4.0)) {
    for (std::int32_t i = 0; i < count; ++i) {
      const double square = d[i] * d[i];
      d[i] = square * square;
    }
  } else if (Near(exponent, 0.5)) {
    for (std::int32_t i = 0; i < count; ++i) d[i] = std::sqrt(d[i]);
  } else {
    for (std::int32_t i = 0; i < count; ++i) d[i] = std::pow(d[i], exponent);
  }
}

}  // namespace

void ComputeXYBankPositions(std::int32_t count, double* xs, double* ys) {
  count = HeldCount(count);
  if (count == 4) {
    const double cornersX[] = {0.0, 1.0, 0.0, 1.0};
    const double cornersY[] = {0.0, 0.0, 1.0, 1.0};
    std::copy(cornersX, cornersX + 4, xs);
    std::copy(cornersY, cornersY + 4, ys);
    return;
  }
  // Must come before the step below, which divides by count; nothing is written for an empty pad.
  if (count == 0) return;
  // Three banks run backwards from the top so that they stand as a triangle on its base.
  const double step = count == 3 ? -2.0 * std::numbers::pi / 3.0 : 2.0 * std::numbers::pi / count;
  const double start = count == 3 ? -0.5 * std::numbers::pi : 0.0;
  double angles[kMaxXYBanks];
  SimdKernelTable::Get<KernelSlot::RampFillDouble>()(angles, count, start, step);
  for (std::int32_t i = 0; i < count; ++i) {
    // Cosine and sine run from -1 to 1 and are mapped to 0 to 1, so angle 0 lands at (1, 0.5) on
    // the right edge.
    xs[i] = (std::cos(angles[i]) + 1.0) * 0.5;
    ys[i] = (std::sin(angles[i]) + 1.0) * 0.5;
  }
}

void ComputeXYBankWeights(std::int32_t count, double x, double y, double exponent, double* weights, double* xs,
                          double* ys) {
  count = HeldCount(count);
  // The point lies in the unit square; outside it the bilinear weights would turn negative.
  x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
  y = std::isnan(y) ? 0.0 : std::clamp(y, 0.0, 1.0);
  if (!std::isfinite(exponent)) exponent = kDefaultXYRatioPower;
  if (count == 4) {
    XYPadWeights4(x, y, weights);
    if (xs != nullptr && ys != nullptr) ComputeXYBankPositions(4, xs, ys);
    return;
  }
  double ownXs[kMaxXYBanks];
  double ownYs[kMaxXYBanks];
  // One array without the other counts as none: both sets of positions then go to the local
  // buffers.
  if (xs == nullptr || ys == nullptr) {
    xs = ownXs;
    ys = ownYs;
  }
  ComputeXYBankPositions(count, xs, ys);
  for (std::int32_t i = 0; i < count; ++i) weights[i] = std::hypot(x - xs[i], y - ys[i]);
  RaiseDistances(weights, count, exponent);
  double sum = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    // A negative exponent makes a distance of 0 infinite: that bank then weighs nothing.
    weights[i] = 1.0 / std::max(weights[i], kDistanceFloor);
    sum += weights[i];
  }
  // With no banks, or when every weight came out 0, the sum is 0 and the floor avoids dividing by
  // it.
  const double scale = 1.0 / std::max(sum, kDistanceFloor);
  for (std::int32_t i = 0; i < count; ++i) weights[i] *= scale;
}

// The weights follow the corner order of ComputeXYBankPositions and sum to 1: (0.25, 0.5) gives
// 0.375, 0.125, 0.375, 0.125. The point is not limited here, so a direct caller must keep it in
// the unit square.
void XYPadWeights4(double x, double y, double weights[4]) {
  weights[0] = (1.0 - y) * (1.0 - x);
  weights[1] = (1.0 - y) * x;
  weights[2] = (1.0 - x) * y;
  weights[3] = x * y;
}
