#pragma once

#include <cstdint>

// The local maxima of a magnitude spectrum and the valleys between them, for the polyphonic
// tuner's note candidates. A peak is a bin strictly above its two neighbours on either side;
// peaks (ascending, at most maxPeaks) get room for that many indices. bounds, when given, gets
// n + 1 indices: 1, then the first lowest bin between each two neighbouring peaks (the later peak
// when they touch), then count. Fewer than 5 bins have no peaks. Returns the number of peaks n.
std::int32_t FindSpectralPeaks(const float* values, std::int32_t count, std::int32_t* peaks, std::int32_t* bounds,
                               std::int32_t maxPeaks);

// destination = source smoothed over a fixed width in hertz (for count = half the window length):
// three backward and forward one-pole passes with coefficients 0.7^c, 0.5^c and 0.3^c,
// c = sampleRate / 48000 × 1024 / count. Single precision; source stays as it is.
void SmoothSpectrum(const float* source, float* destination, std::int32_t count, double sampleRate);
