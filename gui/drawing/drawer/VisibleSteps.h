#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

// The first step at or after `from` that lies in one of the closed ranges {first, last}: the
// loops over frame rows and arc steps jump straight to what the clip rectangle can show. The
// int64 maximum when none is left.
template <std::size_t N>
std::int64_t NextVisibleStep(const std::int64_t (&ranges)[N][2], std::int64_t from) {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const auto& range : ranges) {
    if (range[1] >= from) next = std::min(next, std::max(range[0], from));
  }
  return next;
}
