#pragma once

#include <cstdint>

// The note lengths a time can be synchronised to, from "1/128 T" to "32 D": each length as a
// triplet, straight and dotted.
namespace NoteLengths {

constexpr std::int32_t kCount = 39;
// "1/4".
constexpr std::int32_t kQuarter = 16;

extern const char* const kNames[kCount];

// How many of the length fit a whole note (4 beats): a triplet fits half as many again, a dotted
// one two thirds as many.
double PerWholeNote(std::int32_t index);
// The length in milliseconds at the tempo, beats per minute.
double Milliseconds(std::int32_t index, double beatsPerMinute);

}  // namespace NoteLengths
