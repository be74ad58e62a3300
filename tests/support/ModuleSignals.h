#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "plugin/base/YAudioPlugin.h"

// Signals, levels and parameter lists the chain modules' tests share.

inline std::vector<float> Sine(std::size_t n, double frequency, double rate, float amplitude) {
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
  }
  return x;
}

// The mean square of samples [from, to) in dB.
inline double LevelDecibels(const std::vector<float>& x, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return 10.0 * std::log10(sum / static_cast<double>(to - from));
}

// The module's own named parameters in list order, without the built-in bypass and oversampling ones.
inline std::vector<YParameter*> OwnParameters(YAudioPlugin& plugin) {
  std::vector<YParameter*> own;
  for (YParameterBase* p : plugin.GetParameterList()) {
    auto* named = dynamic_cast<YParameter*>(p);
    if (named == nullptr || named->Name.GetLength() == 0) continue;
    if (named == &plugin.GetBypass() || named == &plugin.GetHqOversampling() || named == &plugin.GetOversamplingNormal() ||
        named == &plugin.GetOversamplingOffline()) {
      continue;
    }
    own.push_back(named);
  }
  return own;
}
