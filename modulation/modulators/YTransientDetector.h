#pragma once

#include <cstdint>

#include "dsp/primitives/YMovingAverage.h"

// Turns a block of power values into a transient signal: how fast the short-term RMS rises (and, in
// ProcessBoth, falls) from one sample to the next, scaled so that the largest expected change at
// 44.1 kHz gives 1. The running means keep their history from block to block; only Setup clears them.
class YTransientDetector {
 public:
  // Until Setup it runs with T = 0.01 s and windows of one sample, and outputs 0.
  YTransientDetector();

  // Prepares the detector for a sample rate; allocates (set-up only).
  void Setup(double sampleRate);
  // Window time T and rate without clearing the history: a window whose length stays keeps its
  // samples, so a caller that sets the same values again allocates nothing and loses nothing.
  void SetTimes(double sampleRate, double time);
  // Whether SetTimes(sampleRate, time) would keep both windows as they are, allocating nothing.
  bool HasWindows(double rate, double time) const { return sampleRate == rate && windowTime == time; }
  // Rising and falling changes. With enhanced the output is the input times the change, else the
  // change (0 to 1). output may be input. An input that is not finite counts as 0.
  // Exchanges settings and state with other; allocates nothing.
  void Swap(YTransientDetector& other) noexcept;
  void ProcessBoth(const float* input, float* output, std::int32_t count, bool enhanced);
  // Rising changes only; falling ones give 0.
  void ProcessAttack(const float* input, float* output, std::int32_t count, bool enhanced);

  double GetWindowTime() const { return windowTime; }
  double GetFullScale() const { return fullScale; }
  double GetRateFactor() const { return rateFactor; }

 private:
  template <bool Both>
  void Run(const float* input, float* output, std::int32_t count, bool enhanced);

  double windowTime = 0.01;  // T, in seconds
  double sampleRate = 0.0;
  double rateFactor = 0.0;   // rate / 44100
  double fullScale = 0.0;    // the largest expected change of one sample at T
  double lastRMS = 0.0;
  YMovingAverage powerMean;  // over the power values
  YMovingAverage rmsMean;    // over the RMS values
};
