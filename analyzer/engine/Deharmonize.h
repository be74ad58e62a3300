#pragma once

#include <cstdint>

// Emphasises fundamentals over their harmonics in n magnitudes, in place: each bin j is weighted by
// the bins around 2j and around 3j, by the amount 0 … 1, and the spectrum keeps its maximum.
// scratch holds n floats. Bins past the end count as 0.
void Deharmonize(float* x, std::int32_t n, double amount, float* scratch);
