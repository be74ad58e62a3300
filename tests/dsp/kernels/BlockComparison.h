#pragma once

// How the kernel tests lay out the blocks they compare, whichever build they check: the counts
// that reach every group and tail, and the canaries around the blocks.

#include <vector>

inline constexpr float Canary = 12345.0f;
inline constexpr int Guard = 8;

// Counts that reach every group and tail of the steps of 4 to 32 lanes, the wave readers' group
// of four, and the chunk edges.
inline std::vector<int> Counts() {
  std::vector<int> counts;
  for (int n = 0; n <= 67; ++n) counts.push_back(n);
  for (int n : {255, 256, 257, 300, 512, 513}) counts.push_back(n);
  for (int n = 1000; n <= 1025; ++n) counts.push_back(n);
  return counts;
}
