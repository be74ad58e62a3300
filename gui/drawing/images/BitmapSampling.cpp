// Sampling at fractional positions and resized copies of YBitmap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <emmintrin.h>

#include "dsp/kernels/CatmullRomSteps.h"
#include "dsp/kernels/CubicTaps.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "gui/drawing/images/BilinearStrips.h"
#include "gui/drawing/images/HalvedRows.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/PixelSampling.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

using namespace PixelSampling;

// The four channels of a pixel as whole-number floats in memory order (blue, green, red, alpha):
// its bytes widened with zeros.
inline __m128 ToLanes(std::uint32_t pixel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<std::int32_t>(pixel));
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// The four pixels a cubic reads along one axis (edge pixels repeat), from start - 1, and the
// position between the middle two.
struct BicubicTaps {
  std::int32_t start;
  std::int32_t index[4];
  float t;
};

inline BicubicTaps BicubicAxis(float position, std::int32_t size) {
  BicubicTaps taps;
  taps.start = TruncatedWithin(position, -1, size);
  taps.t = std::clamp(position - static_cast<float>(taps.start), 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) taps.index[i] = std::clamp(taps.start - 1 + i, 0, size - 1);
  return taps;
}

// A row converted for the horizontal pass starts with this many copies of its first pixel (a
// cubic's first tap is at least two before the row), so that every cubic reads four in a row.
constexpr std::int32_t kRowPadding = 2;

// One sample: the horizontal passes of its four rows, rounded to bytes, then the vertical one.
inline std::uint32_t BicubicKernel(const std::uint32_t* pixels, std::int32_t width, const BicubicTaps& x,
                                   const BicubicTaps& y) {
  alignas(16) float rowValues[4][4];
  for (int r = 0; r < 4; ++r) {
    const std::uint32_t* row = pixels + std::int64_t{y.index[r]} * width;
    float lanes[16];
    for (int k = 0; k < 4; ++k) _mm_storeu_ps(lanes + 4 * k, ToLanes(row[x.index[k]]));
    const YCubicTaps along{0, x.t};
    _mm_storeu_ps(rowValues[r], CatmullRomAlongRowOne(lanes, along));
  }
  const float* rows[4] = {rowValues[0], rowValues[1], rowValues[2], rowValues[3]};
  std::uint32_t result;
  CatmullRomAcrossRowsTail(rows, y.t, 0, 4, reinterpret_cast<std::uint8_t*>(&result));
  return result;
}

// A stretch's columns are filtered a strip at a time, so that the horizontal passes of four rows
// and the part of the source row they read stay in the first-level cache.
constexpr std::int32_t kBicubicStripColumns = 256;

// The horizontal passes of the last four source rows read for a strip of columns, so that each
// row is filtered once per strip however many destination rows read it; both passes run through
// the kernel table.
class BicubicRowCache {
 public:
  BicubicRowCache(const std::uint32_t* pixels, std::int32_t width, std::int32_t height)
      : pixels(pixels),
        width(width),
        height(height),
        values(4 * 4 * static_cast<std::size_t>(kBicubicStripColumns)),
        sourceRow(4 * static_cast<std::size_t>(width + kRowPadding + 3)) {}

  // The strip's count (up to kBicubicStripColumns) taps are positions in the padded row; no row
  // is held for it yet.
  void StartStrip(const YCubicTaps* taps, std::int32_t count) {
    columns = taps;
    columnCount = count;
    firstRead = width + kRowPadding + 2;
    lastRead = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      firstRead = std::min(firstRead, taps[i].first);
      lastRead = std::max(lastRead, taps[i].first + 3);
    }
    std::fill_n(source, 4, -1);
  }

  // The vertical pass of one destination row into out, one pixel per column.
  void WriteRow(const BicubicTaps& y, std::uint32_t* out) {
    const float* rows[4];
    for (int r = 0; r < 4; ++r) rows[r] = Row(y.index[r], y);
    SimdKernelTable::Get<KernelSlot::CubicAcrossRowsBytes>()(rows, y.t, 4 * columnCount,
                                                              reinterpret_cast<std::uint8_t*>(out));
  }

 private:
  const float* Row(std::int32_t index, const BicubicTaps& y) {
    int slot = 0;
    while (slot < 4 && source[slot] != index) ++slot;
    if (slot == 4) {
      // With this row missing at most three of the taps' rows are held, so a slot none of them reads is free.
      slot = 0;
      while (std::find(y.index, y.index + 4, source[slot]) != y.index + 4) ++slot;
      source[slot] = index;
      // Each source pixel goes into lanes once, not once per tap that reads it.
      const std::uint32_t* row = pixels + std::int64_t{index} * width;
      float* lanes = sourceRow.data();
      const std::int32_t lastPixel = std::min(lastRead, width - 1 + kRowPadding);
      std::int32_t i = firstRead;
      for (; i <= lastRead && i < kRowPadding; ++i) _mm_storeu_ps(lanes + 4 * i, ToLanes(row[0]));
      if (i <= lastPixel) {
        SimdKernelTable::Get<KernelSlot::BytesToFloat>()(reinterpret_cast<const std::uint8_t*>(row + (i - kRowPadding)),
                                                         4 * (lastPixel + 1 - i), lanes + 4 * i);
        i = lastPixel + 1;
      }
      for (; i <= lastRead; ++i) _mm_storeu_ps(lanes + 4 * i, ToLanes(row[width - 1]));
      // Rows are read top to bottom, a row or two per destination row.
      if (index + kRowsAhead < height) {
        const std::int32_t firstPixel = std::max(firstRead - kRowPadding, 0);
        PrefetchPixels(row + std::int64_t{kRowsAhead} * width + firstPixel, lastPixel - kRowPadding + 1 - firstPixel);
      }
      SimdKernelTable::Get<KernelSlot::CubicAlongRowFloat>()(sourceRow.data(), columns, columnCount, RowValues(slot));
    }
    return RowValues(slot);
  }

  float* RowValues(int slot) { return values.data() + std::size_t{4} * kBicubicStripColumns * slot; }

  static constexpr std::int32_t kRowsAhead = 2;

  const std::uint32_t* pixels;
  std::int32_t width;
  std::int32_t height;
  const YCubicTaps* columns = nullptr;
  std::int32_t columnCount = 0;
  std::vector<float> values;
  std::vector<float> sourceRow;
  std::int32_t firstRead = 0;
  std::int32_t lastRead = 0;
  std::int32_t source[4] = {-1, -1, -1, -1};
};

// The samples of a row with the opacity applied: ((alpha + 1) x 255) >> 8 is alpha again, so at
// full opacity the samples are the pixels. out may be samples.
inline void WriteWithOpacity(const std::uint32_t* samples, std::int32_t count, std::uint32_t opacity, std::uint32_t* out) {
  if (opacity == 255) {
    if (out != samples) std::memcpy(out, samples, sizeof *samples * static_cast<std::size_t>(count));
    return;
  }
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    PixelLanes value;
    std::memcpy(&value, samples + i, sizeof value);
    const PixelLanes alpha = EffectiveAlphaLanes(value, opacity) << 24;
    const PixelLanes result = (value & 0x00FFFFFFu) | alpha;
    std::memcpy(out + i, &result, sizeof result);
  }
  for (; i < count; ++i) out[i] = WithOpacity(samples[i], opacity);
}

inline std::uint32_t Bicubic(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, float x, float y) {
  return BicubicKernel(pixels, width, BicubicAxis(x, width), BicubicAxis(y, height));
}

}  // namespace

std::uint32_t YBitmap::SampleBilinear(float x, float y) const {
  if (paletted || pixels == nullptr) return 0;
  return Bilinear(pixels, width, height, x, y);
}

std::uint32_t YBitmap::SampleBicubic(float x, float y) const {
  if (paletted || pixels == nullptr) return 0;
  return Bicubic(pixels, width, height, x, y);
}

void YBitmap::StretchCopy(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                          float sourceRight, float sourceBottom, std::uint32_t color, std::int32_t quality) {
  if (paletted || pixels == nullptr || source.IsEmpty()) return;
  YStretchArea stretch;
  if (!ClipStretch(destination, clip, source.width, source.height, sourceLeft, sourceTop, sourceRight, sourceBottom,
                   stretch)) {
    return;
  }
  YBitmap converted;
  const YBitmap& from = TrueColorSource(source, converted);
  const std::int32_t sourceWidth = from.width;
  const std::int32_t sourceHeight = from.height;
  const YRect& area = stretch.area;
  const float stepX = stretch.stepX;
  const float stepY = stretch.stepY;
  sourceLeft = stretch.sourceLeft;
  sourceTop = stretch.sourceTop;
  const std::uint32_t opacity = color >> 24;
  const std::uint32_t* in = from.pixels;
  const bool nearest = sourceWidth < 2 || sourceHeight < 2 || quality == 0;
  if (!nearest && quality != 1 && quality != 2) return;
  SetChanged();
  if (!nearest && quality == 1) {
    if (opacity == 255) {
      WriteBilinearStrips(in, sourceWidth, sourceHeight, stretch, pixels, width);
      return;
    }
    VisitBilinearStrips(in, sourceWidth, sourceHeight, stretch,
                        [&](std::int32_t x, std::int32_t y, const std::uint32_t* samples, std::int32_t count) {
                          WriteWithOpacity(samples, count, opacity, pixels + std::int64_t{y} * width + x);
                        });
    return;
  }
  // A column's source position is the same on every row: found once per copy.
  const std::int32_t columnCount = area.right - area.left + 1;
  std::vector<float> columnPositions(static_cast<std::size_t>(columnCount));
  for (std::int32_t i = 0; i < columnCount; ++i) columnPositions[i] = static_cast<float>(i) * stepX + sourceLeft;
  if (nearest) {
    std::vector<std::int32_t> columns(static_cast<std::size_t>(columnCount));
    for (std::int32_t i = 0; i < columnCount; ++i) columns[i] = NearestIndex(columnPositions[i], sourceWidth);
    for (std::int32_t r = area.top; r <= area.bottom; ++r) {
      const std::uint32_t* row =
          in + std::int64_t{NearestIndex(static_cast<float>(r - area.top) * stepY + sourceTop, sourceHeight)} * sourceWidth;
      std::uint32_t* out = pixels + std::int64_t{r} * width + area.left;
      for (std::int32_t i = 0; i < columnCount; ++i) out[i] = WithOpacity(row[columns[i]], opacity);
    }
  } else {
    std::vector<YCubicTaps> taps(static_cast<std::size_t>(columnCount));
    for (std::int32_t i = 0; i < columnCount; ++i) {
      const BicubicTaps x = BicubicAxis(columnPositions[i], sourceWidth);
      taps[i] = YCubicTaps{x.start - 1 + kRowPadding, x.t};
    }
    BicubicRowCache cache(in, sourceWidth, sourceHeight);
    for (std::int32_t stripLeft = 0; stripLeft < columnCount; stripLeft += kBicubicStripColumns) {
      const std::int32_t count = std::min(kBicubicStripColumns, columnCount - stripLeft);
      cache.StartStrip(taps.data() + stripLeft, count);
      for (std::int32_t r = area.top; r <= area.bottom; ++r) {
        std::uint32_t* out = pixels + std::int64_t{r} * width + area.left + stripLeft;
        cache.WriteRow(BicubicAxis(static_cast<float>(r - area.top) * stepY + sourceTop, sourceHeight), out);
        WriteWithOpacity(out, count, opacity, out);
      }
    }
  }
}

void YBitmap::Halve(const YBitmap& source) {
  if (&source == this) {
    YBitmap copy(source);
    Halve(copy);
    return;
  }
  const YSize half{source.width / 2, source.height / 2};
  if (half.width <= 0 || half.height <= 0 || source.pixels == nullptr) {
    Clear();
    SetChanged();
    return;
  }
  if (source.paletted) {
    SetSizePaletted(half);
    std::copy_n(source.paletteBlock->palette, 256, paletteBlock->palette);
    for (std::int32_t j = 0; j < half.height; ++j) {
      const std::uint8_t* in = source.paletteBlock->indexes + std::int64_t{2 * j} * source.width;
      std::uint8_t* out = paletteBlock->indexes + std::int64_t{j} * half.width;
      for (std::int32_t i = 0; i < half.width; ++i) out[i] = in[2 * i];
    }
    SetChanged();
    return;
  }
  SetSizeToOverwrite(half);
  for (std::int32_t j = 0; j < half.height; ++j) {
    const std::uint32_t* top = source.pixels + std::int64_t{2 * j} * source.width;
    HalveRowPair(top, top + source.width, pixels + std::int64_t{j} * half.width, half.width);
  }
  SetChanged();
}

void YBitmap::Resample(const YBitmap& source, YSize size, std::int32_t quality) {
  if (&source == this) {
    YBitmap copy(source);
    Resample(copy, size, quality);
    return;
  }
  if (size.width == source.width && size.height == source.height) {
    Clear();
    CopyFrom(source);
    SetChanged();
    return;
  }
  if (size.width > source.width && quality < 2) quality = 1;
  if (size.width == source.width / 2 && size.height == source.height / 2) {
    Halve(source);
    return;
  }
  SetSize(size);
  if (!IsEmpty()) {
    // A bitmap that had this size already keeps its clip rectangle through SetSize.
    clip = YRect{0, 0, width - 1, height - 1};
    YRect whole{0, 0, width - 1, height - 1};
    StretchCopy(whole, source, 0, 0, static_cast<float>(source.width - 1), static_cast<float>(source.height - 1),
                0xFF000000, quality);
  }
  SetChanged();
}

void YBitmap::Rescale(YSize size, std::int32_t quality) {
  if (size.width == width && size.height == height) return;
  YBitmap resampled;
  resampled.Resample(*this, size, quality);
  TakeStorage(resampled);
  SetChanged();
}
