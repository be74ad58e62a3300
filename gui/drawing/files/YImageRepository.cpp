/*
 * Keeps images by name as a size and an origin, and turns the origin into pixels when they are
 * first asked for. Registering data or finding a YIMG file reads just the header, which is enough
 * for PeekBitmap; GetBitmap later runs Decode, which picks one origin: another image, the image
 * this one halves, ready pixels, data or a file. GetRows and GetStretched are shortcuts that
 * inflate one band or go straight to a size, and they fall back on GetBitmap or on null. Images
 * refer to each other and to registered data by plain pointers, so the origins must live as long
 * as their users.
 */
#include "gui/drawing/files/YImageRepository.h"

#include <cassert>
#include <cstring>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YFormatter.h"
#include "gui/drawing/images/ImageLimits.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

// Raised before each attempt, so failed decodes count too, and so do single bands and stretches.
std::int64_t decodeCount = 0;

void EmptyGlobalRepository();

// Joins the framework state when the library loads; the repository's images go with it.
struct Registration {
  Registration() { YLibraryGlobals::Get().RegisterMember(YGlobalsMember::kImages, {nullptr, nullptr, EmptyGlobalRepository}); }
} registration;

YImageRepository*& GlobalRepository() {
  static YImageRepository* repository = nullptr;
  return repository;
}

void EmptyGlobalRepository() {
  delete GlobalRepository();
  // Back to null, so that the next GetGlobalImageRepository makes a new repository instead of
  // returning the deleted one. References taken earlier are invalid from here on.
  GlobalRepository() = nullptr;
}

void ReadSizeFromMemory(YBitmap& bitmap, const std::uint8_t* data, std::int32_t size) {
  YMemoryStream stream;
  stream.Attach(data, size);
  bitmap.ReadYIMGSize(stream);
}

// Restart points are kept only when they are one per band of the picture's rows.
YIMGBands FittingBands(const YIMGBands& bands, std::int32_t height) {
  // The division rounds up: 100 rows in bands of 32 need (100 + 31) / 32 = 4 points, the last band
  // having 4 rows. Points that do not fit are dropped as a whole, which makes the picture decode
  // in one piece.
  if (bands.rows > 0 && bands.offsets != nullptr && bands.count == (height + bands.rows - 1) / bands.rows) return bands;
  return {};
}

// The prepared form's size: its pixels' own, or its block's header's.
YSize PreparedSize(const YIMGPrepared& prepared) {
  if (prepared.pixels == nullptr) {
    YBitmap shown;
    ReadSizeFromMemory(shown, prepared.data, prepared.size);
    return YSize{shown.GetWidth(), shown.GetHeight()};
  }
  const YSize size = prepared.pixelsSize;
  // A size that the pixel limit rejects becomes an empty one, which RegisterData takes as no
  // prepared form.
  return LimitedPixelCount(size.width, size.height) > 0 ? size : YSize{};
}

void CopyPixels(YBitmap& bitmap, const std::uint8_t* pixels, YSize size) {
  bitmap.SetSizeToOverwrite(size);
  // Each side is widened before multiplying, so that the byte count is not computed in 32 bits.
  // The pixels must hold width * height words of 4 bytes.
  std::memcpy(YBitmapWriter(bitmap).Pixels(), pixels, std::size_t(size.width) * std::size_t(size.height) * 4);
}

void LoadByType(YBitmap& bitmap, const YString& fileName, const YImageAdjustment& adjustment) {
  bitmap.LoadFile(fileName);
  adjustment.Apply(bitmap);
}

}  // namespace

YImageRepository& GetGlobalImageRepository() {
  YImageRepository*& repository = GlobalRepository();
  // Made at first use; without a lock, this relies on all callers being on the GUI thread.
  if (repository == nullptr) repository = new YImageRepository;
  return *repository;
}

std::int64_t YImageRepository::GetDecodeCount() { return decodeCount; }

void YImageRepository::RegisterData(const YString& name, const std::uint8_t* data, std::int32_t size,
                                    const YIMGBands& bands, const YIMGPrepared& prepared) {
  auto image = std::make_unique<Image>();
  image->data = data;
  image->dataSize = size;
  ReadSizeFromMemory(image->bitmap, data, size);
  // Needs the height that the header read above has just put into the bitmap.
  image->bands = FittingBands(bands, image->bitmap.GetHeight());
  if (prepared.data != nullptr || prepared.pixels != nullptr) {
    const YSize shown = PreparedSize(prepared);
    const YBitmap& whole = image->bitmap;
    const bool itself = prepared.pixels != nullptr && !prepared.stretched && shown.width == whole.GetWidth() &&
                        shown.height == whole.GetHeight();
    // A 64x48 picture accepts a 32x24 half; a 65x48 one accepts none, because its width is odd.
    const bool halves = whole.GetWidth() % 2 == 0 && whole.GetHeight() % 2 == 0 &&
                        shown.width == whole.GetWidth() / 2 && shown.height == whole.GetHeight() / 2;
    if (shown.width <= 0) {
      // No prepared form.
    } else if (itself) {
      // The picture shown as it is: drawn where it lies, never inflated, halved or stretched from
      // those pixels.
      image->pixels = prepared.pixels;
      image->pixelsSize = shown;
      // Without data the image is no longer plain data, so the band, halving and stretching
      // shortcuts that inflate the block pass it by.
      image->data = nullptr;
      image->bands = {};
    } else if (prepared.stretched || halves) {
      image->prepared = prepared;
      // Restart points belong to deflated data, so ready pixels get none; a block's points are
      // checked against its own height, not the whole picture's.
      image->prepared.bands = prepared.pixels != nullptr ? YIMGBands{} : FittingBands(prepared.bands, shown.height);
      image->preparedSize = shown;
    }
  }
  Add(name, image.release());
}

void YImageRepository::Add(const YString& name, Image* image) { images.Insert(name, image); }

void YImageRepository::Image::LoadFromFile(const YString& newFileName, const YImageAdjustment& newAdjustment,
                                           bool newBleed) {
  const YString extension = YFile::GetExtension(newFileName);
  if (!extension.IsEmpty() && extension.CompareNoCase(YString("yimg")) != 0) {
    LoadByType(bitmap, newFileName, newAdjustment);
    loaded = true;
    return;
  }
  // From here the decode is put off, so the adjustment and bleeding are stored for Decode to
  // apply, along with the file name it opens again.
  loaded = false;
  adjustment = newAdjustment;
  bleed = newBleed;
  fileName = newFileName;
  if (extension.IsEmpty()) fileName.Append(YString(".yimg"));
  if (YFile::Exists(fileName)) {
    YFileStream file(fileName, YFileStream::kRead);
    bitmap.ReadYIMGSize(file);
    return;
  }
  // For the name "button" this tries "button.yimg" and then "button.png", whose pixels load now.
  LoadByType(bitmap, YFile::ChangeExtension(fileName, YString("png")), newAdjustment);
  loaded = true;
}

void YImageRepository::Image::Decode() {
  ++decodeCount;
  // The order matters: a copy or a half has its own way to pixels and must be tested before the
  // data, with the file as the last resort. The early returns below skip bleeding and adjustment,
  // so they are open only to images that have neither.
  if (source != nullptr) {
    const YBitmap& original = source->GetBitmap();
    bitmap.Clear();
    bitmap.CopyFrom(original);
  } else if (halfOf != nullptr) {
    // Halving during inflation works from the block itself, so it is used only while the whole is
    // undecoded and its pixels are exactly what the block holds.
    if (!halfOf->loaded && halfOf->IsPlainData()) {
      try {
        bitmap.LoadYIMGHalvedFromMemory(halfOf->data, halfOf->dataSize);
        return;
      } catch (const YException&) {
        // The whole decode fails the same way, once, and leaves its bitmap to be halved.
      }
    }
    bitmap.Halve(halfOf->GetBitmap());
  } else if (pixels != nullptr) {
    if (!bleed && !adjustment.IsActive()) {
      // Drawn from the library's data where it lies: image bitmaps are only ever drawn from.
      bitmap.SetSizeOverConstantPixels(pixelsSize, reinterpret_cast<const std::uint32_t*>(pixels));
      return;
    }
    // Bleeding and adjusting change pixels in place, which constant data does not allow, so they
    // work on a copy.
    CopyPixels(bitmap, pixels, pixelsSize);
  } else if (data != nullptr) {
    bitmap.LoadYIMGFromMemory(data, dataSize);
  } else {
    YFileStream file(fileName, YFileStream::kRead);
    bitmap.LoadYIMG(file);
  }
  // Bleeding comes first, so that the adjustment also works on the colors it has spread.
  if (bleed) bitmap.BleedTransparentColors();
  adjustment.Apply(bitmap);
}

// The condition for every shortcut that inflates `data` without going through Decode: bleeding or
// an adjustment would be lost there.
bool YImageRepository::Image::IsPlainData() const {
  return source == nullptr && halfOf == nullptr && data != nullptr && !bleed && !adjustment.IsActive();
}

YImageRepository::Image* YImageRepository::Image::GetHalf() {
  if (half != nullptr) return half.get();
  half = std::make_unique<Image>();
  // A prepared half gets its own data and no halfOf, so it decodes, bands and fails independently
  // of this image.
  if ((prepared.data != nullptr || prepared.pixels != nullptr) && !prepared.stretched) {
    half->data = prepared.data;
    half->dataSize = prepared.size;
    half->pixels = prepared.pixels;
    half->pixelsSize = preparedSize;
    half->bands = prepared.bands;
    half->bitmap.SetSizeWithoutPixels(preparedSize);
    return half.get();
  }
  half->halfOf = this;
  const YBitmap& whole = PeekBitmap();
  half->bitmap.SetSizeWithoutPixels(YSize{whole.GetWidth() / 2, whole.GetHeight() / 2});
  // A picture one pixel wide halves to width 0. Marking it loaded keeps GetBitmap from decoding a
  // picture without pixels.
  if (half->bitmap.GetWidth() <= 0 || half->bitmap.GetHeight() <= 0) half->loaded = true;
  return half.get();
}

std::int32_t YImageRepository::Image::GetBandRows() const {
  if (IsPlainData()) return bands.rows;
  // Bands of 32 rows give the half bands of 16. An odd band or side would not halve evenly, so
  // such a half has no bands.
  const bool halvable = halfOf != nullptr && halfOf->IsPlainData() && halfOf->bands.rows % 2 == 0 &&
                        halfOf->bitmap.GetWidth() % 2 == 0 && halfOf->bitmap.GetHeight() % 2 == 0;
  return halvable ? halfOf->bands.rows / 2 : 0;
}

const YBitmap& YImageRepository::Image::GetRows(std::int32_t top, std::int32_t bottom, std::int32_t& firstRow) {
  firstRow = 0;
  const std::int32_t rows = GetBandRows();
  // The bottom row is included: with bands of 32, rows 40 to 63 lie in band 1, while rows 40 to 64
  // cross into band 2 and get the whole bitmap.
  if (rows <= 0 || top < 0 || bottom < top || bottom / rows != top / rows) return GetBitmap();
  Image& owner = halfOf != nullptr ? *halfOf : *this;
  const std::int32_t band = top / rows;
  if (band >= owner.bands.count) return GetBitmap();
  if (bandBitmaps.empty()) bandBitmaps.resize(std::size_t(owner.bands.count));
  // A half keeps its own band bitmaps but reads the owner's data; band numbers agree because both
  // pictures have the same number of bands.
  std::unique_ptr<YBitmap>& kept = bandBitmaps[std::size_t(band)];
  if (kept == nullptr) {
    if (loaded) return bitmap;
    auto made = std::make_unique<YBitmap>();
    ++decodeCount;
    try {
      made->LoadYIMGBandFromMemory(owner.data, owner.dataSize, owner.bands, band, halfOf != nullptr);
    } catch (const YException&) {
      // The whole decode reports the damage, once.
      return GetBitmap();
    }
    kept = std::move(made);
  }
  // For band 1 of 32 rows this is 32, so the caller finds picture row 40 in row 8 of the bitmap.
  firstRow = band * rows;
  return *kept;
}

const YBitmap* YImageRepository::Image::GetStretched(YSize size) {
  // There is one slot and it is never replaced: after the first stretch, any other size gets null.
  if (stretched != nullptr) {
    return stretched->GetWidth() == size.width && stretched->GetHeight() == size.height ? stretched.get() : nullptr;
  }
  if (prepared.stretched && preparedSize.width == size.width && preparedSize.height == size.height) {
    auto made = std::make_unique<YBitmap>();
    ++decodeCount;
    try {
      if (prepared.pixels != nullptr) {
        made->SetSizeOverConstantPixels(preparedSize, reinterpret_cast<const std::uint32_t*>(prepared.pixels));
      } else {
        made->LoadYIMGFromMemory(prepared.data, prepared.size);
      }
    } catch (const YException&) {
      // Stretched from the whole decode instead, which reports its own damage.
      return nullptr;
    }
    stretched = std::move(made);
    return stretched.get();
  }
  // A half that is not plain data itself is stretched from the image it halves, and the last
  // argument of the load below tells the loader to halve as well.
  Image* owner = IsPlainData() ? this : halfOf;
  if (loaded || owner == nullptr || !owner->IsPlainData() || owner->loaded) return nullptr;
  auto made = std::make_unique<YBitmap>();
  ++decodeCount;
  try {
    if (!made->LoadYIMGStretchedFromMemory(owner->data, owner->dataSize, size, owner != this)) return nullptr;
  } catch (const YException&) {
    // The whole decode reports the damage, once.
    return nullptr;
  }
  stretched = std::move(made);
  return stretched.get();
}

YBitmap& YImageRepository::Image::GetBitmap() {
  if (loaded) return bitmap;
  // Set before the decode, so that after a failure, which throws once, later calls return what is
  // left in the bitmap.
  loaded = true;
  // Forget the size without pixels: whatever a failed decode leaves is a whole bitmap.
  bitmap.Clear();
  try {
    Decode();
  } catch (const YException&) {
    // A half has no origin of its own to name, so the message describes the image it was made
    // from.
    const Image& root = halfOf != nullptr ? *halfOf : *this;
    if (root.source != nullptr) throw YException(YString("Error loading image from a copy."));
    if (root.data != nullptr) throw YException(YString("Error loading image from a data storage."));
    throw YException(YFormatter(YString("Error loading image {0}.")).ArgString(root.fileName));
  }
  assert(!bitmap.IsSizedWithoutPixels());
  return bitmap;
}
