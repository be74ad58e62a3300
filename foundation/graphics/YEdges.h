#pragma once

#include <cstdint>

// A length at each of the four sides of a rectangle.
struct YEdges {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};
