#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/YHashTable.h"
#include "foundation/text/YString.h"
#include "gui/drawing/files/YIMGBands.h"
#include "gui/drawing/files/YIMGPrepared.h"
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
    // The picture halved (YBitmap::Halve) as an image of its own, made on the first call and kept
    // with the image for every set that halves it; its pixels are decoded as any image's are.
    // Compiled-in data not decoded yet is halved while it is inflated and stays undecoded itself;
    // a half prepared with the data is that data's own image.
    Image* GetHalf();
    // Rows top to bottom of the picture, decoded at first need and kept: the whole bitmap once it
    // is decoded, else, for compiled-in data with restart points (and its half), the band of rows
    // that holds them, decoded alone. firstRow gets the picture's row that the bitmap's row 0 is.
    // Rows that cross bands get the whole bitmap.
    const YBitmap& GetRows(std::int32_t top, std::int32_t bottom, std::int32_t& firstRow);
    // The picture stretched to the size (YBitmap::LoadYIMGStretchedFromMemory), made from compiled-in
    // data not decoded yet (or its half) as it is inflated and kept with the image for that size
    // alone, or decoded from a stretch prepared with the data at that size (read in place when
    // prepared as pixels); null for any other image or size, to be stretched from the bitmap.
    const YBitmap* GetStretched(YSize size);

   private:
    friend class YImageRepository;
    friend class YImageSet;
    void Decode();
    // Whether the pixels come from `data` as they are (no copy, bleeding or adjustment).
    bool IsPlainData() const;
    // The rows of the bands GetRows decodes alone; 0 when it decodes none.
    std::int32_t GetBandRows() const;

    bool loaded = false;
    Image* source = nullptr;
    YString fileName;
    const std::uint8_t* data = nullptr;
    std::int32_t dataSize = 0;
    // Pixels copied as they are (YIMGPrepared::pixels) in place of YIMG data.
    const std::uint8_t* pixels = nullptr;
    YSize pixelsSize;
    YImageAdjustment adjustment;
    bool bleed = false;
    YBitmap bitmap;
    std::unique_ptr<Image> half;
    // The image this one is the half of.
    Image* halfOf = nullptr;
    YIMGBands bands;
    std::vector<std::unique_ptr<YBitmap>> bandBitmaps;
    std::unique_ptr<YBitmap> stretched;
    YIMGPrepared prepared;
    YSize preparedSize;
  };

  YImageRepository() = default;
  YImageRepository(const YImageRepository&) = delete;
  YImageRepository& operator=(const YImageRepository&) = delete;

  // An image over YIMG data that must outlive the repository, as must the restart points given
  // with it (ignored unless they fit the picture), and its prepared form (ignored unless its header
  // gives half the picture's even sides, or any size when stretched); only headers are read now.
  // Prepared pixels stand for a block of their size; pixels of the picture's own size (not
  // stretched) are the picture itself, and its block is then never read past its header.
  void RegisterData(const YString& name, const std::uint8_t* data, std::int32_t size, const YIMGBands& bands = {},
                    const YIMGPrepared& prepared = {});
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
