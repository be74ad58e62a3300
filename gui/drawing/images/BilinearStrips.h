#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dsp/kernels/SimdKernelTable.h"
#include "gui/drawing/images/PixelSampling.h"
#include "gui/drawing/images/StretchClipping.h"

// The bilinear samples of a clipped stretch, a strip of columns at a time: each sample is exactly
// PixelSampling::Bilinear at the pixel's position, but a source row interpolated across is kept
// while the next destination rows fall between the same source rows (an enlargement reuses each
// pair for several rows); rows are mixed through the kernel table. Works on the stack only.
namespace PixelSampling {

// A strip's columns and its three rows (24 KB) stay in the first-level cache; strips of 256 read
// each source row in runs half as long and ran a reduction about ten percent slower.
inline constexpr std::int32_t kStripColumns = 512;
// How many destination rows ahead a strip asks for its source rows, and how much of each row a
// reduction asks for (four cache lines).
inline constexpr std::int32_t kPrefetchRows = 2;
inline constexpr std::int32_t kReductionPrefetchPixels = 64;

// The two pixels' weights of a pair, 256 at the ends so that the mix gives that pixel exactly, as
// LerpPixel does.
inline std::uint16_t FirstWeight(std::uint32_t weight) {
  return static_cast<std::uint16_t>(weight == 0 ? 256 : 255 - weight);
}
inline std::uint16_t SecondWeight(std::uint32_t weight) {
  return static_cast<std::uint16_t>(weight == 255 ? 256 : weight);
}

// The same weights as the byte multiplies of the mix of two rows in one pass take them, first | second
// << 8 adding up to 255, and the rounding that makes a position on a pixel give it exactly.
inline std::uint16_t PairWeights(std::uint32_t weight) {
  return static_cast<std::uint16_t>((255 - weight) | weight << 8);
}
inline std::uint16_t PairRounding(std::uint32_t weight) {
  return static_cast<std::uint16_t>(weight == 0 || weight == 255 ? 255 : 0);
}

// Where a strip's columns sample: the left pixel of each pair, and the two pixels' weights for
// each channel, 256 at the ends so that the mix gives that pixel exactly, as LerpPixel does; and
// the same weights as PairWeights and PairRounding give them.
struct StripColumns {
  std::int32_t column[kStripColumns];
  std::uint16_t first[4 * kStripColumns];
  std::uint16_t second[4 * kStripColumns];
  std::uint16_t pairs[4 * kStripColumns];
  std::uint16_t roundings[4 * kStripColumns];

  void Set(std::int32_t i, BilinearCell cell) {
    column[i] = cell.column;
    std::fill_n(first + 4 * i, 4, FirstWeight(cell.weight));
    std::fill_n(second + 4 * i, 4, SecondWeight(cell.weight));
    std::fill_n(pairs + 4 * i, 4, PairWeights(cell.weight));
    std::fill_n(roundings + 4 * i, 4, PairRounding(cell.weight));
  }
};

// One source row interpolated across at the strip's columns.
inline void InterpolateRow(const std::uint32_t* row, const StripColumns& columns, std::int32_t count, std::uint32_t* out) {
  SimdKernelTable::Get<KernelSlot::MixPixelPairs>()(row, columns.column, columns.first, columns.second, count, out);
}

// The pair of source rows that row y of the stretch's area falls between.
inline BilinearCell StretchRowCell(const YStretchArea& stretch, std::int32_t y, std::int32_t height) {
  return BilinearAxis(static_cast<float>(y - stretch.area.top) * stretch.stepY + stretch.sourceTop, height);
}

// Calls visit(x, y, samples, count) for rows top to bottom (within the area) of every strip of the
// stretch's area, the samples of pixels x to x + count - 1 of row y. rowAt(i) gives source row i;
// only the rows of StretchRowCell's pairs are asked for. The source is at least 2 x 2. A row mixed
// from two source rows goes where mixInto(x, y) points, when it gives a place, so that a caller
// who keeps the samples needs no copy of them (samples is then that place).
template <class RowAt, class Visit, class MixInto>
void VisitBilinearStripRows(RowAt&& rowAt, std::int32_t width, std::int32_t height, const YStretchArea& stretch,
                            std::int32_t top, std::int32_t bottom, Visit&& visit, MixInto&& mixInto) {
  const YRect& area = stretch.area;
  StripColumns columns;
  std::uint32_t rowsA[kStripColumns];
  std::uint32_t rowsB[kStripColumns];
  std::uint32_t samples[kStripColumns];
  for (std::int64_t stripLeft = area.left; stripLeft <= area.right; stripLeft += kStripColumns) {
    const auto x = static_cast<std::int32_t>(stripLeft);
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kStripColumns, area.right - stripLeft + 1));
    for (std::int32_t i = 0; i < count; ++i) {
      columns.Set(i, BilinearAxis(static_cast<float>(x + i - area.left) * stretch.stepX + stretch.sourceLeft, width));
    }
    const std::int32_t firstColumn = std::min(columns.column[0], columns.column[count - 1]);
    const std::int32_t readCount = std::max(columns.column[0], columns.column[count - 1]) + 2 - firstColumn;
    std::uint32_t* upper = rowsA;
    std::uint32_t* lower = rowsB;
    std::int32_t upperRow = -1;
    std::int32_t lowerRow = -1;
    std::int32_t prefetchedRow = -1;
    // An enlargement asks for its rows ahead whole. A reduction asks for the first lines of each
    // row only: every row starts a page, where the processor's own prefetcher starts over and then
    // follows the row. Whole rows asked for made reductions by two and by five a tenth slower; the
    // first lines alone made a reduction by five a tenth faster and one by two a little.
    const std::int32_t prefetchCount =
        std::abs(stretch.stepY) < 1.0f ? readCount : std::min(readCount, kReductionPrefetchPixels);
    const std::int32_t last = std::min(bottom, area.bottom);
    for (std::int32_t y = std::max(top, area.top); y <= last; ++y) {
      const BilinearCell cy = StretchRowCell(stretch, y, height);
      if (y + kPrefetchRows <= last) {
        const std::int32_t ahead = StretchRowCell(stretch, y + kPrefetchRows, height).column;
        if (ahead != prefetchedRow) {
          PrefetchPixels(rowAt(ahead) + firstColumn, prefetchCount);
          PrefetchPixels(rowAt(ahead + 1) + firstColumn, prefetchCount);
          prefetchedRow = ahead;
        }
      }
      // A pair of rows that the rows held would not spare interpolating and the next row's pair
      // does not share is mixed in one pass, its rows never stored interpolated across.
      const bool heldOrShared = cy.column == upperRow || cy.column == lowerRow ||
                                (y < last && std::abs(StretchRowCell(stretch, y + 1, height).column - cy.column) < 2);
      if (!heldOrShared) {
        std::uint32_t* into = mixInto(x, y);
        if (into == nullptr) into = samples;
        SimdKernelTable::Get<KernelSlot::MixPixelPairsAcrossRows>()(
            rowAt(cy.column), rowAt(cy.column + 1), columns.column, columns.first, columns.second, columns.pairs,
            columns.roundings, FirstWeight(cy.weight), SecondWeight(cy.weight), PairWeights(cy.weight),
            PairRounding(cy.weight), count, into);
        visit(x, y, into, count);
        continue;
      }
      if (cy.column != upperRow) {
        if (cy.column == lowerRow) {
          std::swap(upper, lower);
        } else {
          InterpolateRow(rowAt(cy.column), columns, count, upper);
        }
        InterpolateRow(rowAt(cy.column + 1), columns, count, lower);
        upperRow = cy.column;
        lowerRow = cy.column + 1;
      }
      // A row on a source row is that row as it is.
      const std::uint32_t* mixed = cy.weight == 0 ? upper : cy.weight == 255 ? lower : nullptr;
      if (mixed == nullptr) {
        std::uint32_t* into = mixInto(x, y);
        if (into == nullptr) into = samples;
        SimdKernelTable::Get<KernelSlot::MixPixelRows>()(upper, lower, static_cast<std::uint16_t>(255 - cy.weight),
                                                         static_cast<std::uint16_t>(cy.weight), count, into);
        mixed = into;
      }
      visit(x, y, mixed, count);
    }
  }
}

template <class RowAt, class Visit>
void VisitBilinearStripRows(RowAt&& rowAt, std::int32_t width, std::int32_t height, const YStretchArea& stretch,
                            std::int32_t top, std::int32_t bottom, Visit&& visit) {
  VisitBilinearStripRows(rowAt, width, height, stretch, top, bottom, visit,
                         [](std::int32_t, std::int32_t) -> std::uint32_t* { return nullptr; });
}

// The samples of rows top to bottom written into out, pixel (x, y) at out[y * stride + x]: mixed
// rows are mixed there, rows on a source row copied.
template <class RowAt>
void WriteBilinearStripRows(RowAt&& rowAt, std::int32_t width, std::int32_t height, const YStretchArea& stretch,
                            std::int32_t top, std::int32_t bottom, std::uint32_t* out, std::ptrdiff_t stride) {
  const auto at = [&](std::int32_t x, std::int32_t y) { return out + y * stride + x; };
  VisitBilinearStripRows(
      rowAt, width, height, stretch, top, bottom,
      [&](std::int32_t x, std::int32_t y, const std::uint32_t* samples, std::int32_t count) {
        if (samples != at(x, y)) std::copy_n(samples, count, at(x, y));
      },
      at);
}

// Every row of the stretch's area from a source in memory.
template <class Visit>
void VisitBilinearStrips(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                         const YStretchArea& stretch, Visit&& visit) {
  VisitBilinearStripRows([&](std::int32_t row) { return pixels + std::int64_t{row} * width; }, width, height, stretch,
                         stretch.area.top, stretch.area.bottom, visit);
}

inline void WriteBilinearStrips(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                const YStretchArea& stretch, std::uint32_t* out, std::ptrdiff_t stride) {
  WriteBilinearStripRows([&](std::int32_t row) { return pixels + std::int64_t{row} * width; }, width, height, stretch,
                         stretch.area.top, stretch.area.bottom, out, stride);
}

}  // namespace PixelSampling
