#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"

// The plug-in's output limiter: a peak follower per channel that rises at once and falls with a
// release of 10 ms at the host rate; a sample whose follower stands at the ceiling (about
// -0.05 dB) or above is scaled down so that the follower's level meets the ceiling.
class YOutputLimiter {
 public:
  static constexpr double kCeiling = 0.9942600727081299;

  // Followers at rest for the channels; the release of the host rate (0 without a rate). Allocates.
  void Setup(std::int32_t channels, double hostSampleRate);
  // Limits channels 0 .. channels - 1 in place, as many as were set up. A sample that is not finite
  // passes and leaves the follower as it was, so that later samples are still limited.
  void Process(float* const* outputs, std::int32_t channels, std::int32_t count);

  double GetRelease() const { return release; }
  double GetFollower(std::int32_t channel) const { return states[channel].follower; }

 private:
  struct State {
    double squared = 0.0;
    double follower = 0.0;
  };

  YArray<State, 8> states;
  double release = 0.0;
};
