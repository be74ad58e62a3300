#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"

inline constexpr std::int32_t kBandColorCount = 10;

// The colours of equalizer bands 0 to 9 in the graph editors, opaque: hues falling by 32 from 192,
// then 255, 224, 192, 160, at full saturation and value 120 for even bands, 60 for odd ones, through
// HSVToRGB. Built once; band 6 is (120, 0, 2), and bands 8 and 9 repeat 0 and 1.
const YColor (&BandColors())[kBandColorCount];
