#pragma once

#include "foundation/system/InterfaceOperations.h"

// The painting operations of a drawer, listed once, in the order of YDrawer's virtual table:
// YDrawer declares them with Y_PURE and Y_SHARED, and a drawer that paints declares its overrides
// with
//   Y_DRAWER_PAINTING_OPERATIONS(Y_OVERRIDE, Y_INHERITED)
//
// - The ByValue entries call AlphaMask and BitBlt of the same drawer with copies: YDrawer's body
//   serves every drawer (SHARED).
// - The font entry draws the text with the rectangle already in target coordinates; painters call
//   YDrawer's AlignedTextOut that takes a font pointer.
// - LineToF() ends the current run of connected lines.
// - The poly entries add the offset to every point.
// - The graphs fill between the curve and the base level, or between two curves sampled at the
//   same x positions. They may build their outline in the first list, which comes back with its
//   points and count (its capacity by the array's shrink rule).
// - SetPixel writes the colour word exactly, alpha included, inside the clip rectangle.
#define Y_DRAWER_PAINTING_OPERATIONS(OPERATION, SHARED)                                                           \
  OPERATION(void, PatBlt,                                                                                         \
            (const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,               \
             std::int32_t mode))                                                                                  \
  OPERATION(void, BitBlt,                                                                                         \
            (const YRect& rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,                \
             std::int32_t mode))                                                                                  \
  OPERATION(void, AlphaMask,                                                                                      \
            (const YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,                   \
             std::int32_t mode))                                                                                  \
  OPERATION(void, StretchBlt,                                                                                     \
            (const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,            \
             std::int32_t mode))                                                                                  \
  OPERATION(void, StretchBlt,                                                                                     \
            (const YRectF& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,           \
             std::int32_t mode))                                                                                  \
  SHARED(void, AlphaMaskByValue,                                                                                  \
            (YRect rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color, std::int32_t mode))      \
  SHARED(void, BitBltByValue,                                                                                     \
            (YRect rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity, std::int32_t mode))   \
  OPERATION(void, StretchBltH,                                                                                    \
            (const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,            \
             std::int32_t mode))                                                                                  \
  OPERATION(void, StretchBltV,                                                                                    \
            (const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,            \
             std::int32_t mode))                                                                                  \
  OPERATION(void, RotatedBlt,                                                                                     \
            (const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,                      \
             std::uint32_t opacity, std::int32_t mode))                                                           \
  OPERATION(void, StretchBltArc,                                                                                  \
            (const YRect& rect, const YBitmap& source, const YRect& sourceRect, double startAngle,                \
             double endAngle, std::uint32_t opacity, std::int32_t mode))                                          \
  OPERATION(void, AlignedTextOut,                                                                                 \
            (const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,                   \
             std::uint32_t color, std::int32_t mode))                                                             \
  OPERATION(void, LineTo, (YPoint point, const YPen& pen))                                                        \
  OPERATION(void, Line, (YPoint from, YPoint to, const YPen& pen))                                                \
  OPERATION(void, LineToF, (YPointF point, const YPen& pen))                                                      \
  OPERATION(void, LineToF, (YPointF from, YPointF to, const YPen& pen))                                           \
  OPERATION(void, LineToF, ())                                                                                    \
  OPERATION(void, Rectangle, (const YRect& rect, std::uint32_t color, std::int32_t mode))                         \
  OPERATION(void, FillRectangle, (const YRect& rect, std::uint32_t color, std::int32_t mode))                     \
  OPERATION(void, FillRectangleGradient,                                                                          \
            (const YRect& rect, std::uint32_t startColor, std::uint32_t endColor, std::int32_t direction,         \
             std::int32_t mode))                                                                                  \
  OPERATION(void, RoundRectangle,                                                                                 \
            (const YRect& rect, std::int32_t cornerSize, std::uint32_t color, std::int32_t mode))                 \
  OPERATION(void, FillRoundRectangle,                                                                             \
            (const YRect& rect, std::int32_t cornerSize, std::uint32_t color, std::int32_t mode))                 \
  OPERATION(void, Circle, (YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode))           \
  OPERATION(void, FillCircle, (YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode))       \
  OPERATION(void, FillTriangle, (YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode))           \
  OPERATION(void, PolyLine, (std::span<const YPoint> points, const YPen& pen, YPoint offset))                     \
  OPERATION(void, PolyLineF, (std::span<const YPointF> points, const YPen& pen, YPoint offset))                   \
  OPERATION(void, FillPolygon,                                                                                    \
            (std::span<const YPoint> points, std::uint32_t color, std::int32_t mode, YPoint offset))              \
  OPERATION(void, FillPolygon,                                                                                    \
            (std::span<const YPointF> points, std::uint32_t color, std::int32_t mode, YPoint offset))             \
  OPERATION(void, PaintHorizontalPolyLine, (std::span<const YPointF> points, const YPen& pen, YPoint offset))     \
  OPERATION(void, PaintHorizontalGraph,                                                                           \
            (YAlignedArray<YPointF, 32> & points, std::int32_t baseLevel, const YColorSource& colors,             \
             std::int32_t mode, YPoint offset))                                                                   \
  OPERATION(void, PaintHorizontalIntervalGraph,                                                                   \
            (YAlignedArray<YPointF, 32> & points, const YAlignedArray<YPointF, 32>& lowerPoints,                  \
             std::uint32_t color, std::int32_t mode, YPoint offset))                                              \
  OPERATION(void, SetPixel, (YPoint point, std::uint32_t color))

// The operations for what seldom changes, in the order of YDrawer's virtual table. YDrawer's
// bodies paint through the plain operations and keep nothing (SHARED there); a drawer that can
// reuse what it kept overrides them.
// - PaintKeptPolyLine paints as PaintHorizontalPolyLine, reusing the walk kept from the last paint
//   of the same points, else keeping this one's.
// - PaintKeptHorizontalGraph paints as PaintHorizontalGraph, reusing the fill kept likewise.
// - FillColumns fills a run of neighbouring columns each in its own colour: column firstX + i from
//   columns[i].top to columns[i].bottom, all moved by the offset; pixels as one FillRectangle per
//   column.
#define Y_DRAWER_KEPT_OPERATIONS(OPERATION)                                                                       \
  OPERATION(void, PaintKeptPolyLine,                                                                              \
            (std::span<const YPointF> points, const YPen& pen, YPoint offset, YKeptLineVisits& kept))             \
  OPERATION(void, PaintKeptHorizontalGraph,                                                                       \
            (YAlignedArray<YPointF, 32> & points, std::int32_t baseLevel, const YColorSource& colors,             \
             std::int32_t mode, YPoint offset, YKeptFillSpans& kept))                                             \
  OPERATION(void, FillColumns,                                                                                    \
            (std::int32_t firstX, std::span<const YColumnSpan> columns, std::int32_t mode, YPoint offset))

// What a drawer overrides that serves every operation, the kept ones too: its size, its clip and
// all the operations. The bitmap drawer (which paints them) and the offset drawer (which passes
// them on) declare them with
//   Y_DRAWER_SURFACE_OVERRIDES
#define Y_DRAWER_SURFACE_OVERRIDES                                                                                \
  std::int32_t GetWidth() override;                                                                               \
  std::int32_t GetHeight() override;                                                                              \
  YRect GetClipRect() override;                                                                                   \
  void SetClipRect(const YRect& rect) override;                                                                   \
  using YDrawer::AlignedTextOut;                                                                                  \
  Y_DRAWER_PAINTING_OPERATIONS(Y_OVERRIDE, Y_INHERITED)                                                           \
  Y_DRAWER_KEPT_OPERATIONS(Y_OVERRIDE)
