/*
 * Allocates zeroed pixel blocks for bitmaps and frees only the blocks a surface owns.
 */
#include "gui/drawing/system/YSurface.h"

#include <cstring>
#include <new>

#include "gui/drawing/images/ImageLimits.h"
#include "platform/PlatformMemory.h"

namespace {
constexpr std::align_val_t kRowAlignment{32};
}  // namespace

YSurface* YSurface::Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                           const std::uint32_t* palette) {
  const std::int64_t count = LimitedPixelCount(width, height);
  // A negative count is how the limit check refuses a size.
  if (count < 0 || (bitsPerPixel != 32 && bitsPerPixel != 8)) return nullptr;
  // A 100 x 10 surface takes 4000 bytes at 32 bits and 1000 at 8.
  const std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(bitsPerPixel / 8);
  // The nothrow form lets a failed allocation end in null like a refused size.
  void* bits = ::operator new(bytes, kRowAlignment, std::nothrow);
  if (bits == nullptr) return nullptr;
  platform::PrefaultLargeBlock(bits, bytes);
  std::memset(bits, 0, bytes);
  YSurface* surface = new YSurface(width, height, bitsPerPixel, bits, true);
  if (palette != nullptr) std::memcpy(surface->palette, palette, sizeof surface->palette);
  return surface;
}

YSurface::YSurface(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, void* bits, bool ownsBits)
    : width(width), height(height), bitsPerPixel(bitsPerPixel), bits(bits), ownsBits(ownsBits) {}

YSurface::~YSurface() {
  // Aligned new needs the matching aligned delete.
  if (ownsBits) ::operator delete(bits, kRowAlignment);
}
