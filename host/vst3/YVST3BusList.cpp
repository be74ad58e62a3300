/*
 * Counts channels by population count: a mask of 0b1011 gives 3, zero gives 0.
 */
#include "host/vst3/YVST3BusList.h"

#include <bit>

std::int32_t CountChannels(vst3::SpeakerArrangement arrangement) { return std::popcount(arrangement); }
