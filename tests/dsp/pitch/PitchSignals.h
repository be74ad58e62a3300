#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "dsp/pitch/YPitchTracker.h"

// A sum of sines {frequency in Hz, amplitude} of count samples at rate.
inline std::vector<float> Tones(std::initializer_list<std::pair<double, double>> partials, int count, double rate) {
  std::vector<float> samples(count, 0.0f);
  for (const auto& [frequency, amplitude] : partials) {
    for (int i = 0; i < count; ++i) {
      samples[i] += static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / rate));
    }
  }
  return samples;
}

// A tracker at rate with block size n and the overlap; the detector keeps its other settings.
inline void Configure(YPitchTracker& tracker, double rate, int n, double overlap) {
  tracker.detector.sampleRate = rate;
  tracker.SetOverlap(overlap);
  tracker.SetBlockSize(n);
  tracker.Setup();
}
