/*
 * Manages who owns a bitmap's pixels, in the 32-bit or the paletted form. pixels and paletteBlock
 * share a union, so a null test of pixels covers both forms, and paletted tells which one is live.
 * A method that replaces the storage first calls Clear, which frees by the current form and zeroes
 * the size, then sets the new form and calls SetGeometry. In the sizing methods an allocation that
 * throws thus leaves an empty bitmap.
 */
#include "gui/drawing/images/YBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/system/YException.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/PaletteBlocks.h"
#include "gui/drawing/system/YGDIObject.h"
#include "gui/drawing/system/YSurface.h"
#include "platform/PlatformMemory.h"

namespace {

// A refused size comes back as a negative count; raising here lets callers use the result as an
// allocation size.
std::int64_t PixelCountOrThrow(YSize size) {
  const std::int64_t count = LimitedPixelCount(size.width, size.height);
  if (count < 0) throw YException(YString("Out of memory."));
  return count;
}

}  // namespace

YBitmap::YBitmap() = default;

YBitmap::YBitmap(YSize size) { SetSize(size); }

YBitmap::YBitmap(const YBitmap& source) { CopyFrom(source); }

YBitmap::~YBitmap() { Clear(); }

// Tells by address whether the live pixels or indexes are the surface's own memory.
bool YBitmap::PixelsInSystemBitmap() const {
  if (systemBitmap == nullptr || pixels == nullptr) return false;
  const YSurface* surface = systemBitmap->GetHandle();
  if (surface == nullptr) return false;
  return paletted ? paletteBlock->indexes == surface->GetBits() : static_cast<void*>(pixels) == surface->GetBits();
}

// The ownership test reads pixels and systemBitmap, so the storage is released before either is
// reset. With systemBitmap gone first, surface memory would be taken for a heap array and passed
// to delete[].
void YBitmap::Clear() {
  if (paletted) {
    // Indexes inline go with the block; indexes in a system bitmap go with it.
    if (paletteBlock != nullptr) FreePaletteBlock(paletteBlock);
  } else if (!pixelsConstant && !PixelsInSystemBitmap()) {
    delete[] pixels;
  }
  pixels = nullptr;
  paletted = false;
  pixelsConstant = false;
  DeleteTexture();
  systemBitmap.reset();
  premultipliedSystemBitmap.reset();
  zeroArea = YRect{0, 0, -1, -1};
  ResetImageGeometry(*this);
}

void YBitmap::SetSize(YSize size) {
  // Decided before the call below changes the compared fields. It is the exact opposite of the
  // test by which SetSizeToOverwrite keeps the pixels; if the two drift apart, kept pixels are
  // whitened or new ones stay unfilled.
  const bool fresh = size.width != width || size.height != height || paletted || pixelsConstant || pixels == nullptr;
  SetSizeToOverwrite(size);
  if (fresh && pixels != nullptr) std::memset(pixels, 0xFF, static_cast<std::size_t>(GetPixelCount()) * 4);
}

void YBitmap::SetSizeToOverwrite(YSize size) {
  if (size.width == width && size.height == height && !paletted && !pixelsConstant && pixels != nullptr) {
    SetChanged();
    return;
  }
  Clear();
  if (size.width <= 0 || size.height <= 0) return;
  const std::int64_t count = PixelCountOrThrow(size);
  pixels = new std::uint32_t[static_cast<std::size_t>(count)];
  // Every pixel is written next.
  platform::PrefaultLargeBlock(pixels, static_cast<std::size_t>(count) * 4);
  SetGeometry(size.width, size.height);
  SetChanged();
}

void YBitmap::SetSizeOverConstantPixels(YSize size, const std::uint32_t* constantPixels) {
  Clear();
  if (size.width <= 0 || size.height <= 0 || constantPixels == nullptr) return;
  // Called for its limit check alone.
  PixelCountOrThrow(size);
  // Never written through: the bitmap is only handed out const.
  pixels = const_cast<std::uint32_t*>(constantPixels);
  pixelsConstant = true;
  SetGeometry(size.width, size.height);
  SetChanged();
}

void YBitmap::SetSizePaletted(YSize size) {
  if (size.width == width && size.height == height && paletted && pixels != nullptr) {
    SetChanged();
    return;
  }
  Clear();
  if (size.width <= 0 || size.height <= 0) return;
  paletteBlock = AllocatePaletteBlock(PixelCountOrThrow(size));
  paletted = true;
  SetGeometry(size.width, size.height);
  SetChanged();
}

void YBitmap::CopyFrom(const YBitmap& source) {
  // Without this test Clear would free the very pixels to be copied.
  if (&source == this) return;
  // Meant for an empty bitmap; one that is not would leak what it holds.
  if (!IsEmpty() || pixels != nullptr) Clear();
  if (source.pixels == nullptr) return;
  const std::int64_t count = source.GetPixelCount();
  if (source.paletted) {
    paletteBlock = AllocatePaletteBlock(count);
    std::memcpy(paletteBlock->palette, source.paletteBlock->palette, sizeof paletteBlock->palette);
    std::memcpy(paletteBlock->indexes, source.paletteBlock->indexes, static_cast<std::size_t>(count));
    paletted = true;
  } else {
    pixels = new std::uint32_t[static_cast<std::size_t>(count)];
    std::memcpy(pixels, source.pixels, static_cast<std::size_t>(count) * 4);
  }
  SetGeometry(source.width, source.height);
  SetChanged();
}

YBitmap& YBitmap::Assign(const YBitmap& source) {
  if (&source == this) return *this;
  Clear();
  CopyFrom(source);
  return *this;
}

std::uint32_t* YBitmap::GetColors(std::int64_t& count) const {
  if (pixels == nullptr) {
    count = 0;
    return nullptr;
  }
  if (paletted) {
    count = 256;
    return paletteBlock->palette;
  }
  count = GetPixelCount();
  return pixels;
}

void YBitmap::SetAlpha(std::uint8_t alpha) {
  std::int64_t count;
  std::uint32_t* colors = GetColors(count);
  const std::uint32_t alphaBits = std::uint32_t{alpha} << 24;
  // With alpha 0x80 the colour 0xFF102030 becomes 0x80102030. An empty bitmap has count 0 and
  // skips the loop.
  for (std::int64_t i = 0; i < count; ++i) colors[i] = (colors[i] & 0x00FFFFFF) | alphaBits;
  SetChanged();
}

void YBitmap::ConvertToTrueColor() {
  if (!paletted || pixels == nullptr) return;
  const std::int64_t count = GetPixelCount();
  std::uint32_t* converted = new std::uint32_t[static_cast<std::size_t>(count)];
  const std::uint8_t* indexes = paletteBlock->indexes;
  for (std::int64_t i = 0; i < count; ++i) converted[i] = paletteBlock->palette[indexes[i]];
  // Clear frees the palette and zeroes the size, so the conversion is finished and the size saved
  // before it.
  const std::int32_t oldWidth = width;
  const std::int32_t oldHeight = height;
  Clear();
  pixels = converted;
  SetGeometry(oldWidth, oldHeight);
  SetChanged();
}

void YBitmap::SetClipRect(const YRect& rect) {
  YImage::SetClipRect(rect);
  if (systemBitmap != nullptr) systemBitmap->SetClipRect(rect);
}

// The other bitmap must not be this one, as the first Clear would free what is to be taken. The
// system bitmap moves along because the pixels may lie in it.
void YBitmap::TakeStorage(YBitmap& other) {
  Clear();
  paletted = other.paletted;
  pixelsConstant = other.pixelsConstant;
  pixels = other.pixels;
  systemBitmap = std::move(other.systemBitmap);
  SetGeometry(other.width, other.height);
  // The other bitmap must forget the pixels before its Clear, which would otherwise free them
  // under their new owner.
  other.pixels = nullptr;
  other.paletted = false;
  other.pixelsConstant = false;
  other.premultipliedSystemBitmap.reset();
  other.Clear();
}

// The result may refer to converted, which must then live as long as the result is used.
const YBitmap& YBitmap::TrueColorSource(const YBitmap& source, YBitmap& converted) {
  if (!source.paletted) return source;
  converted.CopyFrom(source);
  converted.ConvertToTrueColor();
  return converted;
}
