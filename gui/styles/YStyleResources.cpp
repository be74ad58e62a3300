/*
 * Loads, replaces and saves the resource library of a style and reads images from it. The library
 * comes from a stream, from a caller or from the built-in "ystyle" definition. Bitmaps and masks
 * asked for by name are read from that library, while the standard icons and cursors come from the
 * shared image tables. Those icons and cursors are decoded on the first request and then kept in
 * the style.
 */
#include "gui/styles/YStyle.h"

#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"
#include "foundation/system/YFileFilter.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyleImageTables.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/resources/YResourceStore.h"
#include "storage/tree/YXMLItem.h"

namespace {

struct HotSpot {
  std::int16_t x;
  std::int16_t y;
};

// Indexed by cursor number, so the order must follow the cursor resources: entry 4, {19, 1},
// belongs to "cursor4".
constexpr HotSpot kCursorHotSpots[style::kCursorCount] = {
    {1, 1},   {14, 22}, {25, 22}, {13, 19}, {19, 1},  {25, 18}, {8, 0}, {14, 5},
    {10, 0},  {35, 33}, {30, 18}, {30, 23}, {36, 16}, {10, 0},  {1, 1}, {1, 1},
};

}  // namespace

YResourceLibrary& YStyle::GetResources() {
  if (resources == nullptr) throw YException("Style resources have not been loaded.");
  return *resources;
}

// The caller gets a raw pointer that it must delete. The style is left without a library, and
// GetResources throws until a new one is set.
YResourceLibrary* YStyle::DetachResources() { return resources.release(); }

void YStyle::LoadResources(YStream& stream) {
  // The old library goes first, so when Load throws the style has none and does not carry on with
  // the previous one.
  resources.reset();
  builtInResources = false;
  auto library = std::make_unique<YResourceLibrary>();
  library->Load(stream);
  resources = std::move(library);
}

void YStyle::SetResources(std::unique_ptr<YResourceLibrary> library) {
  resources = std::move(library);
  resourcesGiven = true;
  builtInResources = false;
}

void YStyle::SetBuiltInResources(std::unique_ptr<YResourceLibrary> library) {
  SetResources(std::move(library));
  // Has to follow SetResources, which clears this flag.
  builtInResources = true;
}

void YStyle::SaveResources(YStream& stream) { GetResources().Save(stream); }

YString YStyle::GetStylesFolder() {
  if (!GetOwnStylesFolder().IsEmpty()) return GetOwnStylesFolder();
  return ExtractFilePath(YDataPaths::GetLibraryPath());
}

void YStyle::GetStyleNames(YStringList& names) {
  YFileFilterList filter;
  filter.Add(YString(), "ystyle");
  YStringList files;
  YFile::GetFileList(false, true, YString(), GetStylesFolder(), false, files, &filter, nullptr);
  files.SortNoCase();
  for (std::int32_t i = 0; i < files.GetCount(); ++i) names.Add(YFile::GetFileNameWithoutExtension(files[i]));
}

void YStyle::LoadBitmap(YBitmap& bitmap, const YString& name, bool rescale) {
  YResourceLibrary& library = GetResources();
  if (library.HasResource(name)) {
    YResource& resource = library.Find(name);
    // TGA is tried first, and a YException from it leads to JPEG. If that fails as well, its
    // exception reaches the caller.
    try {
      bitmap.LoadTGAResource(resource);
    } catch (const YException&) {
      bitmap.LoadJPEG(resource.OpenStream());
    }
  } else {
    // A missing name gives a single pixel of value 0, so the bitmap still has a valid size.
    bitmap.SetSize({1, 1});
    bitmap.Fill(0);
  }
  const double scale = GetScaleFactor();
  // Scales from 1.0 to just under 1.5 keep the stored size: 1.25 is left alone, while 0.75 and 1.5
  // rescale. The tolerances absorb rounding, so 1.49999999999 counts as 1.5.
  if (rescale && (scale < 0.9999999999 || scale + 1e-10 >= 1.5)) {
    // A small image at a small scale must keep a pixel.
    bitmap.Rescale({std::max(1, ScaleX(bitmap.GetWidth())), std::max(1, ScaleY(bitmap.GetHeight()))}, 0);
  }
  bitmap.SetFlag(YImage::kDisplayScaled, false);
}

void YStyle::LoadAlphaMask(YAlphaMask& mask, const YString& name, bool rescale) {
  YResourceLibrary& library = GetResources();
  if (library.HasResource(name)) {
    try {
      mask.LoadFromStream(library.Find(name).OpenStream());
    } catch (const YException&) {
    }
  } else {
    mask.Clear();
  }
  // Unlike LoadBitmap, a mask has no range of scales that is skipped, so 1.25 resizes it too.
  if (rescale && !mask.IsEmpty())
    mask.Resize({std::max(1, ScaleX(mask.GetWidth())), std::max(1, ScaleY(mask.GetHeight()))}, 0);
  mask.SetFlag(YImage::kDisplayScaled, false);
}

void YStyle::LoadBuiltInResources() {
  try {
    resources.reset();
    auto library = std::make_unique<YResourceLibrary>();
    library->LoadFrom(GetResourceStore().Find("ystyle"));
    resources = std::move(library);
    builtInResources = true;
  } catch (const YException&) {
    YXMLItem empty;
    LoadStyle(empty);
  }
}

YStyleImageTables* YStyle::GetImageTables() {
  // The shared pointer keeps the tables alive as long as this style. A failed Acquire leaves it
  // null, so the next request tries again.
  if (imageTables == nullptr) imageTables = YStyleImageTables::Acquire();
  return imageTables.get();
}

YAlphaMask* YStyle::GetIconMask(std::int32_t index, const YDrawOwner*, std::uint8_t) {
  if (index < 0 || index >= style::kIconCount) return &emptyMask;
  YAlphaMask& mask = iconMasks[static_cast<std::size_t>(index)];
  // A mask with a size was decoded by an earlier call and is reused.
  if (mask.GetWidth() > 0 && mask.GetHeight() > 0) return &mask;
  YStyleImageTables* tables = GetImageTables();
  YStream* stream = tables != nullptr ? tables->OpenIcon(iconSet, index) : nullptr;
  if (stream == nullptr) return &mask;
  try {
    mask.LoadFromStream(*stream);
    mask.SetFlag(YImage::kDisplayScaled, false);
    // Without a positive iconSize the icon is 13 pixels. The result is square whatever shape the
    // stored mask has.
    const std::int32_t size = iconSize > 0 ? iconSize : 13;
    mask.Resize({size, size}, 2);
  } catch (const YException&) {
    // Tried again on the next call.
    mask.Clear();
  }
  return &mask;
}

YStyleCursor* YStyle::GetCursor(std::int32_t index, const YDrawOwner*, std::uint8_t) {
  if (index < 0 || index >= style::kCursorCount) return nullptr;
  YStyleCursor& cursor = cursors[static_cast<std::size_t>(index)];
  if (cursor.HasImage()) return &cursor;
  YStyleImageTables* tables = GetImageTables();
  YStream* stream = tables != nullptr ? tables->OpenCursor(index) : nullptr;
  if (stream == nullptr) return &cursor;
  try {
    // Decoded into a separate bitmap before the cursor is cleared, so an unreadable stream leaves
    // the cursor without an image and the next call tries again.
    auto image = std::make_unique<YBitmap>();
    image->LoadTGA(*stream);
    image->SetPixelDensity(2);
    cursor.Clear();
    const HotSpot spot = kCursorHotSpots[index];
    cursor.SetImage(std::move(image), spot.x, spot.y);
    cursor.SetInteger(YStyleCursor::kIndexTag, index);
  } catch (const YException&) {
  }
  return &cursor;
}
