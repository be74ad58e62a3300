#pragma once

#include <cstdint>

// In place: the first n samples stretched (or, for n > 8192, shrunk) linearly over the first 8192
// entries; entry 0 stays and entry 8191 becomes sample n − 1. The buffer holds max(n, 8192)
// floats. n = 0 and n = 8192 change nothing; n = 1 fills every entry with sample 0.
void StretchToTable(float* buffer, std::int32_t n);

// out[i] for i = 0 … 8191: the period of n samples read at i × step by Catmull-Rom interpolation
// between periodic neighbours, in double. n below 1 gives zeros.
void ResamplePeriodCubic(const float* period, std::int32_t n, float* out, double step);
