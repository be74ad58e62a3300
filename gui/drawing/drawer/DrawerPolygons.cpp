#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <vector>

#include "foundation/math/Rounding.h"
#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/ColumnSpans.h"
#include "gui/drawing/drawer/PointShift.h"
#include "gui/drawing/drawer/ScanlineFill.h"
#include "gui/drawing/drawer/YColorSource.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YKeptFillSpans.h"

// The filled shapes of the software drawer: the outline becomes an edge table, closing edge
// first, which the scanline filler of the paint mode paints; and the graphs, whose outlines are
// built in the caller's list and filled through the drawer's own FillPolygon.

namespace {
// The sum truncated toward zero; nothing for a sum that is not a finite int32.
std::optional<std::int32_t> TruncatedSum(double value, std::int32_t offset) {
  const double sum = value + offset;
  if (!(sum > -2147483649.0 && sum < 2147483648.0)) return std::nullopt;
  return static_cast<std::int32_t>(sum);
}

std::optional<YPoint> ShiftedPoint(YPointF point, YPoint offset) {
  const std::optional<std::int32_t> x = TruncatedSum(point.x, offset.x);
  const std::optional<std::int32_t> y = TruncatedSum(point.y, offset.y);
  if (!x || !y) return std::nullopt;
  return YPoint{*x, *y};
}

// The outline's edges, closing edge first; false, with the table left unfinished, when a point lies
// outside the integer plane, which makes the whole outline meaningless.
template <class Point>
bool BuildEdgeTable(YPolygonEdgeTable& table, std::span<const Point> points, YPoint offset) {
  if (points.empty()) return true;
  std::optional<YPoint> previous = ShiftedPoint(points.back(), offset);
  for (const Point& point : points) {
    const std::optional<YPoint> current = ShiftedPoint(point, offset);
    if (!previous || !current) return false;
    AppendPolygonEdge(table, *previous, *current);
    previous = current;
  }
  return true;
}

template <class Blend, class Point>
void FillPolygonKernel(YBitmap& target, std::span<const Point> points, YPoint offset, const std::uint32_t& color) {
  YPolygonEdgeTable table;
  if (!BuildEdgeTable(table, points, offset)) return;
  ScanlineFillKernel<Blend>(target, table, color);
}

// The closed outline of a graph down to its base: the curve, then the base under its last and its
// first point.
void AppendBaseCorners(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel) {
  const double base = baseLevel;
  const double lastX = points.GetItems()[points.GetCount() - 1].x;
  const double firstX = points.GetItems()[0].x;
  points.Append(YPointF{lastX, base});
  points.Append(YPointF{firstX, base});
}

template <class Point>
void FillPolygonIn(YBitmap* target, std::span<const Point> points, std::uint32_t color, std::int32_t mode,
                   YPoint offset) {
  Guarded("YDrawerToYBitmap::FillPolygon", [&] {
    if (target == nullptr) return;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { FillPolygonKernel<Blend>(*target, points, offset, color); });
  });
}

// Puts the caller's list back to its entry count on every way out, also when a colour source or
// an allocation throws.
class ListCountRestorer {
 public:
  explicit ListCountRestorer(YAlignedArray<YPointF, 32>& list) : list(list), count(list.GetCount()) {}
  ~ListCountRestorer() {
    while (list.GetCount() > count) list.RemoveAt(list.GetCount() - 1, false);
    // Then the capacity rule; should shrinking find no memory, the larger block is harmless.
    try {
      list.SetCount(count);
    } catch (...) {
    }
  }
  ListCountRestorer(const ListCountRestorer&) = delete;
  ListCountRestorer& operator=(const ListCountRestorer&) = delete;

 private:
  YAlignedArray<YPointF, 32>& list;
  std::int32_t count;
};
}  // namespace

void YDrawerToYBitmap::FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillTriangle", [&] {
    if (target == nullptr) return;
    const YPoint points[3] = {a, b, c};
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { FillTriangleKernel<Blend>(*target, points, color); });
  });
}

void YDrawerToYBitmap::FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode,
                                   YPoint offset) {
  FillPolygonIn(target, points, color, mode, offset);
}

void YDrawerToYBitmap::FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode,
                                   YPoint offset) {
  FillPolygonIn(target, points, color, mode, offset);
}

void YDrawerToYBitmap::PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                            const YColorSource& colors, std::int32_t mode, YPoint offset) {
  if (points.GetCount() < 2) return;
  Guarded("YDrawerToYBitmap::PaintHorizontalGraph", [&] {
    // The fill is the second colour; one that changes along the curve is taken column by column.
    const std::uint32_t start = colors.GetSecondColor(0.0f);
    if (colors.GetSecondColor(0.5f) != start || colors.GetSecondColor(1.0f) != start) {
      PaintHorizontalGraphColumns(points, baseLevel, colors, mode, offset);
      return;
    }
    const ListCountRestorer restorer(points);
    AppendBaseCorners(points, baseLevel);
    const std::uint32_t color = start;
    FillPolygon(std::span<const YPointF>(points.GetItems(), static_cast<std::size_t>(points.GetCount())), color, mode,
                offset);
  });
}

void YDrawer::PaintKeptHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                       const YColorSource& colors, std::int32_t mode, YPoint offset, YKeptFillSpans&) {
  PaintHorizontalGraph(points, baseLevel, colors, mode, offset);
}

void YDrawerToYBitmap::PaintKeptHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                                const YColorSource& colors, std::int32_t mode, YPoint offset,
                                                YKeptFillSpans& kept) {
  Guarded("YDrawerToYBitmap::PaintKeptHorizontalGraph", [&] {
    // Only blended fills of one colour by this class's own FillPolygon are kept; the rest paint as
    // PaintHorizontalGraph does.
    const bool plain = mode == kPaintAlphaBlend && typeid(*this) == typeid(YDrawerToYBitmap) && target != nullptr &&
                       target->GetPixels() != nullptr && points.GetCount() >= 2;
    const std::uint32_t color = plain ? colors.GetSecondColor(0.0f) : 0;
    if (!plain || colors.GetSecondColor(0.5f) != color || colors.GetSecondColor(1.0f) != color) {
      kept.Clear();
      PaintHorizontalGraph(points, baseLevel, colors, mode, offset);
      return;
    }
    const YRect clip = target->GetClipRect();
    const std::int32_t width = target->GetWidth();
    const YKeptTarget on{clip, {width, target->GetHeight()}};
    const std::span<const YPointF> curve(points.GetItems(), static_cast<std::size_t>(points.GetCount()));
    const bool same = kept.valid && kept.base == baseLevel && kept.offset == offset && kept.target == on &&
                      std::equal(curve.begin(), curve.end(), kept.points.begin(), kept.points.end());
    if (!same) {
      kept.Clear();
      kept.points.assign(curve.begin(), curve.end());
      kept.base = baseLevel, kept.offset = offset, kept.target = on;
      YPolygonEdgeTable table;
      {
        const ListCountRestorer restorer(points);
        AppendBaseCorners(points, baseLevel);
        const bool built = BuildEdgeTable(
            table, std::span<const YPointF>(points.GetItems(), static_cast<std::size_t>(points.GetCount())), offset);
        if (!built) table.Clear();
      }
      if (!table.IsEmpty()) {
        SortEdgeTable(table);
        WalkScanlineSpans(table, clip, [&](std::int32_t y, std::int32_t x, std::int32_t count) {
          kept.starts.push_back(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width) +
                                static_cast<std::uint32_t>(x));
          kept.counts.push_back(count);
        });
      }
      kept.valid = true;
    }
    if (kept.starts.empty()) return;
    const YBitmapWriter write(*target);
    for (std::size_t k = 0; k < kept.starts.size(); ++k)
      PaintBlend::BlendRow<PaintBlend::AlphaBlend>(write.Pixels() + kept.starts[k], kept.counts[k], color);
  });
}

void YDrawerToYBitmap::PaintHorizontalGraphColumns(const YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                                   const YColorSource& colors, std::int32_t mode, YPoint offset) {
  // Column by column, from the curve to the base, each in the source's second colour at the
  // column's place along the curve (0 at its first point, 1 at its last).
  const YPointF* p = points.GetItems();
  const std::int32_t n = points.GetCount();
  const double first = p[0].x, last = p[n - 1].x;
  if (!(first > -1e9 && last < 1e9 && last >= first)) return;
  const double span = last - first;
  const auto firstX = static_cast<std::int32_t>(std::ceil(first));
  const auto lastX = static_cast<std::int32_t>(std::floor(last));
  if (lastX < firstX) return;
  std::vector<YColumnSpan> columns(static_cast<std::size_t>(lastX - firstX + 1), YColumnSpan{1, 0, 0});
  std::int32_t segment = 0;
  for (std::int32_t x = firstX; x <= lastX; ++x) {
    while (segment + 2 < n && p[segment + 1].x < x) ++segment;
    const YPointF& a = p[segment];
    const YPointF& b = p[segment + 1];
    const double f = b.x > a.x ? std::clamp((x - a.x) / (b.x - a.x), 0.0, 1.0) : 0.0;
    const double y = a.y + (b.y - a.y) * f;
    if (!(y > -1e9 && y < 1e9)) continue;
    const std::int32_t curve = RoundHalfAwayToInt32(y);
    const float t = span > 0.0 ? static_cast<float>((x - first) / span) : 0.0f;
    columns[static_cast<std::size_t>(x - firstX)] = {std::min(curve, baseLevel) + offset.y,
                                                     std::max(curve, baseLevel) + offset.y, colors.GetSecondColor(t)};
  }
  // Blending, the common case, goes four columns at a time; the other modes one at a time.
  if (mode == kPaintAlphaBlend) {
    if (target != nullptr) AlphaBlendColumnSpans(*target, firstX + offset.x, columns, 0);
    return;
  }
  for (std::int32_t x = firstX; x <= lastX; ++x) {
    const YColumnSpan& column = columns[static_cast<std::size_t>(x - firstX)];
    if (column.top <= column.bottom)
      FillRectangle(YRect{x + offset.x, column.top, x + offset.x, column.bottom}, column.color, mode);
  }
}

void YDrawer::FillColumns(std::int32_t firstX, std::span<const YColumnSpan> columns, std::int32_t mode, YPoint offset) {
  // Wrapping as the offset drawer's additions do.
  const auto at = [](std::int64_t value) { return static_cast<std::int32_t>(value); };
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const YColumnSpan& column = columns[i];
    const std::int32_t x = at(std::int64_t{firstX} + offset.x + static_cast<std::int64_t>(i));
    FillRectangle(YRect{x, at(std::int64_t{column.top} + offset.y), x, at(std::int64_t{column.bottom} + offset.y)},
                  column.color, mode);
  }
}

void YDrawerToYBitmap::FillColumns(std::int32_t firstX, std::span<const YColumnSpan> columns, std::int32_t mode,
                                   YPoint offset) {
  // A drawer of a class of its own may paint its rectangles differently: it gets them one by one.
  if (mode != kPaintAlphaBlend || typeid(*this) != typeid(YDrawerToYBitmap)) {
    YDrawer::FillColumns(firstX, columns, mode, offset);
    return;
  }
  Guarded("YDrawerToYBitmap::FillColumns", [&] {
    const auto x = static_cast<std::int32_t>(std::int64_t{firstX} + offset.x);
    if (target != nullptr) AlphaBlendColumnSpans(*target, x, columns, offset.y);
  });
}

void YDrawerToYBitmap::PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points,
                                                    const YAlignedArray<YPointF, 32>& lowerPoints,
                                                    std::uint32_t color, std::int32_t mode, YPoint offset) {
  if (points.GetCount() < 2) return;
  Guarded("YDrawerToYBitmap::PaintHorizontalIntervalGraph", [&] {
    // The same list twice would read storage that its own growth moves.
    std::optional<YAlignedArray<YPointF, 32>> copy;
    if (&lowerPoints == &points) copy.emplace(lowerPoints);
    const YAlignedArray<YPointF, 32>& lower = copy ? *copy : lowerPoints;
    const ListCountRestorer restorer(points);
    for (std::int32_t i = lower.GetCount() - 1; i >= 0; --i) points.Append(lower.GetItems()[i]);
    const std::uint32_t fillColor = color;
    FillPolygon(std::span<const YPointF>(points.GetItems(), static_cast<std::size_t>(points.GetCount())), fillColor,
                mode, offset);
  });
}
