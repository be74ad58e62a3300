#pragma once

#include <cstdint>

// How an axis lays out: the least distance in pixels between two labels, and whether labels are
// measured at all (without measuring every label has size 0).
struct YAxisLayoutOptions {
  std::int32_t gap = 0;
  bool measure = true;
};
