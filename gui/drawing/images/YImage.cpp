/*
 * Keeps the state that pictures share: size, clip rectangle, flags, and two owned extras, the
 * texture and the kept stretches. Both extras go with the image; a change of geometry drops the
 * stretches but leaves the texture to the caller. Rectangles here are inclusive, so right and
 * bottom name the last pixel.
 */
#include "gui/drawing/images/YImage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YKeptStretches.h"

namespace {
// Set once by the GUI before any texture exists; images die on worker threads too.
std::atomic<YTextureDeleter> textureDeleter{nullptr};
}  // namespace

// The release store pairs with the acquire load in DeleteTexture, so a thread that sees the
// deleter also sees what was written before it was set.
void SetTextureDeleter(YTextureDeleter deleter) { textureDeleter.store(deleter, std::memory_order_release); }

YImage::~YImage() {
  DeleteTexture();
  DropKeptStretches();
}

YKeptStretches& YImage::KeptStretches() const {
  if (keptStretches == nullptr) keptStretches = new YKeptStretches();
  // The reference dies with the next SetChanged or geometry change.
  return *keptStretches;
}

void YImage::DropKeptStretches() const {
  delete keptStretches;
  keptStretches = nullptr;
}

void YImage::SetFlag(std::uint8_t flag, bool on) {
  const std::uint8_t before = flags;
  flags = on ? static_cast<std::uint8_t>(flags | flag) : static_cast<std::uint8_t>(flags & ~flag);
  // A texture keeps the filter it was uploaded with; the kept stretches do not depend on it.
  if (((before ^ flags) & kNearestNeighbour) != 0) flags |= kChanged;
}

void YImage::SetTexture(YOpenGLTexture* newTexture) {
  // Setting the same texture again must not delete it and keep a dangling pointer.
  if (newTexture == texture) return;
  DeleteTexture();
  texture = newTexture;
}

void YImage::DeleteTexture() {
  if (texture == nullptr) return;
  YOpenGLTexture* old = texture;
  texture = nullptr;
  if (const YTextureDeleter deleter = textureDeleter.load(std::memory_order_acquire)) deleter(old);
}

void YImage::SetClipRect(const YRect& rect) {
  clip = YRect{std::max(0, rect.left), std::max(0, rect.top), std::min(width - 1, rect.right),
               std::min(height - 1, rect.bottom)};
}

bool YImage::ClipToClipRect(YRect& rect) const {
  rect.left = std::max(rect.left, clip.left);
  rect.top = std::max(rect.top, clip.top);
  rect.right = std::min(rect.right, clip.right);
  rect.bottom = std::min(rect.bottom, clip.bottom);
  return rect.IsEmpty();
}

// Moving the left or top edge moves the source position with it, and cutting a negative source
// position moves the edge. With a source 10 wide, sourceX 4 and a destination from 0 to 9, 9 - 0 +
// 4 = 13 reaches past column 9, so right becomes 0 + 10 - 4 - 1 = 5: six columns, 4 to 9.
bool YImage::ClipBlitRects(YRect& destination, const YImage& source, std::int32_t& sourceX,
                           std::int32_t& sourceY) const {
  YRect& d = destination;
  if (d.IsEmpty()) return true;
  if (d.left < clip.left) {
    sourceX = Saturated(std::int64_t{sourceX} + clip.left - d.left);
    d.left = clip.left;
  }
  if (d.top < clip.top) {
    sourceY = Saturated(std::int64_t{sourceY} + clip.top - d.top);
    d.top = clip.top;
  }
  if (sourceX < 0) {
    d.left = Saturated(std::int64_t{d.left} - sourceX);
    sourceX = 0;
  }
  if (sourceY < 0) {
    d.top = Saturated(std::int64_t{d.top} - sourceY);
    sourceY = 0;
  }
  d.right = std::min(d.right, clip.right);
  d.bottom = std::min(d.bottom, clip.bottom);
  // 64 bits: a far-off rectangle must not wrap into a visible one.
  if (std::int64_t{d.right} - d.left + sourceX >= source.width) {
    d.right = Saturated(std::int64_t{d.left} + source.width - sourceX - 1);
  }
  if (std::int64_t{d.bottom} - d.top + sourceY >= source.height) {
    d.bottom = Saturated(std::int64_t{d.top} + source.height - sourceY - 1);
  }
  return d.IsEmpty();
}

void YImage::SetGeometry(std::int32_t newWidth, std::int32_t newHeight) {
  DropKeptStretches();
  width = newWidth;
  height = newHeight;
  clip = YRect{0, 0, newWidth - 1, newHeight - 1};
}

void ResetImageGeometry(YImage& image) {
  image.DropKeptStretches();
  image.width = 0;
  image.height = 0;
  image.clip = YRect{};
}
