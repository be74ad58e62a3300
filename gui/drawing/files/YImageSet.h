#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/graphics/YSize.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/files/YImageRepository.h"

// One picture in several resolutions: repository images, each addition going to the front.
// GetForSize expects them from small to large front to back and takes the first that is large
// enough. Used from the GUI thread only.
class YImageSet {
 public:
  using Image = YImageRepository::Image;

  YImageSet() = default;
  YImageSet(const YImageSet&) = delete;
  YImageSet& operator=(const YImageSet&) = delete;
  ~YImageSet() { Clear(); }

  // Finds the image in the style's repository, then the process-wide one, else prepares it from
  // the folder into the style's repository; an active adjustment adds (or reuses) the copy
  // "name#key". False when no image was found or made.
  bool AddImage(const YString& name, YImageRepository* styleImages, const YImageAdjustment& adjustment,
                const YString& folder);
  // The image, then name2, name3 and so on up to 63 (or the name's own number plus one), until one is missing.
  void AddNumberedImages(const YString& name, YImageRepository* styleImages, const YImageAdjustment& adjustment,
                         const YString& folder);
  void InsertImage(std::int32_t index, Image* image, bool owned);
  // The bitmap that suits the size, the front entry's half (kept with that image) when allowed; null for an
  // empty set. Entries no wider than kNarrowest are chosen only when nothing else is left. A call
  // gives what every later call for the same size gives.
  YBitmap* GetForSize(std::int32_t size, bool allowHalving);
  // The image whose bitmap GetForSize gives, halves made as it makes them, nothing decoded: for a
  // painter that needs only some of its rows (Image::GetRows).
  Image* ChooseForSize(std::int32_t size, bool allowHalving);
  // The bitmap GetForSize gives for the width, stretched to the size as a stretched blit draws it,
  // so that painting it, or any rectangle of it, is a copy. The last size asked for is kept (a new
  // zoom makes it again); null for an empty set.
  const YBitmap* GetScaled(YSize size, bool allowHalving);
  // Forgets the entries and deletes the images inserted as owned.
  void Clear();

  std::int32_t GetCount() const { return entries.GetCount(); }
  Image* GetEntry(std::int32_t index) const { return entries[index]; }

 private:
  static constexpr std::int32_t kNarrowest = 7;

  YArray<Image*, 4> entries;
  YArray<Image*, 4> owned;
  YBitmap scaled;
  const YBitmap* scaledFrom = nullptr;
};
