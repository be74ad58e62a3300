#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "gui/drawing/drawer/BitmapBlits.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/images/BilinearStrips.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/PixelSampling.h"
#include "gui/drawing/images/RotatedMapping.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/YKeptStretches.h"

// The stretching, one-axis, turned and arc kernels of YBitmap, one instance per paint mode. Each
// gives every sample its effective alpha ((alpha + 1) x opacity) >> 8 and combines it through the
// mode's Apply, exactly as the sampled form of the mode's blend does. Source positions are single
// precision and recomputed from each pixel's integer offset; every position is clamped into the
// source and every write lies inside the clip rectangle.

namespace PaintBlend {

// The blit colour word: the opacity in the top byte (only the low byte of the argument counts).
inline std::uint32_t OpacityWord(std::uint32_t opacity) { return (opacity & 0xFF) << 24 | 0x00FFFFFF; }

template <class Blend>
inline void BlendSample(std::uint32_t& pixel, std::uint32_t sample, std::uint32_t opacity) {
  const std::uint32_t a = Weighted(sample >> 24, opacity);
  if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    // The mix of every colour channel at once: the same arithmetic as AlphaBlend::Apply.
    pixel = (LerpPixel(pixel, sample, a) & 0x00FFFFFF) | (pixel & 0xFF000000);
  } else {
    Blend::Apply(pixel, sample, a);
  }
}

// A run of samples blended into a run of pixels; AlphaBlend four pixels at a time, exactly as one.
template <class Blend>
inline void BlendSamples(std::uint32_t* out, const std::uint32_t* samples, std::int32_t count, std::uint32_t opacity) {
  std::int32_t i = 0;
  if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    using PixelSampling::PixelLanes;
    for (; i + 4 <= count; i += 4) {
      PixelLanes sample, pixel;
      std::memcpy(&sample, samples + i, sizeof sample);
      std::memcpy(&pixel, out + i, sizeof pixel);
      const PixelLanes a = PixelSampling::EffectiveAlphaLanes(sample, opacity);
      pixel = (PixelSampling::LerpLanes(pixel, sample, a) & 0x00FFFFFF) | (pixel & 0xFF000000);
      std::memcpy(out + i, &pixel, sizeof pixel);
    }
  }
  for (; i < count; ++i) BlendSample<Blend>(out[i], samples[i], opacity);
}

// A source bitmap as the kernels read it, in 32-bit pixels: a paletted one through a copy it keeps.
class StretchSource {
 public:
  explicit StretchSource(const YBitmap& source) : bitmap(YBitmap::TrueColorSource(source, converted)) {}
  bool IsUsable() const { return bitmap.GetPixels() != nullptr && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0; }
  std::int32_t Width() const { return bitmap.GetWidth(); }
  std::int32_t Height() const { return bitmap.GetHeight(); }
  // Bitmaps under 2 x 2 are read by nearest pixel, which the bilinear pair cannot serve.
  bool IsNarrow() const { return Width() < 2 || Height() < 2; }
  const std::uint32_t& At(std::int32_t column, std::int32_t row) const {
    return bitmap.GetPixels()[static_cast<std::ptrdiff_t>(row) * Width() + column];
  }
  std::uint32_t Nearest(float x, float y) const {
    return At(PixelSampling::NearestIndex(x, Width()), PixelSampling::NearestIndex(y, Height()));
  }
  std::uint32_t Bilinear(float x, float y) const {
    return PixelSampling::Bilinear(bitmap.GetPixels(), Width(), Height(), x, y);
  }

 private:
  YBitmap converted;
  const YBitmap& bitmap;
};

// The stretched axis of a one-axis blit clipped: the destination span [first, last] cut to
// [clipFirst, clipLast] and past the source's `size` pixels, the source span [s0, s1] moved along
// with it. Returns the source step per destination pixel, taken on the unclipped span.
inline float ClipStretchedSpan(std::int32_t& first, std::int32_t& last, float& s0, float& s1, std::int32_t clipFirst,
                               std::int32_t clipLast, float size) {
  const float step = last == first ? 0.0f : (s1 - s0) / static_cast<float>(std::int64_t{last} - first);
  const float inverse = step == 0 ? 0.0f : 1 / step;
  if (clipFirst > first) {
    s0 = s0 + static_cast<float>(std::int64_t{clipFirst} - first) * step;
    first = clipFirst;
  }
  if (s0 < 0) {
    first = Saturated(first - IntegerPart(s0 * inverse));
    s0 = 0;
  }
  if (last > clipLast) {
    s1 = s1 - static_cast<float>(std::int64_t{last} - clipLast) * step;
    last = clipLast;
  }
  if (s1 >= size) last = std::min(last, Saturated(first + IntegerPart((size - 1 - s0) * inverse)));
  return step;
}

// The repeated axis of a one-axis blit clipped: the span cut to the clip, the first source
// position at 0 or on.
inline void ClipRepeatedSpan(std::int32_t& first, std::int32_t& last, std::int32_t& s0, std::int32_t clipFirst,
                             std::int32_t clipLast) {
  first = std::max(first, clipFirst);
  last = std::min(last, clipLast);
  s0 = std::max(s0, 0);
}

// What the source keeps of a draw of its region (left, top)..(right, bottom) at rect's size, of
// the kind and at the angles: false for a region off whole pixels or a size past every budget.
inline bool KeptKey(const YRect& rect, float left, float top, float right, float bottom, YKeptStretches::Kind kind,
                    double first, double second, YKeptStretches::Key& key) {
  key.source = YRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                     static_cast<std::int32_t>(bottom)};
  if (static_cast<float>(key.source.left) != left || static_cast<float>(key.source.top) != top ||
      static_cast<float>(key.source.right) != right || static_cast<float>(key.source.bottom) != bottom) {
    return false;
  }
  const std::int64_t wide = std::int64_t{rect.right} - rect.left + 1;
  const std::int64_t high = std::int64_t{rect.bottom} - rect.top + 1;
  if (wide > YKeptStretches::kBudgetPixels || high > YKeptStretches::kBudgetPixels) return false;
  key.width = static_cast<std::int32_t>(wide);
  key.height = static_cast<std::int32_t>(high);
  key.kind = kind;
  std::memcpy(&key.firstAngle, &first, sizeof first);
  std::memcpy(&key.secondAngle, &second, sizeof second);
  return true;
}

// Whether pixels first..last of a stretch's axis, cut to start at `first` with its source
// position moved to `start`, sample where the uncut stretch from unclippedFirst at unclippedStart
// does: the same pair and weight each, so that the uncut stretch's kept samples are theirs.
inline bool SamplesAsUncut(std::int32_t first, std::int32_t last, float start, std::int32_t unclippedFirst,
                           float unclippedStart, float step, std::int32_t size) {
  if (first == unclippedFirst) return start == unclippedStart;
  for (std::int32_t i = first; i <= last; ++i) {
    const float cutAt = static_cast<float>(i - first) * step + start;
    const float uncutAt = static_cast<float>(std::int64_t{i} - unclippedFirst) * step + unclippedStart;
    if (cutAt == uncutAt) continue;
    const PixelSampling::BilinearCell cut = PixelSampling::BilinearAxis(cutAt, size);
    const PixelSampling::BilinearCell uncut = PixelSampling::BilinearAxis(uncutAt, size);
    if (cut.column != uncut.column || cut.weight != uncut.weight) return false;
  }
  return true;
}

// The samples the source keeps for the key, made by fill(samples) into zeroed rows the first
// time; null when the budget leaves no room.
template <class Fill>
const std::uint32_t* KeptSamples(const YImage& source, const YKeptStretches::Key& key, Fill&& fill) {
  YKeptStretches& kept = source.KeptStretches();
  if (const std::uint32_t* samples = kept.Find(key)) return samples;
  std::uint32_t* samples = kept.Add(key);
  if (samples != nullptr) fill(samples);
  return samples;
}

// Rows of kept samples blended into the area as a blit blends its pixels (the same arithmetic as
// BlendSample); the samples' first row and column lie at `origin`, `stride` apart. The target's
// known zero area stays known but for the area.
template <class Blend>
void BlendKeptRows(YBitmap& target, std::uint32_t* pixels, const YRect& area, const std::uint32_t* samples,
                   YPoint origin, std::int32_t stride, std::uint32_t opacity) {
  const std::int32_t count = area.right - area.left + 1;
  const std::int32_t width = target.GetWidth();
  const YRect zero = target.GetKnownZeroArea();
  samples += static_cast<std::ptrdiff_t>(area.top - origin.y) * stride + (area.left - origin.x);
  for (std::int32_t y = area.top; y <= area.bottom; ++y, samples += stride) {
    BlendSampledRowBesideZero<Blend>(pixels + static_cast<std::ptrdiff_t>(y) * width + area.left, area.left, y, samples,
                                     count, opacity, zero);
  }
  target.SetChanged();
  if constexpr (std::is_same_v<Blend, AlphaBlend>) target.KeepKnownZeroArea(zero, area);
}

}  // namespace PaintBlend

template <class Blend>
void YBitmap::StretchBltKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                               float sourceRight, float sourceBottom, const std::uint32_t& color) {
  if (paletted || pixels == nullptr) return;
  const YRect unclipped = destination;
  const PaintBlend::StretchSource from(source);
  YStretchArea stretch;
  if (!from.IsUsable() || !ClipStretch(destination, clip, from.Width(), from.Height(), sourceLeft, sourceTop,
                                       sourceRight, sourceBottom, stretch)) {
    return;
  }
  const YRect& area = stretch.area;
  const std::uint32_t opacity = color >> 24;
  if (!from.IsNarrow() && !source.IsPaletted() && sourceLeft >= 0 && sourceTop >= 0 &&
      sourceRight <= static_cast<float>(from.Width() - 1) && sourceBottom <= static_cast<float>(from.Height() - 1)) {
    // Every position samples as the same stretch anywhere does, so its samples are those kept
    // with the source (a cut right or bottom only draws fewer of them; a cut left or top draws
    // them where the moved positions fall on the same pairs at the same weights).
    YKeptStretches::Key key;
    if (PaintBlend::KeptKey(unclipped, sourceLeft, sourceTop, sourceRight, sourceBottom,
                            YKeptStretches::Kind::kStretched, 0, 0, key) &&
        PaintBlend::SamplesAsUncut(area.left, area.right, stretch.sourceLeft, unclipped.left, sourceLeft, stretch.stepX,
                                   from.Width()) &&
        PaintBlend::SamplesAsUncut(area.top, area.bottom, stretch.sourceTop, unclipped.top, sourceTop, stretch.stepY,
                                   from.Height())) {
      const std::uint32_t* samples = PaintBlend::KeptSamples(source, key, [&](std::uint32_t* out) {
        YStretchArea whole = stretch;
        whole.area = YRect{0, 0, key.width - 1, key.height - 1};
        whole.sourceLeft = sourceLeft;
        whole.sourceTop = sourceTop;
        PixelSampling::WriteBilinearStrips(&from.At(0, 0), from.Width(), from.Height(), whole, out, key.width);
      });
      if (samples != nullptr) {
        PaintBlend::BlendKeptRows<Blend>(*this, pixels, area, samples, {unclipped.left, unclipped.top}, key.width,
                                         opacity);
        return;
      }
    }
  }
  if (from.IsNarrow()) {
    for (std::int32_t y = area.top; y <= area.bottom; ++y) {
      const float fy = static_cast<float>(y - area.top) * stretch.stepY + stretch.sourceTop;
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
      for (std::int32_t x = area.left; x <= area.right; ++x) {
        const float fx = static_cast<float>(x - area.left) * stretch.stepX + stretch.sourceLeft;
        PaintBlend::BlendSample<Blend>(row[x], from.Nearest(fx, fy), opacity);
      }
    }
  } else {
    PixelSampling::VisitBilinearStrips(
        &from.At(0, 0), from.Width(), from.Height(), stretch,
        [&](std::int32_t x, std::int32_t y, const std::uint32_t* samples, std::int32_t count) {
          PaintBlend::BlendSamples<Blend>(pixels + static_cast<std::ptrdiff_t>(y) * width + x, samples, count, opacity);
        });
  }
  SetChanged();
}

// Stretched across, repeated down: the repetition stays anchored at the unclipped top.
template <class Blend>
void YBitmap::StretchBltHKernel(YRect& d, const YBitmap* source, float x0, std::int32_t y0, float x1,
                                std::int32_t y1, const std::uint32_t* color) {
  if (paletted || pixels == nullptr || source == nullptr) return;
  if (d.right < d.left || d.bottom < d.top || !(x0 <= x1) || y0 > y1) return;
  const PaintBlend::StretchSource from(*source);
  if (!from.IsUsable()) return;
  const float w = static_cast<float>(from.Width());
  const std::int64_t unclippedTop = d.top;
  const float step = PaintBlend::ClipStretchedSpan(d.left, d.right, x0, x1, clip.left, clip.right, w);
  PaintBlend::ClipRepeatedSpan(d.top, d.bottom, y0, clip.top, clip.bottom);
  if (d.right < d.left || d.bottom < d.top || x0 > w - 1) return;
  const std::int64_t repeat = std::int64_t{std::min(y1, from.Height() - 1)} - y0 + 1;
  if (repeat < 1) return;
  const std::uint32_t opacity = *color >> 24;
  const auto repeatedRow = [&](std::int32_t v) { return static_cast<std::int32_t>(y0 + (v - unclippedTop) % repeat); };
  if (from.IsNarrow()) {
    for (std::int32_t v = d.top; v <= d.bottom; ++v) {
      const std::int32_t sourceRow = repeatedRow(v);
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(v) * width;
      for (std::int32_t i = d.left; i <= d.right; ++i) {
        const float sx = static_cast<float>(i - d.left) * step + x0;
        PaintBlend::BlendSample<Blend>(row[i], from.At(PixelSampling::NearestIndex(sx, from.Width()), sourceRow), opacity);
      }
    }
    SetChanged();
    return;
  }
  // The samples lie on whole source rows: each is that row interpolated across, found a strip of
  // columns at a time.
  PixelSampling::StripColumns columns;
  std::uint32_t samples[PixelSampling::kStripColumns];
  for (std::int64_t stripLeft = d.left; stripLeft <= d.right; stripLeft += PixelSampling::kStripColumns) {
    const auto x = static_cast<std::int32_t>(stripLeft);
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(PixelSampling::kStripColumns, d.right - stripLeft + 1));
    for (std::int32_t i = 0; i < count; ++i) {
      columns.Set(i, PixelSampling::BilinearAxis(static_cast<float>(x + i - d.left) * step + x0, from.Width()));
    }
    for (std::int32_t v = d.top; v <= d.bottom; ++v) {
      PixelSampling::InterpolateRow(&from.At(0, repeatedRow(v)), columns, count, samples);
      PaintBlend::BlendSamples<Blend>(pixels + static_cast<std::ptrdiff_t>(v) * width + x, samples, count, opacity);
    }
  }
  SetChanged();
}

// Stretched down, repeated across: the repetition stays anchored at the unclipped left.
template <class Blend>
void YBitmap::StretchBltVKernel(YRect& d, const YBitmap* source, std::int32_t x0, float y0, std::int32_t x1,
                                float y1, const std::uint32_t* color) {
  if (paletted || pixels == nullptr || source == nullptr) return;
  if (d.right < d.left || d.bottom < d.top || x0 > x1 || !(y0 <= y1)) return;
  const PaintBlend::StretchSource from(*source);
  if (!from.IsUsable()) return;
  const float h = static_cast<float>(from.Height());
  const std::int64_t unclippedLeft = d.left;
  const float step = PaintBlend::ClipStretchedSpan(d.top, d.bottom, y0, y1, clip.top, clip.bottom, h);
  PaintBlend::ClipRepeatedSpan(d.left, d.right, x0, clip.left, clip.right);
  const std::int64_t repeat = std::int64_t{std::min(x1, from.Width() - 1)} - x0 + 1;
  if (d.right < d.left || d.bottom < d.top || y0 > h - 1 || repeat < 1) return;
  const std::uint32_t opacity = *color >> 24;
  for (std::int32_t v = d.top; v <= d.bottom; ++v) {
    const float sy = static_cast<float>(v - d.top) * step + y0;
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(v) * width;
    if (from.IsNarrow()) {
      const std::int32_t nearestRow = PixelSampling::NearestIndex(sy, from.Height());
      for (std::int32_t i = d.left; i <= d.right; ++i) {
        const auto sourceColumn = static_cast<std::int32_t>(x0 + (i - unclippedLeft) % repeat);
        PaintBlend::BlendSample<Blend>(row[i], from.At(sourceColumn, nearestRow), opacity);
      }
      continue;
    }
    // The samples lie on whole source columns: a mix of the row pair only.
    const PixelSampling::BilinearCell cy = PixelSampling::BilinearAxis(sy, from.Height());
    const std::uint32_t* upper = &from.At(0, cy.column);
    const std::uint32_t* lower = upper + from.Width();
    for (std::int32_t i = d.left; i <= d.right; ++i) {
      const auto sourceColumn = static_cast<std::int32_t>(x0 + (i - unclippedLeft) % repeat);
      PaintBlend::BlendSample<Blend>(row[i], LerpPixel(upper[sourceColumn], lower[sourceColumn], cy.weight), opacity);
    }
  }
  SetChanged();
}

template <class Blend>
void YBitmap::RotatedBltKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                               float sourceRight, float sourceBottom, float angle, const std::uint32_t& color) {
  const YRect unclipped = destination;
  if (paletted || pixels == nullptr || ClipToClipRect(destination)) return;
  const PaintBlend::StretchSource from(source);
  if (!from.IsUsable()) return;
  const std::uint32_t opacity = color >> 24;
  if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) {
    // Every position hangs on the pixel's offset in the unclipped rectangle alone, so the turned
    // samples are kept with the source for the whole of it; a pixel the source does not reach
    // keeps 0, whose alpha blends nothing in, as it is left alone here.
    YKeptStretches::Key key;
    if (!source.IsPaletted() && PaintBlend::KeptKey(unclipped, sourceLeft, sourceTop, sourceRight, sourceBottom,
                                                    YKeptStretches::Kind::kTurned, angle, 0, key)) {
      const std::uint32_t* samples = PaintBlend::KeptSamples(source, key, [&](std::uint32_t* out) {
        VisitRotatedPixels(unclipped, unclipped, sourceLeft, sourceTop, sourceRight, sourceBottom, angle,
                           [&](std::int32_t x, std::int32_t y, float sx, float sy) {
                             out[static_cast<std::ptrdiff_t>(y - unclipped.top) * key.width + (x - unclipped.left)] =
                                 from.Bilinear(sx, sy);
                           });
      });
      if (samples != nullptr) {
        PaintBlend::BlendKeptRows<Blend>(*this, pixels, destination, samples, {unclipped.left, unclipped.top},
                                         key.width, opacity);
        return;
      }
    }
  }
  bool drawn = false;
  VisitRotatedPixels(unclipped, destination, sourceLeft, sourceTop, sourceRight, sourceBottom, angle,
                     [&](std::int32_t x, std::int32_t y, float sx, float sy) {
                       PaintBlend::BlendSample<Blend>(pixels[static_cast<std::ptrdiff_t>(y) * width + x],
                                                      from.Bilinear(sx, sy), opacity);
                       drawn = true;
                     });
  if (drawn) SetChanged();
}

// Stretched like StretchBltKernel but sampled by truncation, and only where the pixel's angle
// about the unclipped destination's centre lies in the range: 0 points down, angles grow
// clockwise on the screen, and every angle lies in (0, 2 pi].
template <class Blend>
void YBitmap::StretchBltArcKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                                  float sourceRight, float sourceBottom, double startAngle, double endAngle,
                                  const std::uint32_t& color) {
  if (paletted || pixels == nullptr || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
  const YRect unclipped = destination;
  const double centreX = (static_cast<double>(destination.left) + destination.right) / 2;
  const double centreY = (static_cast<double>(destination.top) + destination.bottom) / 2;
  const PaintBlend::StretchSource from(source);
  YStretchArea stretch;
  if (!from.IsUsable() || !ClipStretch(destination, clip, from.Width(), from.Height(), sourceLeft, sourceTop,
                                       sourceRight, sourceBottom, stretch)) {
    return;
  }
  constexpr double kThreeQuarterTurn = std::numbers::pi * 1.5;
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  constexpr double kTurn = std::numbers::pi * 2;
  const double low = std::min(startAngle, endAngle);
  const double high = std::max(startAngle, endAngle);
  const YRect& area = stretch.area;
  const std::uint32_t opacity = color >> 24;
  const std::int32_t lastColumn = from.Width() - 1;
  const std::int32_t lastRow = from.Height() - 1;
  // Calls visit(x, y, sample) for each pixel of `within` whose angle lies in the range.
  const auto visitArc = [&](const YRect& within, auto&& visit) {
    for (std::int32_t y = within.top; y <= within.bottom; ++y) {
      const double dy = y - centreY;
      const std::int32_t sy =
          TruncatedWithin(static_cast<float>(y - area.top) * stretch.stepY + stretch.sourceTop, 0, lastRow);
      for (std::int32_t x = within.left; x <= within.right; ++x) {
        const double dx = x - centreX;
        const double phi = std::abs(dx) < 1e-10 && std::abs(dy) < 1e-10 ? 0.0 : std::atan2(dy, dx);
        double theta = phi + kThreeQuarterTurn;
        if (theta > kTurn) theta = phi - kQuarterTurn;
        if (!(low <= theta && theta <= high)) continue;
        const std::int32_t sx =
            TruncatedWithin(static_cast<float>(x - area.left) * stretch.stepX + stretch.sourceLeft, 0, lastColumn);
        visit(x, y, from.At(sx, sy));
      }
    }
  };
  if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) {
    // Nothing cut at the start: the arc's samples, 0 (which blends nothing in) off the range, are
    // those of the same arc anywhere, kept with the source.
    YKeptStretches::Key key;
    if (!source.IsPaletted() && area.left == unclipped.left && area.top == unclipped.top && sourceLeft >= 0 &&
        sourceTop >= 0 && sourceRight <= static_cast<float>(lastColumn) && sourceBottom <= static_cast<float>(lastRow) &&
        PaintBlend::KeptKey(unclipped, sourceLeft, sourceTop, sourceRight, sourceBottom, YKeptStretches::Kind::kArc,
                            startAngle, endAngle, key)) {
      const std::uint32_t* samples = PaintBlend::KeptSamples(source, key, [&](std::uint32_t* out) {
        visitArc(unclipped, [&](std::int32_t x, std::int32_t y, std::uint32_t sample) {
          out[static_cast<std::ptrdiff_t>(y - unclipped.top) * key.width + (x - unclipped.left)] = sample;
        });
      });
      if (samples != nullptr) {
        PaintBlend::BlendKeptRows<Blend>(*this, pixels, area, samples, {unclipped.left, unclipped.top}, key.width,
                                         opacity);
        return;
      }
    }
  }
  bool drawn = false;
  visitArc(area, [&](std::int32_t x, std::int32_t y, std::uint32_t sample) {
    PaintBlend::BlendSample<Blend>(pixels[static_cast<std::ptrdiff_t>(y) * width + x], sample, opacity);
    drawn = true;
  });
  if (drawn) SetChanged();
}
