#pragma once

#include <cstdint>

#include "gui/drawing/images/YBitmap.h"

// A bitmap whose every pixel tells where it came from (and which bitmap, by the tag).
inline void FillWithPositions(YBitmap& bitmap, std::uint32_t tag) {
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      bitmap.SetPixel(x, y, tag << 24 | static_cast<std::uint32_t>(y) << 12 | static_cast<std::uint32_t>(x));
    }
  }
}

inline YBitmap* MakePositionBitmap(std::int32_t width, std::int32_t height, std::uint32_t tag) {
  auto* bitmap = new YBitmap(YSize{width, height});
  FillWithPositions(*bitmap, tag);
  return bitmap;
}

// Counts the textures that images delete; installed for the whole test program.
struct TextureCount {
  static inline int deleted = 0;
  static void Delete(YOpenGLTexture*) { ++deleted; }
  // A texture descriptor that is never dereferenced.
  static YOpenGLTexture* Fake() {
    static char descriptor;
    return reinterpret_cast<YOpenGLTexture*>(&descriptor);
  }
};

inline std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}
