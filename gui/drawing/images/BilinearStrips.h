#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gui/drawing/images/PixelSampling.h"
#include "gui/drawing/images/StretchClipping.h"

// The bilinear samples of a clipped stretch, a strip of columns at a time: each sample is exactly
// PixelSampling::Bilinear at the pixel's position, but a source row interpolated across is kept
// while the next destination rows fall between the same source rows (an enlargement reuses each
// pair for several rows) and rows are mixed down four pixels at a time. Works on the stack only.
namespace PixelSampling {

inline constexpr std::int32_t kStripColumns = 256;

// One source row interpolated across at the strip's columns.
inline void InterpolateRow(const std::uint32_t* row, const BilinearCell* cells, std::int32_t count, std::uint32_t* out) {
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    PixelLanes left, right, weight;
    for (int k = 0; k < 4; ++k) {
      left[k] = row[cells[i + k].column];
      right[k] = row[cells[i + k].column + 1];
      weight[k] = cells[i + k].weight;
    }
    const PixelLanes mixed = LerpLanes(left, right, weight);
    std::memcpy(out + i, &mixed, sizeof mixed);
  }
  for (; i < count; ++i) out[i] = LerpPixel(row[cells[i].column], row[cells[i].column + 1], cells[i].weight);
}

// Two adjacent source rows at once, so that both streams of reads are under way together.
inline void InterpolateRows(const std::uint32_t* upperRow, const BilinearCell* cells, std::int32_t count,
                            std::int32_t stride, std::uint32_t* upper, std::uint32_t* lower) {
  const std::uint32_t* lowerRow = upperRow + stride;
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    PixelLanes upperLeft, upperRight, lowerLeft, lowerRight, weight;
    for (int k = 0; k < 4; ++k) {
      const std::int32_t column = cells[i + k].column;
      upperLeft[k] = upperRow[column];
      upperRight[k] = upperRow[column + 1];
      lowerLeft[k] = lowerRow[column];
      lowerRight[k] = lowerRow[column + 1];
      weight[k] = cells[i + k].weight;
    }
    const PixelLanes top = LerpLanes(upperLeft, upperRight, weight);
    const PixelLanes bottom = LerpLanes(lowerLeft, lowerRight, weight);
    std::memcpy(upper + i, &top, sizeof top);
    std::memcpy(lower + i, &bottom, sizeof bottom);
  }
  for (; i < count; ++i) {
    const std::int32_t column = cells[i].column;
    upper[i] = LerpPixel(upperRow[column], upperRow[column + 1], cells[i].weight);
    lower[i] = LerpPixel(lowerRow[column], lowerRow[column + 1], cells[i].weight);
  }
}

// Calls visit(x, y, samples, count) for every row of every strip of the stretch's area, the
// samples of pixels x to x + count - 1 of row y. The source is at least 2 x 2.
template <class Visit>
void VisitBilinearStrips(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                         const YStretchArea& stretch, Visit&& visit) {
  const YRect& area = stretch.area;
  BilinearCell cells[kStripColumns];
  std::uint32_t rowsA[kStripColumns];
  std::uint32_t rowsB[kStripColumns];
  std::uint32_t samples[kStripColumns];
  for (std::int64_t stripLeft = area.left; stripLeft <= area.right; stripLeft += kStripColumns) {
    const auto x = static_cast<std::int32_t>(stripLeft);
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kStripColumns, area.right - stripLeft + 1));
    for (std::int32_t i = 0; i < count; ++i) {
      cells[i] = BilinearAxis(static_cast<float>(x + i - area.left) * stretch.stepX + stretch.sourceLeft, width);
    }
    std::uint32_t* upper = rowsA;
    std::uint32_t* lower = rowsB;
    std::int32_t upperRow = -1;
    std::int32_t lowerRow = -1;
    for (std::int32_t y = area.top; y <= area.bottom; ++y) {
      const BilinearCell cy = BilinearAxis(static_cast<float>(y - area.top) * stretch.stepY + stretch.sourceTop, height);
      if (cy.column != upperRow) {
        if (cy.column == lowerRow) {
          std::swap(upper, lower);
          InterpolateRow(pixels + std::int64_t{cy.column + 1} * width, cells, count, lower);
        } else {
          InterpolateRows(pixels + std::int64_t{cy.column} * width, cells, count, width, upper, lower);
        }
        upperRow = cy.column;
        lowerRow = cy.column + 1;
      }
      const PixelLanes rowWeight = PixelLanes{} + cy.weight;
      std::int32_t i = 0;
      for (; i + 4 <= count; i += 4) {
        PixelLanes top, bottom;
        std::memcpy(&top, upper + i, sizeof top);
        std::memcpy(&bottom, lower + i, sizeof bottom);
        const PixelLanes mixed = LerpLanes(top, bottom, rowWeight);
        std::memcpy(samples + i, &mixed, sizeof mixed);
      }
      for (; i < count; ++i) samples[i] = LerpPixel(upper[i], lower[i], cy.weight);
      visit(x, y, static_cast<const std::uint32_t*>(samples), count);
    }
  }
}

}  // namespace PixelSampling
