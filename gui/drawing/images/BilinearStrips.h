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
// How many destination rows ahead a strip asks for its source rows.
inline constexpr std::int32_t kPrefetchRows = 2;

// Where a strip's columns sample: the left pixel of each pair and the right one's weight.
struct StripColumns {
  std::int32_t column[kStripColumns];
  std::uint32_t weight[kStripColumns];
  LaneWeights lanes[kStripColumns / 4];  // the weights of each four columns, prepared
};

inline void PrepareStripWeights(StripColumns& columns, std::int32_t count) {
  for (std::int32_t i = 0; i + 4 <= count; i += 4) {
    PixelLanes weight;
    std::memcpy(&weight, columns.weight + i, sizeof weight);
    columns.lanes[i / 4] = PrepareLaneWeights(weight);
  }
}

// The pairs (row[c0], row[c0 + 1]) and (row[c1], row[c1 + 1]), each read as one 8-byte word.
inline PixelLanes TwoPairs(const std::uint32_t* row, std::int32_t c0, std::int32_t c1) {
  typedef std::uint64_t PairLanes __attribute__((vector_size(16)));
  std::uint64_t first;
  std::uint64_t second;
  std::memcpy(&first, row + c0, sizeof first);
  std::memcpy(&second, row + c1, sizeof second);
  return (PixelLanes)(PairLanes{first, second});
}

// Pixels i to i + 3 of one source row interpolated across.
inline PixelLanes InterpolateFour(const std::uint32_t* row, const StripColumns& columns, std::int32_t i) {
  const PixelLanes low = TwoPairs(row, columns.column[i], columns.column[i + 1]);
  const PixelLanes high = TwoPairs(row, columns.column[i + 2], columns.column[i + 3]);
  return LerpLanes(__builtin_shufflevector(low, high, 0, 2, 4, 6), __builtin_shufflevector(low, high, 1, 3, 5, 7),
                   columns.lanes[i / 4]);
}

inline std::uint32_t InterpolateOne(const std::uint32_t* row, const StripColumns& columns, std::int32_t i) {
  return LerpPixel(row[columns.column[i]], row[columns.column[i] + 1], columns.weight[i]);
}

// One source row, or two adjacent ones together (both streams of reads under way at once),
// interpolated across at the strip's columns.
inline void InterpolateRow(const std::uint32_t* row, const StripColumns& columns, std::int32_t count, std::uint32_t* out) {
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const PixelLanes mixed = InterpolateFour(row, columns, i);
    std::memcpy(out + i, &mixed, sizeof mixed);
  }
  for (; i < count; ++i) out[i] = InterpolateOne(row, columns, i);
}

inline void InterpolateRows(const std::uint32_t* upperRow, const std::uint32_t* lowerRow, const StripColumns& columns,
                            std::int32_t count, std::uint32_t* upper, std::uint32_t* lower) {
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const PixelLanes top = InterpolateFour(upperRow, columns, i);
    const PixelLanes bottom = InterpolateFour(lowerRow, columns, i);
    std::memcpy(upper + i, &top, sizeof top);
    std::memcpy(lower + i, &bottom, sizeof bottom);
  }
  for (; i < count; ++i) {
    upper[i] = InterpolateOne(upperRow, columns, i);
    lower[i] = InterpolateOne(lowerRow, columns, i);
  }
}

// The pair of source rows that row y of the stretch's area falls between.
inline BilinearCell StretchRowCell(const YStretchArea& stretch, std::int32_t y, std::int32_t height) {
  return BilinearAxis(static_cast<float>(y - stretch.area.top) * stretch.stepY + stretch.sourceTop, height);
}

// Calls visit(x, y, samples, count) for rows top to bottom (within the area) of every strip of the
// stretch's area, the samples of pixels x to x + count - 1 of row y. rowAt(i) gives source row i;
// only the rows of StretchRowCell's pairs are asked for. The source is at least 2 x 2.
template <class RowAt, class Visit>
void VisitBilinearStripRows(RowAt&& rowAt, std::int32_t width, std::int32_t height, const YStretchArea& stretch,
                            std::int32_t top, std::int32_t bottom, Visit&& visit) {
  const YRect& area = stretch.area;
  StripColumns columns;
  std::uint32_t rowsA[kStripColumns];
  std::uint32_t rowsB[kStripColumns];
  std::uint32_t samples[kStripColumns];
  for (std::int64_t stripLeft = area.left; stripLeft <= area.right; stripLeft += kStripColumns) {
    const auto x = static_cast<std::int32_t>(stripLeft);
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kStripColumns, area.right - stripLeft + 1));
    for (std::int32_t i = 0; i < count; ++i) {
      const BilinearCell cell =
          BilinearAxis(static_cast<float>(x + i - area.left) * stretch.stepX + stretch.sourceLeft, width);
      columns.column[i] = cell.column;
      columns.weight[i] = cell.weight;
    }
    PrepareStripWeights(columns, count);
    const std::int32_t firstColumn = std::min(columns.column[0], columns.column[count - 1]);
    const std::int32_t readCount = std::max(columns.column[0], columns.column[count - 1]) + 2 - firstColumn;
    std::uint32_t* upper = rowsA;
    std::uint32_t* lower = rowsB;
    std::int32_t upperRow = -1;
    std::int32_t lowerRow = -1;
    std::int32_t prefetchedRow = -1;
    const std::int32_t last = std::min(bottom, area.bottom);
    for (std::int32_t y = std::max(top, area.top); y <= last; ++y) {
      const BilinearCell cy = StretchRowCell(stretch, y, height);
      if (y + kPrefetchRows <= last) {
        const std::int32_t ahead = StretchRowCell(stretch, y + kPrefetchRows, height).column;
        if (ahead != prefetchedRow) {
          PrefetchPixels(rowAt(ahead) + firstColumn, readCount);
          PrefetchPixels(rowAt(ahead + 1) + firstColumn, readCount);
          prefetchedRow = ahead;
        }
      }
      if (cy.column != upperRow) {
        if (cy.column == lowerRow) {
          std::swap(upper, lower);
          InterpolateRow(rowAt(cy.column + 1), columns, count, lower);
        } else {
          InterpolateRows(rowAt(cy.column), rowAt(cy.column + 1), columns, count, upper, lower);
        }
        upperRow = cy.column;
        lowerRow = cy.column + 1;
      }
      const LaneWeights rowWeight = PrepareLaneWeights(PixelLanes{} + cy.weight);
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

// Every row of the stretch's area from a source in memory.
template <class Visit>
void VisitBilinearStrips(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                         const YStretchArea& stretch, Visit&& visit) {
  VisitBilinearStripRows([&](std::int32_t row) { return pixels + std::int64_t{row} * width; }, width, height, stretch,
                         stretch.area.top, stretch.area.bottom, visit);
}

}  // namespace PixelSampling
