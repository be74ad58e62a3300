#pragma once

#include <cstdint>
#include <span>

#include "gui/styles/StylePackageReadAhead.h"
#include "product/skin/SkinImages.h"

class YImageRepository;

// Registers the skin's pictures in the process-wide image repository the first time it runs and
// does nothing afterwards, also after a damaged picture failed the first call: the pictures before
// it stay registered and none is registered twice. GUI thread.
void RegisterSkinImages();
// Registers the given pictures in order; a damaged header raises the YIMG reader's exception.
void RegisterSkinImagesInto(YImageRepository& repository, const SkinImageData* images, std::int32_t count);
// The compiled-in pixels of the pictures as the editor first shows them, which its first paint
// reads: made once, they live as long as the program.
std::span<const StylePackageReadAhead::ConstantBlock> GetShownSkinPixels();
