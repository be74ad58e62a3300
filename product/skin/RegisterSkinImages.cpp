/*
 * Hands the compiled-in skin table to the global image repository once per process and,
 * separately, lists the pixels of the pictures' first display for reading ahead.
 */
#include "product/skin/RegisterSkinImages.h"

#include <array>
#include <exception>
#include <mutex>

#include "gui/drawing/files/YImageRepository.h"

void RegisterSkinImagesInto(YImageRepository& repository, const SkinImageData* images, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    repository.RegisterData(YString::FromLatin1(images[i].name), images[i].data, images[i].size, images[i].bands,
                            images[i].shown);
  }
}

std::span<const StylePackageReadAhead::ConstantBlock> GetShownSkinPixels() {
  struct Blocks {
    std::array<StylePackageReadAhead::ConstantBlock, kSkinImageCount> blocks{};
    std::size_t count = 0;
    Blocks() {
      for (const SkinImageData& image : kSkinImages) {
        const YIMGPrepared& shown = image.shown;
        // Pictures without prepared pixels are skipped, so the returned span covers only the
        // filled entries.
        if (shown.pixels == nullptr || shown.pixelsSize.width <= 0 || shown.pixelsSize.height <= 0) continue;
        // Four bytes per pixel: 100 by 50 gives 20000. Widening before multiplying keeps large
        // sizes from overflowing 32 bits.
        blocks[count++] = {shown.pixels, std::size_t(shown.pixelsSize.width) * std::size_t(shown.pixelsSize.height) * 4};
      }
    }
  };
  static const Blocks shown;
  return {shown.blocks.data(), shown.count};
}

void RegisterSkinImages() {
  static std::once_flag once;
  std::exception_ptr failure;
  // The failure leaves the once-call normally, so that no later call tries again.
  std::call_once(once, [&failure] {
    try {
      RegisterSkinImagesInto(GetGlobalImageRepository(), kSkinImages, kSkinImageCount);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  // Only the call that ran the registration can hold a failure; others find it empty and return
  // normally.
  if (failure) std::rethrow_exception(failure);
}
