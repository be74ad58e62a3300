#pragma once

#include <cstdint>

// A unit with an accent (or other mark) and the unit it folds to: the first code point of its
// canonical decomposition. Sorted by unit, so folding is one binary search.
struct AccentTableRow {
  std::uint16_t unit;
  std::uint16_t base;
};

inline constexpr int kAccentTableSize = 988;
extern const AccentTableRow kAccentTable[kAccentTableSize];
