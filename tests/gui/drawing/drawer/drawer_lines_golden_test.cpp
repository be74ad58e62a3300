#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/FixedColorSource.h"
#include "tests/support/GoldenImages.h"

namespace drawer_lines_golden_test {

namespace {

constexpr std::int32_t kCell = 32;
constexpr std::int32_t kColumns = 13;

// Soft colour ramps, opaque except a transparent stripe down each cell's left edge and a
// half-transparent band along its top, so that the modes' alpha rules show.
void PaintBackground(YBitmap& sheet) {
  for (std::int32_t y = 0; y < sheet.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < sheet.GetWidth(); ++x) {
      const std::uint32_t alpha = x % kCell < 3 ? 0 : (y % kCell < 3 ? 128 : 255);
      const std::uint32_t red = 96 + static_cast<std::uint32_t>(x % kCell) * 4;
      const std::uint32_t green = 96 + static_cast<std::uint32_t>(y % kCell) * 4;
      const std::uint32_t blue = 64 + static_cast<std::uint32_t>(x * 96 / (sheet.GetWidth() - 1));
      sheet.SetPixel(x, y, alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
}

// Every paint mode in a cell of its own: a half-transparent star and an opaque triangle filled,
// a graph down to the cell's bottom, an integer line, an anti-aliased line, a run of LineTo and a
// double polyline over them. The last row shows the same shapes cut by a clip rectangle.
TEST(DrawerGolden, LinesPolylinesPolygonsAndGraphsInEveryMode) {
  YBitmap sheet(YSize{kColumns * kCell, 3 * kCell});
  PaintBackground(sheet);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  auto paintCell = [&](std::int32_t mode, std::int32_t left, std::int32_t top) {
    const YPoint star[] = {{4, 14}, {28, 6}, {10, 28}, {16, 3}, {26, 26}};
    drawer.FillPolygon(std::span<const YPoint>(star), 0x80F0A020, mode, YPoint{left, top});
    drawer.FillTriangle(YPoint{left + 3, top + 29}, YPoint{left + 12, top + 18}, YPoint{left + 14, top + 30}, 0xFF3080E0,
                        mode);
    YAlignedArray<YPointF, 32> graph;
    for (std::int32_t i = 0; i <= 12; ++i) graph.Append(YPointF{17.0 + i, 24.0 + 4.0 * std::sin(i * 0.7)});
    drawer.PaintHorizontalGraph(graph, 30, FixedColorSource(0xC040E0A0), mode, YPoint{left, top});
    drawer.Line(YPoint{left + 3, top + 4}, YPoint{left + 29, top + 13}, YPen{0xFF20C040, 1, mode});
    drawer.LineToF(YPointF{left + 3.4, top + 30.6}, YPointF{left + 29.7, top + 17.2}, YPen{0xC0FFFFFF, 1, mode});
    drawer.LineToF();
    for (const YPoint p : {YPoint{4, 22}, YPoint{9, 8}, YPoint{14, 22}, YPoint{19, 8}}) {
      drawer.LineTo(YPoint{left + p.x, top + p.y}, YPen{0xFF101010, 1, mode});
    }
    drawer.LineToF();
    const YPointF wave[] = {{3.5, 6.5}, {8.25, 3.0}, {13.0, 9.75}, {17.5, 4.5}, {22.0, 10.0}, {28.5, 5.5}};
    drawer.PolyLineF(wave, YPen{0xE0E03030, 1, mode}, YPoint{left, top});
  };
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    paintCell(mode, ((mode - 1) % kColumns) * kCell, ((mode - 1) / kColumns) * kCell);
  }
  for (std::int32_t column = 0; column < kColumns; ++column) {
    const std::int32_t left = column * kCell, top = 2 * kCell;
    drawer.SetClipRect(YRect{left + 5 + column % 3, top + 4 + column % 5, left + 26 - column % 4, top + 27});
    paintCell(column % 2 == 0 ? kPaintAlphaBlend : kPaintCopy + column % 3, left, top);
  }
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_lines_polygons");
}

}  // namespace

}  // namespace drawer_lines_golden_test
