#pragma once

#include <cstdint>

struct YStoreContext;

// The points of a display spectrum: the analyzer's log grid from 20 Hz to 20 kHz.
inline constexpr std::int32_t kDisplaySpectrumPoints = 1024;

// Saves or loads a display spectrum as the value of the context's item: 4096 bytes of
// little-endian floats, 20 Hz first, not compressed. Loading takes any value of at least 4 bytes
// as its whole floats and resamples them to 1024 points; a shorter or missing value keeps the
// spectrum, and a value that is not finite loads as 0.
void StoreComparisonSpectrum(float* spectrum, YStoreContext& context);

// target = the n points of source stretched or shrunk linearly to 1024; source and target may be
// the same array, which then holds the larger of n and 1024 values. A source longer than 1024
// points is resampled in place.
void ResampleSpectrumTo1024(float* source, std::int32_t n, float* target);
