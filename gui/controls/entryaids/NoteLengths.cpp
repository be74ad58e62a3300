/*
 * Maps an index into the name table to how many such notes fill a whole note, and from there to
 * milliseconds.
 */
#include "gui/controls/entryaids/NoteLengths.h"

namespace NoteLengths {

// The order carries meaning: index / 3 picks the length and index % 3 triplet, straight or dotted,
// so a reordered table breaks PerWholeNote.
const char* const kNames[kCount] = {
    "1/128 T", "1/128", "1/128 D", "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D", "1/16 T",
    "1/16",    "1/16 D", "1/8 T",  "1/8",   "1/8 D", "1/4 T", "1/4",    "1/4 D", "1/2 T", "1/2",
    "1/2 D",   "1 T",   "1",      "1 D",   "2 T",   "2",     "2 D",    "4 T",   "4",     "4 D",
    "8 T",     "8",     "8 D",    "16 T",  "16",    "16 D",  "32 T",   "32",    "32 D"};

double PerWholeNote(std::int32_t index) {
  double perWhole = 128.0;
  for (std::int32_t i = 0; i < index / 3; ++i) perWhole *= 0.5;
  if (index % 3 == 0) return perWhole * 1.5;
  if (index % 3 == 2) return perWhole * 2.0 / 3.0;
  return perWhole;
}

double Milliseconds(std::int32_t index, double beatsPerMinute) {
  // A whole note lasts four beats of 60000 ms over the tempo: index 16 at 120 gives 240000 / (4 *
  // 120) = 500.
  return 240000.0 / (PerWholeNote(index) * beatsPerMinute);
}

}  // namespace NoteLengths
