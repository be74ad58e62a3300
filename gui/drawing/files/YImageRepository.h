#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/YHashTable.h"
#include "foundation/text/YString.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/YImageAdjustment.h"

// Named skin images, decoded only when first drawn: images in the library's constant data, images
// in a skin's folder, and adjusted copies of either under "name#key". Names are compared without
// regard to case. Used from the GUI thread only.
class YImageRepository {
 public:
  class Image {
   public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Non-YIMG files load at once; a YIMG file (".yimg" added to a name without extension) gives
    // only its size now, and a missing one is replaced by the ".png" of the same name.
    void LoadFromFile(const YString& fileName, const YImageAdjustment& newAdjustment, bool newBleed);
    // The pixels, decoded on the first call; a failure is not tried again.
    YBitmap& GetBitmap();
    // The bitmap for its size only: it may have no pixels yet.
    const YBitmap& PeekBitmap() const { return bitmap; }
    bool IsLoaded() const { return loaded; }
    // The picture halved (YBitmap::Halve), made on the first call and kept with the image for
    // every set that halves it. Compiled-in data not decoded yet is halved while it is inflated
    // and stays undecoded itself.
    Image* GetHalf();

   private:
    friend class YImageRepository;
    friend class YImageSet;
    void Decode();

    bool loaded = false;
    Image* source = nullptr;
    YString fileName;
    const std::uint8_t* data = nullptr;
    std::int32_t dataSize = 0;
    YImageAdjustment adjustment;
    bool bleed = false;
    YBitmap bitmap;
    std::unique_ptr<Image> half;
  };

  YImageRepository() = default;
  YImageRepository(const YImageRepository&) = delete;
  YImageRepository& operator=(const YImageRepository&) = delete;

  // An image over YIMG data that must outlive the repository; only its header is read now.
  void RegisterData(const YString& name, const std::uint8_t* data, std::int32_t size);
  // The repository owns the image; a name added twice keeps both.
  void Add(const YString& name, Image* image);
  Image* Find(const YString& name) const { return images.Find(name); }
  std::int32_t GetCount() const { return images.GetCount(); }
  // Counts the decodes of every repository, for tests of decode-once.
  static std::int64_t GetDecodeCount();

 private:
  YHashTable<YString, Image*> images;
};

// The process-wide repository of the framework state: the product's built-in images.
YImageRepository& GetGlobalImageRepository();
