// The bitmap drawer's unscaled blits: pattern tiling, bitmaps and coloured masks.
#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/BitmapBlits.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"

namespace {
// Only the top byte is read: (opacity << 24) + 0xFFFFFF.
std::uint32_t OpacityWord(std::uint32_t opacity) { return (opacity & 0xFF) << 24 | 0x00FFFFFF; }
}  // namespace

void YDrawerToYBitmap::PatBlt(const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,
                              std::int32_t mode) {
  Guarded("YDrawerToYBitmap::PatBlt", [&] {
    if (target == nullptr || pattern.GetWidth() <= 0 || pattern.GetHeight() <= 0) return;
    const std::uint32_t word = OpacityWord(opacity);
    // The tiling is anchored at the rectangle as passed, before clipping.
    YRect area = rect;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
      target->PatBltKernel<Blend>(area, pattern, source, word, rect.left, rect.top);
    });
  });
}

void YDrawerToYBitmap::BitBlt(const YRect& rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
                              std::int32_t mode) {
  Guarded("YDrawerToYBitmap::BitBlt", [&] {
    if (target == nullptr || !IsDrawingPaintMode(mode)) return;
    YRect area = rect;
    // Copy moves the pixels unchanged, alpha included, whatever the opacity.
    if (mode == kPaintCopy) {
      target->CopyRect(area, source, sourceOrigin.x, sourceOrigin.y);
      return;
    }
    const std::uint32_t word = OpacityWord(opacity);
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { target->BitBltKernel<Blend>(area, source, sourceOrigin, word); });
  });
}

void YDrawerToYBitmap::AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                                 std::int32_t mode) {
  Guarded("YDrawerToYBitmap::AlphaMask", [&] {
    if (target == nullptr) return;
    YRect area = rect;
    const std::uint32_t colorCopy = color;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { target->AlphaMaskKernel<Blend>(area, mask, maskOrigin, colorCopy); });
  });
}
