#pragma once

#include <cstdint>

#include "gui/drawing/files/YIMGBands.h"
#include "gui/drawing/files/YIMGPrepared.h"

// One picture of the product's skin as compiled in: a YIMG block under the name the definition's
// controls use (matched without regard to case), with the restart points of a frame strip and
// the picture as the editor shows it at its first size, so that its first open inflates none of
// it and reads what it draws where it lies.
struct SkinImageData {
  const char* name;
  const std::uint8_t* data;
  std::int32_t size;
  YIMGBands bands;
  YIMGPrepared shown;
};

inline constexpr std::int32_t kSkinImageCount = 34;
// Drawn by tools/skin_images at build time, in the order they are registered.
extern const SkinImageData kSkinImages[kSkinImageCount];
