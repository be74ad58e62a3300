#pragma once

#include <cstdint>

// A rectangle with both corners inside it: (0, 0, width - 1, height - 1) covers a whole image, and a
// right left of the left or a bottom above the top makes it empty.
struct YRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = -1;
  std::int32_t bottom = -1;

  constexpr bool IsEmpty() const { return right < left || bottom < top; }
  constexpr bool operator==(const YRect&) const = default;
};

// A length at each of the four sides of a rectangle: a margin, an inset or strips along the sides.
struct YEdges {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};
