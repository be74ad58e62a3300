#pragma once

#include <cstdint>

// x[i] = e^x[i] for the n values: the exponential in double by the vector kernels, then rounded to
// float, so that it gives what std::exp gives but in rare last-bit ties, at a fraction of its cost.
void ExpInPlace(float* x, std::int32_t n);
