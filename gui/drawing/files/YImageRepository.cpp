#include "gui/drawing/files/YImageRepository.h"

#include <cassert>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YFormatter.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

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
  GlobalRepository() = nullptr;
}

void LoadByType(YBitmap& bitmap, const YString& fileName, const YImageAdjustment& adjustment) {
  bitmap.LoadFile(fileName);
  adjustment.Apply(bitmap);
}

}  // namespace

YImageRepository& GetGlobalImageRepository() {
  YImageRepository*& repository = GlobalRepository();
  if (repository == nullptr) repository = new YImageRepository;
  return *repository;
}

std::int64_t YImageRepository::GetDecodeCount() { return decodeCount; }

void YImageRepository::RegisterData(const YString& name, const std::uint8_t* data, std::int32_t size) {
  auto* image = new Image;
  image->data = data;
  image->dataSize = size;
  try {
    YMemoryStream stream;
    stream.Attach(data, size);
    image->bitmap.ReadYIMGSize(stream);
  } catch (...) {
    delete image;
    throw;
  }
  Add(name, image);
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
  LoadByType(bitmap, YFile::ChangeExtension(fileName, YString("png")), newAdjustment);
  loaded = true;
}

void YImageRepository::Image::Decode() {
  ++decodeCount;
  if (source != nullptr) {
    const YBitmap& original = source->GetBitmap();
    bitmap.Clear();
    bitmap.CopyFrom(original);
  } else if (data != nullptr) {
    bitmap.LoadYIMGFromMemory(data, dataSize);
  } else {
    YFileStream file(fileName, YFileStream::kRead);
    bitmap.LoadYIMG(file);
  }
  if (bleed) bitmap.BleedTransparentColors();
  adjustment.Apply(bitmap);
}

YImageRepository::Image* YImageRepository::Image::GetHalf() {
  if (half != nullptr) return half.get();
  auto made = std::make_unique<Image>();
  made->loaded = true;
  if (!loaded && source == nullptr && data != nullptr && !bleed && !adjustment.IsActive()) {
    ++decodeCount;
    try {
      made->bitmap.LoadYIMGHalvedFromMemory(data, dataSize);
    } catch (const YException&) {
      // The whole decode fails the same way, once, and leaves its bitmap to be halved.
      made->bitmap.Halve(GetBitmap());
    }
  } else {
    made->bitmap.Halve(GetBitmap());
  }
  half = std::move(made);
  return half.get();
}

YBitmap& YImageRepository::Image::GetBitmap() {
  if (loaded) return bitmap;
  loaded = true;
  // Forget the size without pixels: whatever a failed decode leaves is a whole bitmap.
  bitmap.Clear();
  try {
    Decode();
  } catch (const YException&) {
    if (source != nullptr) throw YException(YString("Error loading image from a copy."));
    if (data != nullptr) throw YException(YString("Error loading image from a data storage."));
    throw YException(YFormatter(YString("Error loading image {0}.")).ArgString(fileName));
  }
  assert(!bitmap.IsSizedWithoutPixels());
  return bitmap;
}
