#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/styles/YSlicedImage.h"

// The owned images of one state, in the order of the "image" children. A copy is deep, so the
// states and sets that hold a list copy as plain records.
class YStateImageList {
 public:
  YStateImageList() = default;
  YStateImageList(const YStateImageList& source) { *this = source; }
  YStateImageList(YStateImageList&&) noexcept = default;
  // Empties the list (keeping its storage), then deep-copies every image of the source, with a
  // capacity of the source's count (the next power of two above 2).
  YStateImageList& operator=(const YStateImageList& source);
  YStateImageList& operator=(YStateImageList&&) noexcept = default;

  // Destroys every image with its bitmap and copies; freeStorage also releases the list's storage.
  void Clear(bool freeStorage);
  YSlicedImage& Append();

  std::int32_t GetCount() const { return static_cast<std::int32_t>(images.size()); }
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(images.capacity()); }
  bool IsEmpty() const { return images.empty(); }
  YSlicedImage& operator[](std::int32_t index) const { return *images[static_cast<std::size_t>(index)]; }
  YSlicedImage& First() const { return *images.front(); }
  YSlicedImage& Last() const { return *images.back(); }

 private:
  std::vector<std::unique_ptr<YSlicedImage>> images;
};
