#pragma once

#include <cstdint>

// The colour (0xAARRGGBB) with its alpha replaced by alpha (0 to 255).
inline std::uint32_t ColorWithAlpha(std::uint32_t color, std::uint32_t alpha) { return (color & 0x00FFFFFFu) | alpha << 24; }
