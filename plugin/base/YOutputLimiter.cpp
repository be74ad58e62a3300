/*
 * Scales loud samples down by a per-channel peak level that is carried from one call to the next,
 * so a release runs on smoothly across block borders.
 */
#include "plugin/base/YOutputLimiter.h"

#include <algorithm>
#include <cmath>

void YOutputLimiter::Setup(std::int32_t channels, double hostSampleRate) {
  release = std::fabs(0.01 * hostSampleRate) < 1e-10 ? 0.0 : std::exp(-100.0 / hostSampleRate);
  states.SetCount(std::max(channels, 0));
  for (State& state : states) state = State{};
}

void YOutputLimiter::Process(float* const* outputs, std::int32_t channels, std::int32_t count) {
  const std::int32_t n = std::min(channels, states.GetCount());
  for (std::int32_t c = 0; c < n; ++c) {
    float* samples = outputs[c];
    if (samples == nullptr) continue;
    State& state = states[c];
    double g = state.follower;
    for (std::int32_t i = 0; i < count; ++i) {
      const double x = samples[i];
      const double squared = x * x;
      // A finite float's square fits a double, so only infinity and NaN are skipped here.
      if (!std::isfinite(squared)) continue;
      state.squared = squared;
      const double r = std::sqrt(squared);
      g = r > g ? r : (g - r) * release + r;
      // With the follower at 2.0, a sample of 1.0 is scaled by about 0.497; the follower is never
      // below the sample's own level, so the result stays within the ceiling.
      if (g >= kCeiling) samples[i] = static_cast<float>(x * (kCeiling / g));
    }
    state.follower = g;
  }
}
