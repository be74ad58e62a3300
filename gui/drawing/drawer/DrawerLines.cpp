/*
 * Paints straight lines and polylines, with integer or floating-point ends, into the drawer's
 * target bitmap. LineTo, Line, LineToF and the two polylines pick a Blend type from the pen's
 * paint mode and hand each segment to the bitmap's line kernel for that type. The polylines also
 * store their last point as the bitmap's line position, from which a run of LineTo calls under way
 * goes on. PaintKeptPolyLine records the pixels and coverages of a walk in the caller's
 * YKeptLineVisits and paints from that record while the geometry stays equal.
 */
#include <cmath>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/LineKernels.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/PointShift.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YKeptLineVisits.h"

// The line operations of the software drawer. A run of LineTo and one-point LineToF calls shares
// the drawer's counter; each kind continues from its own position in the target bitmap, so every
// drawer on one bitmap continues the same run.

namespace {
// One axis differing by 1e-10 or more is enough; closer points count as one and get no segment.
bool Apart(YPointF a, YPointF b) { return std::fabs(a.x - b.x) >= 1e-10 || std::fabs(a.y - b.y) >= 1e-10; }
}  // namespace

// The first call of a run only stores the point. Later calls draw from the stored position, which
// stays put when the mode does not draw or the point repeats, though the call still counts.
void YDrawerToYBitmap::LineTo(YPoint point, const YPen& pen) {
  Guarded("YDrawerToYBitmap::LineTo", [&] {
    if (target == nullptr) return;
    if (lineRunCount <= 0) {
      target->SetLinePosition(point);
    } else if (IsDrawingPaintMode(pen.paintMode) && point != target->GetLinePosition()) {
      const std::uint32_t color = pen.color;
      PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() {
        target->LineKernel<Blend>(target->GetLinePosition(), point, color);
      });
      target->SetLinePosition(point);
    }
    ++lineRunCount;
  });
}

// Leaves the stored position and the run counter alone, so it can be called in the middle of a
// LineTo run.
void YDrawerToYBitmap::Line(YPoint from, YPoint to, const YPen& pen) {
  Guarded("YDrawerToYBitmap::Line", [&] {
    if (target == nullptr) return;
    const std::uint32_t color = pen.color;
    PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() { target->LineKernel<Blend>(from, to, color); });
  });
}

void YDrawerToYBitmap::LineToF(YPointF point, const YPen& pen) {
  Guarded("YDrawerToYBitmap::LineToF", [&] {
    if (target == nullptr) return;
    // The counter may have been raised by LineTo: then this first floating-point call already
    // draws, from whatever floating-point position the bitmap holds.
    if (lineRunCount <= 0) {
      target->SetLinePositionF(point);
    } else if (IsDrawingPaintMode(pen.paintMode) && Apart(point, target->GetLinePositionF())) {
      const std::uint32_t color = pen.color;
      PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() {
        YPointF from = target->GetLinePositionF();
        YPointF to = point;
        target->LineFKernel<Blend>(from, to, color);
      });
      target->SetLinePositionF(point);
    }
    ++lineRunCount;
  });
}

void YDrawerToYBitmap::LineToF(YPointF from, YPointF to, const YPen& pen) {
  Guarded("YDrawerToYBitmap::LineToF", [&] {
    if (target == nullptr) return;
    const std::uint32_t color = pen.color;
    PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() { target->LineFKernel<Blend>(from, to, color); });
  });
}

// Ends the run for both kinds: the next LineTo or one-point LineToF stores its point and draws
// nothing.
void YDrawerToYBitmap::LineToF() { lineRunCount = 0; }

void YDrawerToYBitmap::PolyLine(std::span<const YPoint> points, const YPen& pen, YPoint offset) {
  Guarded("YDrawerToYBitmap::PolyLine", [&] {
    if (target == nullptr || points.size() < 2) return;
    const std::uint32_t color = pen.color;
    PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() {
      YPoint previous = ShiftedPoint(points[0], offset);
      target->SetLinePosition(previous);
      for (std::size_t i = 1; i < points.size(); ++i) {
        const YPoint current = ShiftedPoint(points[i], offset);
        // A repeated point is passed over, so it adds no segment of zero length.
        if (current == previous) continue;
        target->LineKernel<Blend>(previous, current, color);
        target->SetLinePosition(current);
        previous = current;
      }
    });
  });
}

void YDrawerToYBitmap::PolyLineF(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  Guarded("YDrawerToYBitmap::PolyLine", [&] {
    if (target == nullptr || points.size() < 2) return;
    const std::uint32_t color = pen.color;
    const double dx = offset.x;
    const double dy = offset.y;
    PaintBlend::VisitPaintMode(pen.paintMode, [&]<class Blend>() {
      YPointF previous{points[0].x + dx, points[0].y + dy};
      target->SetLinePositionF(previous);
      for (std::size_t i = 1; i < points.size(); ++i) {
        const YPointF current{points[i].x + dx, points[i].y + dy};
        // previous stays at the last point drawn to, so tiny steps add up: with x at 0, 4e-11,
        // 8e-11 and 1.2e-10, only the last is Apart, and the segment runs to it from 0.
        if (!Apart(previous, current)) continue;
        YPointF from = previous;
        YPointF to = current;
        target->LineFKernel<Blend>(from, to, color);
        target->SetLinePositionF(current);
        previous = current;
      }
    });
  });
}

// The general drawer keeps nothing and leaves the record untouched.
void YDrawer::PaintKeptPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset, YKeptLineVisits&) {
  PaintHorizontalPolyLine(points, pen, offset);
}

void YDrawerToYBitmap::PaintKeptPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset,
                                         YKeptLineVisits& kept) {
  // Only blended lines are kept; the other modes walk as PolyLineF does.
  if (pen.paintMode != kPaintAlphaBlend || target == nullptr || target->GetPixels() == nullptr || points.size() < 2) {
    kept.Clear();
    PolyLineF(points, pen, offset);
    return;
  }
  Guarded("YDrawerToYBitmap::PaintKeptPolyLine", [&] {
    const double dx = offset.x;
    const double dy = offset.y;
    const auto moved = [&](std::size_t i) { return YPointF{points[i].x + dx, points[i].y + dy}; };
    const YRect clip = target->GetClipRect();
    const std::int32_t width = target->GetWidth();
    const YKeptTarget on{clip, {width, target->GetHeight()}};
    // The record is reused only for the same clip, bitmap size and shifted points, compared
    // exactly. The colour is not compared, since it is applied afresh below: a recoloured line
    // needs no new walk.
    bool same = kept.valid && kept.points.size() == points.size() && kept.target == on;
    for (std::size_t i = 0; same && i < points.size(); ++i) same = kept.points[i] == moved(i);
    const std::uint32_t color = pen.color;
    const std::uint32_t alpha = color >> 24;
    if (!same) {
      kept.Clear();
      kept.target = on;
      for (std::size_t i = 0; i < points.size(); ++i) kept.points.push_back(moved(i));
      const auto visit = [&](std::int32_t x, std::int32_t y, std::uint8_t coverage) {
        // The index is y * width + x, so x 5, y 2 in a bitmap 100 wide gives 205. It holds for
        // that width only, which is why the size is part of the comparison.
        kept.pixels.push_back(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width) +
                              static_cast<std::uint32_t>(x));
        kept.coverages.push_back(coverage);
      };
      YPointF previous = kept.points[0];
      for (std::size_t i = 1; i < points.size(); ++i) {
        const YPointF current = kept.points[i];
        if (!Apart(previous, current)) continue;
        YPointF from = previous;
        YPointF to = current;
        WalkLineF(clip, from, to, visit);
        previous = current;
      }
      kept.end = previous;
      // Raised last, once the points, pixels, coverages and end all belong to the new line.
      kept.valid = true;
    }
    // Done on reuse too, and before the empty return, so the position moves even if the line lies
    // wholly outside the clip.
    target->SetLinePositionF(kept.end);
    if (kept.pixels.empty()) return;
    const YBitmapWriter write(*target);
    std::uint32_t* const pixels = write.Pixels();
    // Entry k of both lists is one visit. A pixel visited by two segments is listed twice and
    // blended twice, in walking order.
    for (std::size_t k = 0; k < kept.pixels.size(); ++k)
      PaintBlend::AlphaBlend::Apply(pixels[kept.pixels[k]], color, PaintBlend::Weighted(alpha, kept.coverages[k]));
  });
}
