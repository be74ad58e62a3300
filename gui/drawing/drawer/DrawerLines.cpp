#include <cmath>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/LineKernels.h"
#include "gui/drawing/drawer/PointShift.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"

// The line operations of the software drawer. A run of LineTo and one-point LineToF calls shares
// the drawer's counter; each kind continues from its own position in the target bitmap, so every
// drawer on one bitmap continues the same run.

namespace {
bool Apart(YPointF a, YPointF b) { return std::fabs(a.x - b.x) >= 1e-10 || std::fabs(a.y - b.y) >= 1e-10; }
}  // namespace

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
