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
  const YAlphaMask* GetStyleIcon(std::int32_t index) override;
  const YBitmap* GetStyleSymbol(std::int32_t index) override;
  const YFont* GetStyleFont(std::int32_t index) override;
  std::uint32_t GetStyleColor(std::int32_t index) override;
  std::uint32_t AdjustStyleColor(std::uint32_t color) override;
  std::int32_t GetStyleMetric(std::int32_t index) override;
  std::int32_t ScaleX(std::int32_t value) override;
  std::int32_t ScaleY(std::int32_t value) override;
  std::uint8_t GetStateFlags() override;
  void SetStateFlags(std::uint8_t flags) override;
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
};

// The variant with its own style context: style and state queries answered as the bitmap drawer
// does, for the control it paints.
class YStyledOffsetDrawer : public YOwnStyleDrawer<YOffsetDrawer> {
 public:
  YStyledOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride, YDrawerStyle* style, const YDrawOwner* owner)
      : YOwnStyleDrawer<YOffsetDrawer>(style, owner, inner, origin, sizeOverride) {}
};
