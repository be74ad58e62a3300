#pragma once

#include <cstdint>

// A colour that stands out on the given one (0xAARRGGBB): white on dark, black on light, in its
// hue, each channel scaled by its share of the brightest one; alpha kept.
std::uint32_t ContrastingColor(std::uint32_t color);
