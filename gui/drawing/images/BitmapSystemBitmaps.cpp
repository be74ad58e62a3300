// The system bitmap forms of YBitmap: pixels or indexes in a surface that contexts copy from.
#include <cstring>
#include <memory>

#include "foundation/system/YException.h"
#include "gui/drawing/images/PaletteBlocks.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/system/YGDIObject.h"
#include "gui/drawing/system/YSurface.h"

namespace {

[[noreturn]] void ThrowNoDirectAccess() {
  throw YException(YString("Could not create system bitmap with direct access."));
}

}  // namespace

// A true-colour bitmap that already has this size returns at once, its pixels left where they lie.
// An empty size leaves the bitmap cleared, with no surface made.
void YBitmap::SetSizeWithSystemBitmap(YSize size) {
  if (size.width == width && size.height == height && !paletted) return;
  Clear();
  if (size.width <= 0 || size.height <= 0) return;
  YSurface* surface = YSurface::Create(size.width, size.height, 32);
  if (surface == nullptr) ThrowNoDirectAccess();
  systemBitmap = std::make_unique<YGDIObject>(surface);
  // The pointer leads into the surface that systemBitmap holds, so it is valid only as long as
  // that object is kept.
  pixels = static_cast<std::uint32_t*>(surface->GetBits());
  SetGeometry(size.width, size.height);
}

// On a paletted bitmap of the same size the palette argument is not read: the present palette and
// indexes stay.
void YBitmap::SetSizePalettedWithSystemBitmap(YSize size, const std::uint32_t* palette) {
  if (size.width == width && size.height == height && paletted) {
    SetChanged();
    return;
  }
  Clear();
  if (size.width <= 0 || size.height <= 0) return;
  // The indexes will lie in the surface, so the block's index pointer is set only once that
  // exists.
  paletteBlock = AllocatePaletteBlock(0);
  paletted = true;
  // Each entry starts as 0xFFFFFFFF, opaque white, and stays so when palette is null.
  std::memset(paletteBlock->palette, 0xFF, sizeof paletteBlock->palette);
  YSurface* surface = YSurface::Create(size.width, size.height, 8, palette);
  if (surface == nullptr) {
    Clear();
    ThrowNoDirectAccess();
  }
  systemBitmap = std::make_unique<YGDIObject>(surface);
  paletteBlock->indexes = static_cast<std::uint8_t*>(surface->GetBits());
  if (palette != nullptr) std::memcpy(paletteBlock->palette, palette, sizeof paletteBlock->palette);
  SetGeometry(size.width, size.height);
  SetChanged();
}

void YBitmap::CreateSystemBitmap() {
  // Found before anything is replaced, as it decides whether the pixel pointer must follow the
  // copy into the new surface.
  const bool direct = PixelsInSystemBitmap();
  YSurface* surface =
      paletted ? YSurface::Create(width, height, 8, paletteBlock->palette) : YSurface::Create(width, height, 32);
  // Without a new one the old system bitmap must keep the pixels that lie in it.
  if (surface == nullptr && direct) return;
  if (surface != nullptr) {
    std::memcpy(surface->GetBits(), paletted ? static_cast<void*>(paletteBlock->indexes) : pixels,
                static_cast<std::size_t>(GetPixelCount() * (paletted ? 1 : 4)));
    // Pixels that lay in the old system bitmap move into the new one instead of going with it.
    if (direct) {
      if (paletted) {
        paletteBlock->indexes = static_cast<std::uint8_t*>(surface->GetBits());
      } else {
        pixels = static_cast<std::uint32_t*>(surface->GetBits());
      }
    }
  }
  // Replaced only after the copy, because the old object takes its pixels with it.
  systemBitmap = std::make_unique<YGDIObject>(surface);
}

void YBitmap::CreatePremultipliedSystemBitmap() {
  // The old form goes first, so a failed creation leaves none instead of an outdated one.
  premultipliedSystemBitmap.reset();
  YSurface* surface = YSurface::Create(width, height, 32);
  if (surface == nullptr) throw YException(YString("Could not create system bitmap with alpha."));
  std::uint32_t* out = static_cast<std::uint32_t*>(surface->GetBits());
  const std::int64_t count = GetPixelCount();
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = paletted ? paletteBlock->palette[paletteBlock->indexes[i]] : pixels[i];
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t result = pixel & 0xFF000000;
    // Each colour byte is multiplied by alpha and divided by 256, rounding down: 200 at alpha 128
    // gives 25600 >> 8 = 100, and 255 at alpha 255 gives 254.
    for (int shift = 0; shift < 24; shift += 8) result |= ((((pixel >> shift) & 0xFF) * alpha) >> 8) << shift;
    out[i] = result;
  }
  premultipliedSystemBitmap = std::make_unique<YGDIObject>(surface);
}

void YBitmap::ReleasePremultipliedSystemBitmap() { premultipliedSystemBitmap.reset(); }
