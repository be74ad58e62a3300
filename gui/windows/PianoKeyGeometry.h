#pragma once

#include <cstdint>

// The shapes of one octave of piano keys, C to B, in units from the octave's left end (an octave
// is 112 units; the last two belong to no key). upperEdge ends the key's column in the upper zone,
// where every key has one; lowerEdge ends it in the lower zone, where only white keys do (a black
// key repeats the white key before it). black is 1 for a black key. Read-only.
struct YPianoKeyShape {
  std::int32_t upperEdge;
  std::int32_t lowerEdge;
  std::int32_t black;
};

inline constexpr YPianoKeyShape PianoKeyGeometry[12] = {
    {9, 15, 0},  {19, 15, 1}, {27, 31, 0},  {37, 31, 1},  {46, 46, 0},  {55, 62, 0},
    {65, 62, 1}, {73, 78, 0}, {83, 78, 1},  {91, 94, 0},  {101, 94, 1}, {110, 110, 0}};
