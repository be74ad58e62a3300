#pragma once

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YOwnStyleDrawer.h"

// Moves every coordinate by the origin and passes the call to the inner drawer; the clip
// rectangle comes back with the origin subtracted. It never clips, rounds or checks: the inner
// drawer does. The additions wrap in two's complement, and without an inner drawer nothing is
// passed on. This variant hands the style and state queries to the inner drawer.
class YOffsetDrawer : public YDrawer {
 public:
  YOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride = {});

  std::int32_t GetWidth() override;
  std::int32_t GetHeight() override;
  YRect GetClipRect() override;
  void SetClipRect(const YRect& rect) override;

  using YDrawer::AlignedTextOut;
  Y_DRAWER_PAINTING_OPERATIONS(Y_OVERRIDE, Y_INHERITED)
  void PaintKeptPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset, YKeptLineVisits& kept) override;
  void FillColumns(std::int32_t firstX, std::span<const YColumnSpan> columns, std::int32_t mode, YPoint offset) override;
  void PaintKeptHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel, const YColorSource& colors,
                                std::int32_t mode, YPoint offset, YKeptFillSpans& kept) override;
};

// The variant with its own style context: style and state queries answered as the bitmap drawer
// does, for the control it paints.
class YStyledOffsetDrawer : public YOwnStyleDrawer<YOffsetDrawer> {
 public:
  YStyledOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride, YDrawerStyle* style, const YDrawOwner* owner)
      : YOwnStyleDrawer<YOffsetDrawer>(style, owner, inner, origin, sizeOverride) {}
};
