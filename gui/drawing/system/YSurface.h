#pragma once

#include <cstdint>

struct YSurfaceContext;

// A system bitmap as the desktop's drawing calls see it: a block of top-down rows with a stride of
// exactly width x 4 bytes (32 bits per pixel) or width bytes (8 bits, with a 256-colour table).
// The block is 32-byte aligned for the row copies. Window surfaces derive from it.
class YSurface {
 public:
  // Null when the size is not positive, beyond the pixel limit, or the bit depth is neither 32
  // nor 8. The pixels are zero; an 8-bit surface copies the palette (256 colours) when given one.
  static YSurface* Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                          const std::uint32_t* palette = nullptr);
  YSurface(const YSurface&) = delete;
  YSurface& operator=(const YSurface&) = delete;
  virtual ~YSurface();

  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }
  std::int32_t GetBitsPerPixel() const { return bitsPerPixel; }
  std::int64_t GetStride() const { return std::int64_t{width} * (bitsPerPixel / 8); }
  void* GetBits() const { return bits; }
  const std::uint32_t* GetPalette() const { return palette; }
  std::uint32_t* GetRow32(std::int32_t y) const { return static_cast<std::uint32_t*>(bits) + std::int64_t{y} * width; }
  std::uint8_t* GetRow8(std::int32_t y) const { return static_cast<std::uint8_t*>(bits) + std::int64_t{y} * width; }

  // The context this surface is selected into; a surface is selected into one at a time.
  YSurfaceContext* GetSelection() const { return selection; }
  void SetSelection(YSurfaceContext* context) { selection = context; }

 protected:
  // For surfaces whose rows lie elsewhere (a window's): the bits are not freed.
  YSurface(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, void* bits, bool ownsBits);

 private:
  std::int32_t width;
  std::int32_t height;
  std::int32_t bitsPerPixel;
  void* bits;
  bool ownsBits;
  std::uint32_t palette[256] = {};
  YSurfaceContext* selection = nullptr;
};
