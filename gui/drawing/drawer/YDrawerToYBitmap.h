#pragma once

#include "gui/drawing/drawer/YOwnStyleDrawer.h"

class YBitmap;

// The software drawer: paints into a 32-bit YBitmap, clipped to the bitmap's clip rectangle (so
// every drawer on one bitmap shares it). Each painting operation runs in a guard: a YException is
// dropped, anything else logged as "SYSTEM EXCEPTION! YDrawerToYBitmap::<operation>"; pixels
// written before stay. Without a target nothing is drawn, the size is 0 and the clip empty.
class YDrawerToYBitmap : public YOwnStyleDrawer<YDrawer> {
 public:
  YDrawerToYBitmap(YDrawerStyle* style, const YDrawOwner* owner, YBitmap* target = nullptr);

  YBitmap* GetTarget() const { return target; }
  void SetTarget(YBitmap* bitmap) { target = bitmap; }
  std::int32_t GetLineRunCount() const { return lineRunCount; }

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

 private:
  // PaintHorizontalGraph with a fill colour that changes along the curve.
  void PaintHorizontalGraphColumns(const YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                   const YColorSource& colors, std::int32_t mode, YPoint offset);

  YBitmap* target;
  std::int32_t lineRunCount = 0;
};
