#pragma once

#include <cstdint>

// The largest oversampling exponent a definition's "maxoversampling" allows (the factor is 2 to
// the exponent): 0 below 2, else one more than the halvings that keep the value above 3, so 2 and
// 3 give 1, 4 gives 2, 8 gives 3. Capped at the largest factor the framework offers, 1024.
std::int32_t OversamplingExponentLimit(std::int32_t maxOversampling);
