/*
 * Turns an outline's sides into edges that run top to bottom, and computes each edge's x on a
 * pixel row. The table is sorted once, so the row walk can take up edges with one forward index;
 * active edges are put back in order as their x values change.
 */
#include "gui/drawing/drawer/ScanlineFill.h"

#include <algorithm>

namespace {
template <class Field>
std::int32_t Compare(Field left, Field right) {
  // Compared, not subtracted: a difference of 64-bit xFixed values may not fit the 32-bit result.
  return left < right ? -1 : (left > right ? 1 : 0);
}
}  // namespace

void SortEdgeTable(YPolygonEdgeTable& table) {
  table.StableSort([](const YPolygonEdge& a, const YPolygonEdge& b) {
    if (std::int32_t c = Compare(a.yTop, b.yTop)) return c;
    if (std::int32_t c = Compare(a.xFixed, b.xFixed)) return c;
    if (std::int32_t c = Compare(a.xBottom, b.xBottom)) return c;
    return Compare(a.xTop, b.xTop);
  });
}

void SortActiveEdges(YActiveEdgeList& active) {
  // Between rows the list is mostly in order already, and a stable sort leaves an ordered list as
  // it is.
  const bool ordered = std::is_sorted(active.begin(), active.end(),
                                      [](const YPolygonEdge& a, const YPolygonEdge& b) { return a.xFixed < b.xFixed; });
  if (ordered) return;
  active.StableSort([](const YPolygonEdge& a, const YPolygonEdge& b) { return Compare(a.xFixed, b.xFixed); });
}

// From (0, 0) to (3, 2), row 1 gives 3 * 1 * 65536 / 2 = 98304, or x = 1.5.
std::int64_t EdgeXOnRow(const YPolygonEdge& edge, std::int64_t row) {
  const std::int64_t top = std::int64_t{edge.xTop} * 65536;
  const std::int64_t height = std::int64_t{edge.yBottom} - edge.yTop;
  if (height == 0) return top;
  const std::int64_t dx = std::int64_t{edge.xBottom} - edge.xTop;
  const std::int64_t rows = row - edge.yTop;
  // Screen-sized edges take the 64-bit product; the rest need 128 bits.
  if (dx > -(1 << 23) && dx < (1 << 23) && rows >= 0 && rows < (1 << 23)) return top + dx * rows * 65536 / height;
  // With ends anywhere in the 32-bit range, the product can near 2^80.
  return top + static_cast<std::int64_t>(static_cast<__int128>(dx) * rows * 65536 / height);
}

void AppendPolygonEdge(YPolygonEdgeTable& table, YPoint previous, YPoint current) {
  if (previous.y == current.y) return;
  const bool downward = previous.y < current.y;
  const YPoint top = downward ? previous : current;
  const YPoint bottom = downward ? current : previous;
  // A side from (4, 9) to (1, 2) is stored with top (1, 2), bottom (4, 9) and direction -1.
  table.Append(YPolygonEdge{std::int64_t{top.x} * 65536, top.x, top.y, bottom.x, bottom.y, downward ? 1 : -1});
}
