#pragma once

#include <cstdint>

// out[i] for i = 0 … 8191: the period of n samples read at i × step by Catmull-Rom interpolation
// between periodic neighbours, in double. n below 1 gives zeros.
void ResamplePeriodCubic(const float* period, std::int32_t n, float* out, double step);
