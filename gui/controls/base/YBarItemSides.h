#pragma once

#include <cstdint>

// What a bar of items (a menu bar, a tab set) adds around each item's caption: the room at its
// left and right, and how far neighbouring items overlap.
struct YBarItemSides {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t overlap = 0;
};
