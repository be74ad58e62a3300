#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/containers/YAlignedArray.h"
#include "gui/drawing/drawer/BitmapShapes.h"
#include "gui/drawing/images/YBitmap.h"

// One non-horizontal edge of a filled outline (yTop < yBottom). xFixed is the edge's x on the row
// being filled in signed 16.16 fixed point, held in 64 bits so that outlines reaching beyond
// x = +-32767 still fill correctly; builders set it to xTop * 65536.
struct YPolygonEdge {
  std::int64_t xFixed;
  std::int32_t xTop;
  std::int32_t yTop;
  std::int32_t xBottom;
  std::int32_t yBottom;
  // +1 where the outline runs downward along the edge, -1 where it runs upward.
  std::int32_t direction;
};

using YPolygonEdgeTable = YAlignedArray<YPolygonEdge, 0>;
// The edges crossing the current row; shapes of up to 16 crossings need no heap block.
using YActiveEdgeList = YAlignedArray<YPolygonEdge, 16>;

// Stable, by yTop, then xFixed, xBottom and xTop.
void SortEdgeTable(YPolygonEdgeTable& table);
// Stable, by xFixed.
void SortActiveEdges(YActiveEdgeList& active);

// The edge's xFixed on a row, computed from its ends (nothing accumulates from row to row), the
// quotient truncated toward zero; exactly xBottom * 65536 on the row yBottom.
std::int64_t EdgeXOnRow(const YPolygonEdge& edge, std::int64_t row);

// The outline's side from previous to current; a horizontal side (or none at all) adds nothing.
void AppendPolygonEdge(YPolygonEdgeTable& table, YPoint previous, YPoint current);

namespace PaintBlend {
// A whole-pixel row, by the row kernels where a mode has one.
template <class Blend>
void BlendRow(std::uint32_t* row, std::int32_t count, std::uint32_t color) {
  const std::uint32_t a = color >> 24;
  if constexpr (std::is_same_v<Blend, Copy>) {
    std::fill(row, row + count, color);
    return;
  } else if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    if (a == 0) return;
    if (a < 255) {
      AlphaBlendRow(row, count, color, a);
      return;
    }
    // Opaque: the colour's channels replace the pixel's, whose alpha stays.
    const std::uint32_t channels = color & 0x00FFFFFF;
    for (std::int32_t i = 0; i < count; ++i) row[i] = (row[i] & 0xFF000000) | channels;
    return;
  } else if constexpr (std::is_same_v<Blend, Add>) {
    AddRow(row, count, color, a);
    return;
  } else if constexpr (std::is_same_v<Blend, Subtract>) {
    SubtractRow(row, count, color, a);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) Blend::Apply(row[i], color, a);
}
}  // namespace PaintBlend

// Walks the area that the closed outline of the sorted table's edges encloses by the non-zero
// winding rule, the outline itself included, and hands each row's spans inside the clip to
// visit(y, first x, pixel count), left to right and top to bottom; no pixel is handed twice. Rows
// above the clip rectangle are not walked: the first row visited gets every edge's x from the
// formula.
template <class Visit>
void WalkScanlineSpans(const YPolygonEdgeTable& table, const YRect& clip, Visit&& visit) {
  if (table.IsEmpty()) return;
  const YPolygonEdge* const edges = table.GetItems();
  const std::int32_t count = table.GetCount();

  YActiveEdgeList active;
  std::int64_t y = edges[0].yTop;
  std::int32_t next = 0;
  if (y < clip.top) {
    y = clip.top;
    for (; next < count && edges[next].yTop <= y; ++next) {
      if (edges[next].yBottom < y) continue;
      YPolygonEdge edge = edges[next];
      edge.xFixed = EdgeXOnRow(edge, y);
      active.Append(edge);
    }
    SortActiveEdges(active);
  } else {
    for (; next < count && edges[next].yTop == y; ++next) active.Append(edges[next]);
  }

  while (!active.IsEmpty() && y <= clip.bottom) {
    const YPolygonEdge* const row = active.GetItems();
    const std::int32_t crossings = active.GetCount();
    auto weight = [y](const YPolygonEdge& edge) {
      return y > edge.yTop && y < edge.yBottom ? 2 * edge.direction : edge.direction;
    };
    std::int64_t nextFree = clip.left;
    for (std::int32_t k = 0; k < crossings;) {
      const std::int64_t open = (row[k].xFixed + 65535) >> 16;
      const std::int64_t xs = std::max(open, nextFree);
      if (xs > clip.right) break;
      std::int32_t sum = weight(row[k]);
      std::int32_t j = k;
      while (sum != 0 && ++j < crossings) sum += weight(row[j]);
      // Only a table that is not one closed outline leaves the sum open.
      assert(j < crossings);
      if (j >= crossings) break;
      // A span too thin to hold a pixel keeps the one at its left crossing. That pixel counts
      // before the clip is applied, so a repaint cut at any column paints what a whole one does.
      const std::int64_t last = std::max(row[j].xFixed >> 16, open);
      if (last >= clip.left) {
        const std::int64_t xe = std::min<std::int64_t>(last, clip.right);
        // Otherwise the span before covered all of this one already.
        if (xe >= xs) {
          visit(static_cast<std::int32_t>(y), static_cast<std::int32_t>(xs), static_cast<std::int32_t>(xe - xs + 1));
          nextFree = xe + 1;
        }
      }
      k = j + 1;
    }

    for (std::int32_t i = 0; i < active.GetCount();) {
      YPolygonEdge& edge = active.GetItems()[i];
      if (y >= edge.yBottom) {
        active.RemoveAt(i, false);
        continue;
      }
      edge.xFixed = EdgeXOnRow(edge, y + 1);
      ++i;
    }
    for (; next < count && edges[next].yTop == y + 1; ++next) active.Append(edges[next]);
    SortActiveEdges(active);
    ++y;
  }
}

// Fills the area that the closed outline of the table's edges encloses by the non-zero winding
// rule, the outline itself included, in one paint mode at the colour's own alpha; no pixel is
// painted twice. Sorts the table.
template <class Blend>
void ScanlineFillKernel(YBitmap& target, YPolygonEdgeTable& table, const std::uint32_t& color) {
  if (table.IsEmpty()) return;
  SortEdgeTable(table);
  if (target.GetPixels() == nullptr) return;
  const std::int32_t width = target.GetWidth();
  // Made at the first span: an outline that paints nothing leaves the bitmap unchanged.
  std::optional<YBitmapWriter> write;
  WalkScanlineSpans(table, target.GetClipRect(), [&](std::int32_t y, std::int32_t x, std::int32_t count) {
    if (!write) write.emplace(target);
    PaintBlend::BlendRow<Blend>(write->Pixels() + static_cast<std::ptrdiff_t>(y) * width + x, count, color);
  });
}

// The triangle's sides point 2 to 0, 0 to 1 and 1 to 2, filled in the kernel's paint mode.
template <class Blend>
void FillTriangleKernel(YBitmap& target, const YPoint (&points)[3], const std::uint32_t& color) {
  YPolygonEdgeTable table;
  AppendPolygonEdge(table, points[2], points[0]);
  AppendPolygonEdge(table, points[0], points[1]);
  AppendPolygonEdge(table, points[1], points[2]);
  const std::uint32_t fillColor = color;
  ScanlineFillKernel<Blend>(target, table, fillColor);
}
