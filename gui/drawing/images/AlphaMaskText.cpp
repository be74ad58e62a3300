// Text and masks added into alpha masks, and the quarter-turned copies for vertical captions.
#include <algorithm>

#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"

// Adds source, with sourceOrigin falling on the top left of rect, into the coverage. The bounds of
// rect are inclusive, and rect is narrowed in place to the pixels written, so callers must not
// expect it back unchanged.
void YAlphaMask::AddMask(YRect& rect, const YAlphaMask& source, YPoint sourceOrigin, std::uint8_t level, bool invert) {
  if (rect.IsEmpty() || coverage == nullptr || source.GetCoverage() == nullptr) return;
  const YRect& clipRect = GetClipRect();
  std::int64_t sx = sourceOrigin.x, sy = sourceOrigin.y;
  // Cutting the left edge moves the source start by the same amount, so the remaining pixels keep
  // their source pixels: left -3 against a clip at 0 gives left 0 and sx 3.
  if (rect.left < clipRect.left) {
    sx += clipRect.left - rect.left;
    rect.left = clipRect.left;
  }
  if (rect.top < clipRect.top) {
    sy += clipRect.top - rect.top;
    rect.top = clipRect.top;
  }
  // A negative origin means rect begins before the source does, so here the edge moves instead:
  // left 10 with sx -2 becomes left 12 with sx 0.
  if (sx < 0) {
    rect.left = static_cast<std::int32_t>(std::min<std::int64_t>(rect.left - sx, INT32_MAX));
    sx = 0;
  }
  if (sy < 0) {
    rect.top = static_cast<std::int32_t>(std::min<std::int64_t>(rect.top - sy, INT32_MAX));
    sy = 0;
  }
  rect.right = std::min(rect.right, clipRect.right);
  rect.bottom = std::min(rect.bottom, clipRect.bottom);
  // Stops at the last source column: width 8 with sx 3 and left 0 allows right to be 4 at most. An
  // origin past the source makes rect empty, which the next check catches.
  rect.right = static_cast<std::int32_t>(std::min<std::int64_t>(rect.right, rect.left + (source.GetWidth() - 1 - sx)));
  rect.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(rect.bottom, rect.top + (source.GetHeight() - 1 - sy)));
  if (rect.IsEmpty()) return;
  MarkWritten();
  const std::uint32_t scale = level + 1u;
  // XOR with 255 turns a byte v into 255 - v, 40 into 215, before the level scales it.
  const std::uint8_t flip = invert ? 255 : 0;
  const std::int32_t count = rect.right - rect.left + 1;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    std::uint8_t* target = coverage + static_cast<std::int64_t>(y) * GetWidth() + rect.left;
    const std::uint8_t* from =
        source.GetCoverage() + (sy + (y - rect.top)) * static_cast<std::int64_t>(source.GetWidth()) + sx;
    for (std::int32_t x = 0; x < count; ++x) {
      const std::uint32_t sum = target[x] + ((scale * static_cast<std::uint8_t>(from[x] ^ flip)) >> 8);
      target[x] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sum, 255));
    }
  }
}

void YAlphaMask::AddLayout(YTextLayout& layout, std::uint8_t level) {
  layout.ForEachGlyph([&](const YGlyphPlacement& placement) {
    if (placement.Mask == nullptr) return;
    // Built anew for each glyph because AddMask narrows it; the - 1 makes the far edges inclusive.
    YRect rect{placement.GlyphX, placement.GlyphY, placement.GlyphX + placement.Mask->GetWidth() - 1,
               placement.GlyphY + placement.Mask->GetHeight() - 1};
    AddMask(rect, *placement.Mask, YPoint{0, 0}, level, false);
  });
}

void YAlphaMask::DrawText(const YRect& rect, const YString& text, YFont& font, std::uint8_t flags, std::uint8_t level) {
  if (font.GetFace() == nullptr) return;
  YStringTextSource source(text, &font);
  YTextLayout layout;
  YTextLayout::Begin(layout, rect, &source, flags);
  AddLayout(layout, level);
}

namespace {

// Writes every source pixel (x, y) of a w x h mask to the destination index that place gives.
template <class Place>
void CopyTurned(const YAlphaMask& source, YAlphaMask& destination, Place place) {
  // Source and destination must be different masks, since SetSize changes the destination before
  // the source is read.
  const std::int32_t w = source.GetWidth(), h = source.GetHeight();
  destination.SetSize(YSize{h, w});
  if (destination.GetCoverage() == nullptr) return;
  const YAlphaMaskWriter write(destination);
  std::uint8_t* target = write.Coverage();
  const std::uint8_t* from = source.GetCoverage();
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) target[place(x, y, w, h)] = from[static_cast<std::int64_t>(y) * w + x];
  }
}

}  // namespace

// Turns counterclockwise: in a 3 x 2 mask the top right pixel (2, 0) goes to index 0, and the top
// left one to index 4, the start of the last row.
void YAlphaMask::CopyRotatedLeft(YAlphaMask& destination) const {
  CopyTurned(*this, destination, [](std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) { return (w - 1 - x) * h + y; });
}

// Turns clockwise: in a 3 x 2 mask the top left pixel goes to index 1, the end of the first row,
// and the bottom left one to index 0.
void YAlphaMask::CopyRotatedRight(YAlphaMask& destination) const {
  CopyTurned(*this, destination, [](std::int64_t x, std::int64_t y, std::int64_t, std::int64_t h) { return x * h + (h - 1 - y); });
}
