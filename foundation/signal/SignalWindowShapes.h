#pragma once

#include <cstdint>

// The number of window shapes: rectangular, Hamming, optimal Blackman, Blackman, sine, sinc,
// Bartlett, Gaussian and Kaiser (types 0 to 8).
inline constexpr std::int32_t kSignalWindowTypeCount = 9;

// Writes `length` (at least 1) values of window type 0 to 8; kaiserAttenuation (dB) shapes type 8.
void FillSignalWindow(float* values, std::int32_t length, std::int32_t type, double kaiserAttenuation);
