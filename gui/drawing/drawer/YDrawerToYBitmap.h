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

  void PatBlt(const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,
              std::int32_t mode) override;
  void BitBlt(const YRect& rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
              std::int32_t mode) override;
  void AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                 std::int32_t mode) override;
  void StretchBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override;
  // The rectangle rounded to integers, halves to even.
  void StretchBlt(const YRectF& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override;
  void AlphaMaskByValue(YRect rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                        std::int32_t mode) override;
  void BitBltByValue(YRect rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
                     std::int32_t mode) override;
  void StretchBltH(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override;
  void StretchBltV(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override;
  void RotatedBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,
                  std::uint32_t opacity, std::int32_t mode) override;
  void StretchBltArc(const YRect& rect, const YBitmap& source, const YRect& sourceRect, double startAngle,
                     double endAngle, std::uint32_t opacity, std::int32_t mode) override;
  using YDrawer::AlignedTextOut;
  void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                      std::uint32_t color, std::int32_t mode) override;
  void LineTo(YPoint point, const YPen& pen) override;
  void Line(YPoint from, YPoint to, const YPen& pen) override;
  void LineToF(YPointF point, const YPen& pen) override;
  void LineToF(YPointF from, YPointF to, const YPen& pen) override;
  void LineToF() override;
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override;
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override;
  void FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                             std::int32_t direction, std::int32_t mode) override;
  void RoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color, std::int32_t mode) override;
  void FillRoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                          std::int32_t mode) override;
  void Circle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override;
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override;
  void FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) override;
  void PolyLine(std::span<const YPoint> points, const YPen& pen, YPoint offset) override;
  void PolyLineF(std::span<const YPointF> points, const YPen& pen, YPoint offset) override;
  void FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode, YPoint offset) override;
  void FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode, YPoint offset) override;
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) override;
  void PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel, const YColorSource& colors,
                            std::int32_t mode, YPoint offset) override;
  void PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points, const YAlignedArray<YPointF, 32>& lowerPoints,
                                    std::uint32_t color, std::int32_t mode, YPoint offset) override;
  void SetPixel(YPoint point, std::uint32_t color) override;

 private:
  // PaintHorizontalGraph with a fill colour that changes along the curve.
  void PaintHorizontalGraphColumns(const YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                   const YColorSource& colors, std::int32_t mode, YPoint offset);

  YBitmap* target;
  std::int32_t lineRunCount = 0;
};
