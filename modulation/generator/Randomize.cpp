/*
 * Draws new harmonic settings from the shared random state. An amount of practically 1 replaces
 * them all and picks a new Seed; a smaller one moves each setting by at most that amount either
 * way, within its range, and keeps Seed.
 */
#include <algorithm>
#include <cmath>

#include "foundation/math/SharedRandomState.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr double kAllOnes = 4294967295.0;

double Unit() {
  const std::uint32_t v = NextSharedRandom();
  return v == 0xFFFFFFFFu ? 0.0 : v / kAllOnes;
}

double Bipolar() {
  const std::uint32_t v = NextSharedRandom();
  return v == 0xFFFFFFFFu ? -1.0 : 2.0 * v / kAllOnes - 1.0;
}

// 0 on a draw above one half, else the next draw.
double HalfChance() { return Unit() > 0.5 ? 0.0 : Unit(); }

}  // namespace

void YSignalGenerator::Randomize(double amount) {
  HarmonicSettings& h = EditedHarmonics;
  if (amount >= 0.9999999999) {
    // The root favours high values: a draw of 0.25 already gives 0.
    h.Harmonicity = 2.0 * std::sqrt(Unit()) - 1.0;
    const double slope = Unit();
    // Squaring favours low values: a draw of 0.5 gives -0.5.
    h.Slope = 2.0 * slope * slope - 1.0;
    h.Fullness = Unit();
    h.FundamentalMinimum = std::sqrt(Unit());
    const std::uint32_t seed = NextSharedRandom();
    Seed = seed == 0xFFFFFFFFu ? 0 : seed;
    h.Sharpen = Unit() > 0.5 ? -1.0 : Bipolar();
    for (double* value : {&h.Noise, &h.Clean, &h.Compress, &h.Harmonize, &h.SampleRatio}) *value = HalfChance();
    return;
  }
  // An amount that is not a number fails the test above and lands here as 0, leaving in-range
  // settings unchanged.
  const double a = std::isfinite(amount) ? amount : 0.0;
  const struct {
    double* value;
    double low;
  } moves[] = {{&h.Harmonicity, -1.0}, {&h.Slope, -1.0},    {&h.Fullness, 0.0}, {&h.FundamentalMinimum, 0.0},
               {&h.Sharpen, -1.0},     {&h.Noise, 0.0},     {&h.Clean, 0.0},    {&h.Compress, 0.0},
               {&h.Harmonize, 0.0},    {&h.SampleRatio, 0.0}};
  for (const auto& move : moves) *move.value = std::clamp(*move.value + Bipolar() * a, move.low, 1.0);
}
