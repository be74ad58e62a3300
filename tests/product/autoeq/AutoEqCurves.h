#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/filters/BandWidth.h"
#include "product/pellary/FilterKind.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/YFilterCascade.h"

// The fitter's grid, computed here on its own: 1024 points from 20 Hz to 20 kHz.
inline double AutoEqGridFrequency(int i) {
  return std::pow(10.0, std::log10(20.0) + i * (std::log10(20000.0) - std::log10(20.0)) / 1023.0);
}

// The response in dB of one of our band filters on the grid, through the cascade's own
// magnitude: an independent look at what the fitter should find.
inline std::vector<float> BandCurve(int type, double gain, double frequency, double q, double rate) {
  YFilterCascade cascade;
  cascade.Design(KindOfBandType(type), gain, frequency, rate, q, BandQToWidth(q), 1.0);
  std::vector<float> curve(1024);
  for (int i = 0; i < 1024; ++i) curve[i] = static_cast<float>(cascade.MagnitudeDbAt(AutoEqGridFrequency(i), rate));
  return curve;
}

inline void AddCurve(std::vector<float>& to, const std::vector<float>& from) {
  for (std::size_t i = 0; i < to.size(); ++i) to[i] += from[i];
}

inline double Energy(const std::vector<float>& curve) {
  double e = 0.0;
  for (float v : curve) e += static_cast<double>(v) * v;
  return e;
}

// The grid index nearest to a frequency.
inline int NearestGridIndex(double frequency) {
  return static_cast<int>(std::lround((std::log10(frequency) - std::log10(20.0)) * 1023.0 / 3.0));
}
