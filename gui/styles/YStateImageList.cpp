/*
 * Holds each image in its own allocation, so a reference from Append stays valid when later
 * additions move the vector's storage.
 */
#include "gui/styles/YStateImageList.h"

#include <bit>

void YStateImageList::Clear(bool freeStorage) {
  images.clear();
  if (freeStorage) images.shrink_to_fit();
}

YStateImageList& YStateImageList::operator=(const YStateImageList& source) {
  // Without this test, self-assignment would clear the images before copying them.
  if (this == &source) return *this;
  Clear(false);
  std::size_t capacity = source.images.size();
  if (capacity > 2) capacity = std::bit_ceil(capacity);
  images.reserve(capacity);
  for (const std::unique_ptr<YSlicedImage>& image : source.images) Append().CopyFrom(*image);
  return *this;
}

YSlicedImage& YStateImageList::Append() {
  images.push_back(std::make_unique<YSlicedImage>());
  return *images.back();
}
