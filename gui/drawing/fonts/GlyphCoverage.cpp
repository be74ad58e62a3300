/*
 * Unpacks a rendered glyph bitmap into tightly packed rows of one byte a pixel, whichever way its
 * rows run in memory.
 */
#include "gui/drawing/fonts/GlyphCoverage.h"

#include <cstddef>
#include <cstring>

void CopyGlyphCoverage(const YGlyphBitmap& bitmap, std::uint8_t* coverage) {
  const std::int32_t pitch = bitmap.pitch;
  // A negative pitch puts the top row last: pitch -4 with 3 rows starts at buffer + 8 and steps
  // back 4 bytes a row.
  const std::uint8_t* top =
      pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<std::ptrdiff_t>(-pitch) * (bitmap.rows - 1);
  const auto width = static_cast<std::size_t>(bitmap.width);
  for (std::int32_t y = 0; y < bitmap.rows; ++y) {
    const std::uint8_t* in = top + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint8_t* out = coverage + static_cast<std::ptrdiff_t>(y) * bitmap.width;
    if (!bitmap.oneBit) {
      std::memcpy(out, in, width);
      continue;
    }
    // Pixel 10 is bit 5 of byte 1.
    for (std::size_t x = 0; x < width; ++x) out[x] = (in[x / 8] >> (7 - x % 8) & 1) != 0 ? 255 : 0;
  }
}
