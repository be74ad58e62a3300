#include "product/skin/RegisterSkinImages.h"

#include <exception>
#include <mutex>

#include "gui/drawing/files/YImageRepository.h"

void RegisterSkinImagesInto(YImageRepository& repository, const SkinImageData* images, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    repository.RegisterData(YString::FromLatin1(images[i].name), images[i].data, images[i].size, images[i].bands,
                            images[i].shown);
  }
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
  if (failure) std::rethrow_exception(failure);
}
