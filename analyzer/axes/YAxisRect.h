#pragma once

#include <cstdint>

// A rectangle of window pixels with inclusive edges; right < left is empty.
struct YAxisRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = -1;
  std::int32_t bottom = -1;
};
