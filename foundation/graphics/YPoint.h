#pragma once

#include <cstdint>

struct YPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr bool operator==(const YPoint&) const = default;
};

// The anti-aliased lines' positions.
struct YPointF {
  double x = 0;
  double y = 0;

  constexpr bool operator==(const YPointF&) const = default;
};
