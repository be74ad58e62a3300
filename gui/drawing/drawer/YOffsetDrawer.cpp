/*
 * Translates drawing calls from a local coordinate system, whose (0, 0) lies at the origin, into
 * that of the inner drawer. Destination positions go through the Move overloads on the way in,
 * while the size and clip queries subtract the origin on the way out. Source rectangles, lengths,
 * angles, colours and modes pass unchanged. Operations on point arrays move their offset instead
 * of the points. Line position, clip and pixels are left to the inner drawer, so offset drawers
 * can be stacked and their origins add up.
 */
#include "gui/drawing/drawer/YOffsetDrawer.h"

#include "foundation/math/WrappingArithmetic.h"

namespace {
// Plain signed overflow would be undefined in C++; here 2147483647 moved by 1 becomes -2147483648.
YPoint Move(YPoint point, YPoint origin) {
  return YPoint{WrappingAdd(point.x, origin.x), WrappingAdd(point.y, origin.y)};
}
// No wrapping is needed in floating point, and the fraction survives: 2.5 moved by 10 is 12.5.
YPointF Move(YPointF point, YPoint origin) { return YPointF{point.x + origin.x, point.y + origin.y}; }
// All four edges shift alike, so the size stays: (0, 0, 9, 9) moved by (5, 3) is (5, 3, 14, 12).
// The empty (0, 0, -1, -1) becomes (5, 3, 4, 2), still empty.
YRect Move(const YRect& rect, YPoint origin) {
  return YRect{WrappingAdd(rect.left, origin.x), WrappingAdd(rect.top, origin.y), WrappingAdd(rect.right, origin.x),
               WrappingAdd(rect.bottom, origin.y)};
}
YRectF Move(const YRectF& rect, YPoint origin) {
  return YRectF{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}
}  // namespace

// A null inner is accepted: every use below tests it first.
YOffsetDrawer::YOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride) : YDrawer(inner, origin, sizeOverride) {}

// An override of 0 means none was given. Otherwise the result is what remains to the right of the
// origin: an inner width of 800 with origin.x 100 gives 700. It is not clamped, so an origin
// beyond the inner width gives a negative value.
std::int32_t YOffsetDrawer::GetWidth() {
  if (sizeOverride.width != 0) return sizeOverride.width;
  return inner != nullptr ? WrappingSubtract(inner->GetWidth(), origin.x) : 0;
}

// Each axis decides for itself: an override of (200, 0) fixes the width but still takes the height
// from the inner drawer.
std::int32_t YOffsetDrawer::GetHeight() {
  if (sizeOverride.height != 0) return sizeOverride.height;
  return inner != nullptr ? WrappingSubtract(inner->GetHeight(), origin.y) : 0;
}

// An inner clip of (100, 50, 299, 149) with origin (100, 50) is reported as (0, 0, 199, 99), so
// callers can compare it with their own coordinates.
YRect YOffsetDrawer::GetClipRect() {
  if (inner == nullptr) return YRect{};
  const YRect clip = inner->GetClipRect();
  return YRect{WrappingSubtract(clip.left, origin.x), WrappingSubtract(clip.top, origin.y),
               WrappingSubtract(clip.right, origin.x), WrappingSubtract(clip.bottom, origin.y)};
}

// Adds what GetClipRect subtracts, so a clip read here and set again later restores the inner one
// exactly, even after wrapping. The clip belongs to the inner drawer, so a change also affects
// others painting through it.
void YOffsetDrawer::SetClipRect(const YRect& rect) {
  if (inner != nullptr) inner->SetClipRect(Move(rect, origin));
}

void YOffsetDrawer::PatBlt(const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,
                           std::int32_t mode) {
  // Only the destination moves. The source rectangle counts in the pattern's own pixels, and
  // shifting it would pick other pixels.
  if (inner != nullptr) inner->PatBlt(Move(rect, origin), pattern, source, opacity, mode);
}
void YOffsetDrawer::BitBlt(const YRect& rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
                           std::int32_t mode) {
  // sourceOrigin is a position in the source bitmap, so it stays although it is a point like those
  // moved elsewhere.
  if (inner != nullptr) inner->BitBlt(Move(rect, origin), source, sourceOrigin, opacity, mode);
}
void YOffsetDrawer::AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                              std::int32_t mode) {
  if (inner != nullptr) inner->AlphaMask(Move(rect, origin), mask, maskOrigin, color, mode);
}
void YOffsetDrawer::StretchBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                               std::uint32_t opacity, std::int32_t mode) {
  if (inner != nullptr) inner->StretchBlt(Move(rect, origin), source, sourceRect, opacity, mode);
}
void YOffsetDrawer::StretchBlt(const YRectF& rect, const YBitmap& source, const YRect& sourceRect,
                               std::uint32_t opacity, std::int32_t mode) {
  // The fraction is passed on, leaving the rounding to the inner drawer after the move. With
  // halves rounded to even, 0.5 moved by 1 is 1.5 and lands on 2, while rounding first would give
  // 0 and then 1.
  if (inner != nullptr) inner->StretchBlt(Move(rect, origin), source, sourceRect, opacity, mode);
}
void YOffsetDrawer::StretchBltH(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                std::uint32_t opacity, std::int32_t mode) {
  if (inner != nullptr) inner->StretchBltH(Move(rect, origin), source, sourceRect, opacity, mode);
}
void YOffsetDrawer::StretchBltV(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                std::uint32_t opacity, std::int32_t mode) {
  if (inner != nullptr) inner->StretchBltV(Move(rect, origin), source, sourceRect, opacity, mode);
}
void YOffsetDrawer::RotatedBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,
                               std::uint32_t opacity, std::int32_t mode) {
  if (inner != nullptr) inner->RotatedBlt(Move(rect, origin), source, sourceRect, angle, opacity, mode);
}
void YOffsetDrawer::StretchBltArc(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                  double startAngle, double endAngle, std::uint32_t opacity, std::int32_t mode) {
  // A translation does not turn anything, so both angles stay valid as they are.
  if (inner != nullptr)
    inner->StretchBltArc(Move(rect, origin), source, sourceRect, startAngle, endAngle, opacity, mode);
}
// The text rectangle arrives moved already: the drawer's own text layout adds the origin.
void YOffsetDrawer::AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                                   std::uint32_t color, std::int32_t mode) {
  // A Move here would add the origin twice: a left edge of 10 with origin.x 100 arrives as 110 and
  // would end at 210.
  if (inner != nullptr) inner->AlignedTextOut(font, rect, text, textFlags, color, mode);
}
void YOffsetDrawer::LineTo(YPoint point, const YPen& pen) {
  // Only the end is given; the line starts from the position the inner drawer holds, which is
  // already in its coordinates.
  if (inner != nullptr) inner->LineTo(Move(point, origin), pen);
}
void YOffsetDrawer::Line(YPoint from, YPoint to, const YPen& pen) {
  if (inner != nullptr) inner->Line(Move(from, origin), Move(to, origin), pen);
}
void YOffsetDrawer::LineToF(YPointF point, const YPen& pen) {
  if (inner != nullptr) inner->LineToF(Move(point, origin), pen);
}
void YOffsetDrawer::LineToF(YPointF from, YPointF to, const YPen& pen) {
  if (inner != nullptr) inner->LineToF(Move(from, origin), Move(to, origin), pen);
}
void YOffsetDrawer::LineToF() {
  // Carries no coordinates, so there is nothing to move.
  if (inner != nullptr) inner->LineToF();
}
void YOffsetDrawer::Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  if (inner != nullptr) inner->Rectangle(Move(rect, origin), color, mode);
}
void YOffsetDrawer::FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  if (inner != nullptr) inner->FillRectangle(Move(rect, origin), color, mode);
}
void YOffsetDrawer::FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                                          std::int32_t direction, std::int32_t mode) {
  if (inner != nullptr) inner->FillRectangleGradient(Move(rect, origin), startColor, endColor, direction, mode);
}
void YOffsetDrawer::RoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                   std::int32_t mode) {
  // cornerSize is a length, not a position, and must not be moved.
  if (inner != nullptr) inner->RoundRectangle(Move(rect, origin), cornerSize, color, mode);
}
void YOffsetDrawer::FillRoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                       std::int32_t mode) {
  if (inner != nullptr) inner->FillRoundRectangle(Move(rect, origin), cornerSize, color, mode);
}
void YOffsetDrawer::Circle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  // The radius stays: centre (10, 10) with radius 5 and origin (100, 0) becomes (110, 10), still
  // with radius 5.
  if (inner != nullptr) inner->Circle(Move(centre, origin), radius, color, mode);
}
void YOffsetDrawer::FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  if (inner != nullptr) inner->FillCircle(Move(centre, origin), radius, color, mode);
}
void YOffsetDrawer::FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) {
  if (inner != nullptr) inner->FillTriangle(Move(a, origin), Move(b, origin), Move(c, origin), color, mode);
}
// The point arrays stay as they are: the painters add the moved offset to every point.
void YOffsetDrawer::PolyLine(std::span<const YPoint> points, const YPen& pen, YPoint offset) {
  // Point (3, 4) with offset (10, 0) and origin (100, 50) is passed with offset (110, 50) and
  // lands on (113, 54), without a copy of the array.
  if (inner != nullptr) inner->PolyLine(points, pen, Move(offset, origin));
}
void YOffsetDrawer::PolyLineF(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  if (inner != nullptr) inner->PolyLineF(points, pen, Move(offset, origin));
}
void YOffsetDrawer::FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode,
                                YPoint offset) {
  if (inner != nullptr) inner->FillPolygon(points, color, mode, Move(offset, origin));
}
void YOffsetDrawer::FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode,
                                YPoint offset) {
  if (inner != nullptr) inner->FillPolygon(points, color, mode, Move(offset, origin));
}
void YOffsetDrawer::PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  if (inner != nullptr) inner->PaintHorizontalPolyLine(points, pen, Move(offset, origin));
}
void YOffsetDrawer::PaintKeptPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset,
                                      YKeptLineVisits& kept) {
  // The record is filled and compared with the moved offset, so a new origin counts as different
  // points and old visits are not replayed at the wrong place.
  if (inner != nullptr) inner->PaintKeptPolyLine(points, pen, Move(offset, origin), kept);
}
void YOffsetDrawer::FillColumns(std::int32_t firstX, std::span<const YColumnSpan> columns, std::int32_t mode,
                                YPoint offset) {
  // firstX is left alone because the offset already carries the origin; moving both would shift
  // the columns twice.
  if (inner != nullptr) inner->FillColumns(firstX, columns, mode, Move(offset, origin));
}
void YOffsetDrawer::PaintKeptHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                             const YColorSource& colors, std::int32_t mode, YPoint offset,
                                             YKeptFillSpans& kept) {
  // baseLevel stays in the same space as the points and follows them through the offset. The kept
  // spans remember that moved offset, so a changed origin forces a new fill. The points are the
  // caller's own array, so any change the inner drawer makes to them is seen by the caller.
  if (inner != nullptr) inner->PaintKeptHorizontalGraph(points, baseLevel, colors, mode, Move(offset, origin), kept);
}
void YOffsetDrawer::PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                         const YColorSource& colors, std::int32_t mode, YPoint offset) {
  if (inner != nullptr) inner->PaintHorizontalGraph(points, baseLevel, colors, mode, Move(offset, origin));
}
void YOffsetDrawer::PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points,
                                                 const YAlignedArray<YPointF, 32>& lowerPoints, std::uint32_t color,
                                                 std::int32_t mode, YPoint offset) {
  // One offset serves both curves, which keeps the distance between them.
  if (inner != nullptr) inner->PaintHorizontalIntervalGraph(points, lowerPoints, color, mode, Move(offset, origin));
}
void YOffsetDrawer::SetPixel(YPoint point, std::uint32_t color) {
  // Moved before any clip test, since the inner drawer compares it with a clip in its own
  // coordinates.
  if (inner != nullptr) inner->SetPixel(Move(point, origin), color);
}
