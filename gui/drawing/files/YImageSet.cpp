/*
 * Chooses among several resolutions of one picture and delivers the bitmap or a stretch of it.
 * Images are found or created through the repositories, which keep them, while the set holds
 * pointers and deletes just those inserted as owned. ChooseForSize decides from sizes alone,
 * without decoding, and GetForSize and GetScaled build on its choice. It may add halves at the
 * front, so asking for a size can change the entries.
 */
#include "gui/drawing/files/YImageSet.h"

#include <algorithm>
#include <string>

#include "foundation/system/YException.h"
#include "storage/files/YFile.h"

namespace {

YImageRepository::Image* FindInRepositories(const YString& name, YImageRepository* styleImages) {
  // A style's image hides the process-wide one of the same name.
  YImageRepository::Image* image = styleImages != nullptr ? styleImages->Find(name) : nullptr;
  return image != nullptr ? image : GetGlobalImageRepository().Find(name);
}

}  // namespace

void YImageSet::Clear() {
  for (Image* image : owned) delete image;
  owned.Clear(true);
  entries.Clear(true);
  scaled.SetSize(YSize{0, 0});
  // Reset with the entries: a later bitmap could lie at the old address and pass for the source of
  // the kept stretch.
  scaledFrom = nullptr;
}

const YBitmap* YImageSet::GetScaled(YSize size, bool allowHalving) {
  Image* image = ChooseForSize(size.width, allowHalving);
  if (image == nullptr) return nullptr;
  const YBitmap& sized = image->PeekBitmap();
  if (size.width > 0 && size.height > 0 && (sized.GetWidth() != size.width || sized.GetHeight() != size.height)) {
    // Tried before GetBitmap, because a stretch made straight from the data spares decoding the
    // whole picture.
    if (const YBitmap* kept = image->GetStretched(size)) return kept;
  }
  YBitmap* source = &image->GetBitmap();
  if (size.width <= 0 || size.height <= 0) return source;
  if (source->GetWidth() == size.width && source->GetHeight() == size.height) return source;
  if (scaledFrom != source || scaled.GetWidth() != size.width || scaled.GetHeight() != size.height) {
    // Cleared until the stretch is finished, so that an exception on the way cannot leave a
    // half-made bitmap that the next call would take as valid.
    scaledFrom = nullptr;
    // The stretch below draws every pixel of a source with any.
    if (source->IsEmpty()) {
      scaled.SetSize(size);
    } else {
      scaled.SetSizeToOverwrite(size);
    }
    // Right and bottom are inclusive: a size of 100x40 gives the rectangle 0, 0, 99, 39.
    YRect whole{0, 0, size.width - 1, size.height - 1};
    scaled.SetClipRect(whole);
    scaled.StretchCopy(whole, *source, 0.0f, 0.0f, static_cast<float>(source->GetWidth() - 1),
                       static_cast<float>(source->GetHeight() - 1), 0xFF000000u, 1);
    scaledFrom = source;
  }
  return &scaled;
}

bool YImageSet::AddImage(const YString& name, YImageRepository* styleImages, const YImageAdjustment& adjustment,
                         const YString& folder) {
  Image* image = FindInRepositories(name, styleImages);
  if (image == nullptr) {
    if (styleImages == nullptr || folder.IsEmpty()) return false;
    image = new Image;
    try {
      // Loaded without the adjustment, so that the image stored under the plain name can serve
      // copies with different adjustments.
      image->LoadFromFile(YFile::CombinePath(folder, name), YImageAdjustment(), false);
    } catch (const YException&) {
      delete image;
      return false;
    }
    styleImages->Add(name, image);
  }
  if (adjustment.IsActive() && styleImages != nullptr) {
    YString key;
    adjustment.GetKey(key);
    YString derived = name;
    derived.Append(u'#');
    derived.Append(key);
    Image* adjusted = FindInRepositories(derived, styleImages);
    if (adjusted == nullptr) {
      adjusted = new Image;
      // The copy reads this image's pixels when it is first decoded, so the image must still exist
      // then, whichever repository holds it.
      adjusted->source = image;
      adjusted->adjustment = adjustment;
      // The copy's size is known before its pixels are.
      adjusted->bitmap.SetSizeWithoutPixels(YSize{image->bitmap.GetWidth(), image->bitmap.GetHeight()});
      styleImages->Add(derived, adjusted);
    }
    image = adjusted;
  }
  // Not owned by the set, since a repository keeps the image and other sets may share it.
  InsertImage(0, image, false);
  return true;
}

void YImageSet::AddNumberedImages(const YString& name, YImageRepository* styleImages,
                                  const YImageAdjustment& adjustment, const YString& folder) {
  if (name.IsEmpty() || !AddImage(name, styleImages, adjustment, folder)) return;
  std::int32_t digits = name.GetLength();
  while (digits > 1 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9') --digits;
  const YString base = name.Mid(0, digits);
  const std::int32_t runLength = name.GetLength() - digits;
  // A name with its own number of two or more digits goes on from the next number.
  std::int32_t start = 2;
  if (runLength > 1) {
    start = 0;
    // For "icon16" this gives 16, and the names go on from "icon17". The bound of 64 stops long
    // digit runs before they overflow: "icon1000" stops at 100, past the last number tried.
    for (std::int32_t i = digits; i < name.GetLength() && start <= 64; ++i) start = start * 10 + (name[i] - u'0');
    ++start;
  }
  // Each image found goes to the front, so the highest number ends up as entry 0 and the plain
  // name behind them all.
  for (std::int32_t number = start; number <= 63; ++number) {
    YString numbered = base;
    numbered.Append(YString::FromLatin1(std::to_string(number).c_str()));
    if (!AddImage(numbered, styleImages, adjustment, folder)) return;
  }
}

void YImageSet::InsertImage(std::int32_t index, Image* image, bool isOwned) {
  // An index outside the range goes to the nearest end. An image may be inserted as owned just
  // once, because Clear deletes it for each time.
  entries.InsertAt(std::clamp(index, 0, entries.GetCount()), image);
  if (isOwned) owned.Append(image);
}

YBitmap* YImageSet::GetForSize(std::int32_t size, bool allowHalving) {
  Image* image = ChooseForSize(size, allowHalving);
  return image != nullptr ? &image->GetBitmap() : nullptr;
}

YImageSet::Image* YImageSet::ChooseForSize(std::int32_t size, bool allowHalving) {
  const std::int32_t count = entries.GetCount();
  if (count == 0) return nullptr;
  std::int32_t chosen = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t width = entries[i]->PeekBitmap().GetWidth();
    if (width <= kNarrowest) continue;
    // An image may be up to 2 pixels too narrow: width 16 serves size 18, but size 19 moves on.
    // The last entry is taken however small the size makes it look, if it is wider than
    // kNarrowest.
    if (i < count - 1 && width + 2 < size) continue;
    chosen = i;
    break;
  }
  if (chosen < 0) return entries[count - 1];
  if (!allowHalving || chosen != 0) return entries[chosen];
  // Halved as often as the half still suits the size and is wide enough to be chosen by the walk
  // above, so that every later call for the size returns what this one does: a half the walk
  // skipped would be painted once and the unhalved entry stretched from the next paint on.
  const auto halvable = [&](const YBitmap& front) {
    return front.GetWidth() % 2 == 0 && front.GetHeight() % 2 == 0 && front.GetWidth() / 2 > kNarrowest &&
           front.GetWidth() / 2 + 2 >= size;
  };
  while (halvable(entries[0]->PeekBitmap())) InsertImage(0, entries[0]->GetHalf(), false);
  return entries[0];
}
