#pragma once

#include <cstdint>

struct YSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  constexpr bool operator==(const YSize&) const = default;
};
