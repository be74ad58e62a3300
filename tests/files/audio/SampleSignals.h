#pragma once

#include <cmath>

#include "dsp/samples/YSampleBuffer.h"

// Signals the sample painters' tests draw.

// One channel of a logarithmic sweep from 30 Hz to 18 kHz at 0.7.
inline void FillSweep(YSampleBuffer& buffer, int frames, double rate) {
  buffer.SetSampleRate(rate);
  buffer.Allocate(1, frames);
  const double k = std::log(18000.0 / 30.0) / frames;
  for (int i = 0; i < frames; ++i) {
    const double phase = 2 * M_PI * 30.0 * (std::exp(k * i) - 1.0) / (k * rate);
    buffer.GetChannel(0)[i] = static_cast<float>(0.7 * std::sin(phase));
  }
}
