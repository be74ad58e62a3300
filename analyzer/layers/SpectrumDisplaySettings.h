#pragma once

#include <cstdint>

class YSmoothingKernelBank;

// The display post-processing of a 1024-point spectrum, reading the analyzer's settings through
// references; an absent reference switches its step off.
struct YSpectrumDisplaySettings {
  const double* slope = nullptr;
  const double* gain = nullptr;
  const double* deharmonize = nullptr;
  YSmoothingKernelBank* smoother = nullptr;
  const std::int32_t* bandCount = nullptr;
  const std::int32_t* viewType = nullptr;
  const bool* peakSmoothing = nullptr;
  const bool* normalize = nullptr;
  const bool* normalizeAbove0 = nullptr;
  const float* normalizationLevel = nullptr;
  const bool* usePeakMaximum = nullptr;

  double GetSlope() const { return slope != nullptr ? *slope : 0.0; }
  double GetGain() const { return gain != nullptr ? *gain : 0.0; }
  double GetDeharmonize() const { return deharmonize != nullptr ? *deharmonize : 0.0; }
  bool GetNormalize() const { return normalize != nullptr && *normalize; }

  // Tilt, gain, smoothing, then the band view, in place on 1024 points.
  void Apply(float* s) const;
};

// 20 log10 of every value, floored at −200 dB (also for NaN); in place on 1024 points.
void SpectrumToDecibels(float* s);
