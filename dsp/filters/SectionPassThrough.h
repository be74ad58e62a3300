#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"

// Whether the section's response is exactly 1: b0 = 1 and a numerator equal to the denominator
// (b1 = −c1, b2 = −c2), as a peak or a shelf designed at 0 dB is. Inline: band sets ask it of every
// band on every block.
inline bool IsIdentitySection(const YFilterSectionDesign& section) {
  return section.b0 == 1.0 && section.b1 == -section.c1 && section.b2 == -section.c2;
}

// A section whose response is exactly 1 and whose memory holds nothing of an earlier design (its
// outputs follow its inputs to within 1e-10 of their level) passes the block through: the memory
// becomes what the section would hold after these samples, and true is returned; the caller then
// leaves the samples as they are (or copies them). Otherwise nothing changes and false is
// returned. The section's arithmetic would give the same samples to within its rounding, and
// continues without a step once its design moves away from 0 dB.
bool PassSectionThrough(const YFilterSectionDesign& section, YFilterSectionState& state, const float* input,
                        std::int32_t count);
