#pragma once

#include <cstdint>

#include "gui/drawing/images/YBitmap.h"

// A palette block with room for count index bytes right behind it, its index pointer aimed there
// (count 0: no inline plane). Palette and indexes are not initialised.
YPaletteBlock* AllocatePaletteBlock(std::int64_t count);
void FreePaletteBlock(YPaletteBlock* block);
