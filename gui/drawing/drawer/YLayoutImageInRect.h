#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

class YAlphaMask;
class YDrawer;

// Puts an icon mask into a rectangle, draws it there in the colour and returns where it went.
// Unlike the drawer, this placement works with rectangles whose right and bottom lie just outside
// (a 10 x 10 icon at (0, 0) is (0, 0, 10, 10)): target, source and result. size, when its width
// is not negative, gives the image as (width + 1, height + 1); else the source's size counts. A
// too-large image is shrunk at its aspect; flags are YFitFlags. Unscaled it is drawn with the
// drawer's AlphaMaskByValue, else the mask's coloured bitmap is stretched over the result at full
// opacity. Returns (0, 0, -1, -1) and draws nothing for an empty image or target.
YRect YLayoutImageInRect(YDrawer& drawer, const YRect& target, YAlphaMask& image, const YRect& source,
                         std::int32_t flags, std::uint32_t color, std::int32_t mode, YSize size);
