// The bitmap drawer's stretched, one-axis, turned and arc blits: guarded dispatchers that resolve
// the paint mode once and run that mode's kernel on the target.
#include <cstdint>
#include <type_traits>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/StretchKernels.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"

namespace {
bool HasPixels(const YBitmap& source) { return source.GetWidth() > 0 && source.GetHeight() > 0; }

// The source rectangle's corners as the kernels' single-precision positions.
struct SourceCorners {
  explicit SourceCorners(const YRect& rect)
      : left(static_cast<float>(rect.left)),
        top(static_cast<float>(rect.top)),
        right(static_cast<float>(rect.right)),
        bottom(static_cast<float>(rect.bottom)) {}
  float left, top, right, bottom;
};

// Runs the mode's instance of the kernel on a copy of the destination the kernel may clip, with
// the blit colour word; nothing without a target, source pixels or a drawing mode.
template <class Kernel>
void BlitInMode(YBitmap* target, const YBitmap& source, const YRect& rect, std::uint32_t opacity, std::int32_t mode,
                Kernel&& kernel) {
  if (target == nullptr || !HasPixels(source) || !IsDrawingPaintMode(mode)) return;
  const std::uint32_t color = PaintBlend::OpacityWord(opacity);
  YRect area = rect;
  PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { kernel.template operator()<Blend>(area, color); });
}
}  // namespace

void YDrawerToYBitmap::StretchBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                  std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::StretchBlt", [&] {
    if (target == nullptr || !IsDrawingPaintMode(mode)) return;
    // Nothing to stretch (an image scaled ahead for the size): a copy of the pixels, which a copy
    // at less than full opacity is not.
    const auto extent = [](std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; };
    if (extent(sourceRect.left, sourceRect.right) == extent(rect.left, rect.right) &&
        extent(sourceRect.top, sourceRect.bottom) == extent(rect.top, rect.bottom) &&
        (mode != kPaintCopy || (opacity & 0xFF) == 0xFF)) {
      BitBlt(rect, source, YPoint{sourceRect.left, sourceRect.top}, opacity, mode);
      return;
    }
    const std::uint32_t color = PaintBlend::OpacityWord(opacity);
    YRect area = rect;
    const SourceCorners s(sourceRect);
    // Copy too: a skin copied again at its size copies the kept samples.
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
      target->StretchBltKernel<Blend>(area, source, s.left, s.top, s.right, s.bottom, color);
    });
  });
}

void YDrawerToYBitmap::StretchBltH(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                   std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::StretchBltH", [&] {
    BlitInMode(target, source, rect, opacity, mode, [&]<class Blend>(YRect& area, const std::uint32_t& color) {
      target->StretchBltHKernel<Blend>(area, &source, static_cast<float>(sourceRect.left), sourceRect.top,
                                       static_cast<float>(sourceRect.right), sourceRect.bottom, &color);
    });
  });
}

void YDrawerToYBitmap::StretchBltV(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                   std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::StretchBltV", [&] {
    BlitInMode(target, source, rect, opacity, mode, [&]<class Blend>(YRect& area, const std::uint32_t& color) {
      target->StretchBltVKernel<Blend>(area, &source, sourceRect.left, static_cast<float>(sourceRect.top),
                                       sourceRect.right, static_cast<float>(sourceRect.bottom), &color);
    });
  });
}

void YDrawerToYBitmap::RotatedBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,
                                  std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::RotatedBlt", [&] {
    const SourceCorners s(sourceRect);
    BlitInMode(target, source, rect, opacity, mode, [&]<class Blend>(YRect& area, const std::uint32_t& color) {
      if constexpr (std::is_same_v<Blend, PaintBlend::Copy>) {
        target->RotatedCopy(area, source, s.left, s.top, s.right, s.bottom, angle, color);
      } else {
        target->RotatedBltKernel<Blend>(area, source, s.left, s.top, s.right, s.bottom, angle, color);
      }
    });
  });
}

void YDrawerToYBitmap::StretchBltArc(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                     double startAngle, double endAngle, std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::StretchBltArc", [&] {
    const SourceCorners s(sourceRect);
    BlitInMode(target, source, rect, opacity, mode, [&]<class Blend>(YRect& area, const std::uint32_t& color) {
      target->StretchBltArcKernel<Blend>(area, source, s.left, s.top, s.right, s.bottom, startAngle, endAngle, color);
    });
  });
}
