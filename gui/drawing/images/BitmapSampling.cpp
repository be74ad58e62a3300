// Sampling at fractional positions and resized copies of YBitmap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <emmintrin.h>

#include "gui/drawing/images/BilinearStrips.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/PixelSampling.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

using namespace PixelSampling;

// The four channels of a pixel, one per lane, in memory order (blue, green, red, alpha).
typedef float ChannelLanes __attribute__((vector_size(16)));
typedef std::int32_t IntegerLanes __attribute__((vector_size(16)));

// Each byte masked in its own lane and scaled down by a power of two, which is exact: no
// per-lane shifts or scalar conversions.
inline ChannelLanes ToLanes(std::uint32_t pixel) {
  const IntegerLanes word = IntegerLanes{} + static_cast<std::int32_t>(pixel);
  const IntegerLanes bytes = (word & IntegerLanes{0xFF, 0xFF00, 0xFF0000, 0}) | ((word >> 24) & IntegerLanes{0, 0, 0, 0xFF});
  return __builtin_convertvector(bytes, ChannelLanes) * ChannelLanes{1.0f, 1.0f / 256, 1.0f / 65536, 1.0f};
}

// ToLanes of four pixels: their bytes widened with zeros, which gives the same whole numbers.
inline void FourToLanes(const std::uint32_t* pixels, ChannelLanes* lanes) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  lanes[0] = reinterpret_cast<ChannelLanes>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
  lanes[1] = reinterpret_cast<ChannelLanes>(_mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
  lanes[2] = reinterpret_cast<ChannelLanes>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
  lanes[3] = reinterpret_cast<ChannelLanes>(_mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
}

// The Catmull-Rom spline through p1 (t = 0) and p2 (t = 1), evaluated in this order on every lane.
inline ChannelLanes Cubic(ChannelLanes p0, ChannelLanes p1, ChannelLanes p2, ChannelLanes p3, float t) {
  return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
}

// At most 0 (and NaN) gives 0, at least 255 gives 255, anything else is truncated.
inline IntegerLanes CubicBytes(ChannelLanes value) {
  const ChannelLanes zero{};
  const ChannelLanes top{255, 255, 255, 255};
  const ChannelLanes low = value > zero ? value : zero;
  return __builtin_convertvector(low < top ? low : top, IntegerLanes);
}

// The four pixels a cubic reads along one axis (edge pixels repeat) and the position between the
// middle two.
struct BicubicTaps {
  std::int32_t index[4];
  float t;
};

inline BicubicTaps BicubicAxis(float position, std::int32_t size) {
  const std::int32_t start = TruncatedWithin(position, -1, size);
  BicubicTaps taps;
  taps.t = std::clamp(position - static_cast<float>(start), 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) taps.index[i] = std::clamp(start - 1 + i, 0, size - 1);
  return taps;
}

// One cubic, as bytes: the vertical pass reads the horizontal passes' bytes.
inline ChannelLanes CubicAsBytes(ChannelLanes p0, ChannelLanes p1, ChannelLanes p2, ChannelLanes p3, float t) {
  return __builtin_convertvector(CubicBytes(Cubic(p0, p1, p2, p3, t)), ChannelLanes);
}

// The horizontal pass at one column of a row already in lanes.
inline ChannelLanes CubicAlongRow(const ChannelLanes* row, const BicubicTaps& x) {
  return CubicAsBytes(row[x.index[0]], row[x.index[1]], row[x.index[2]], row[x.index[3]], x.t);
}

inline std::uint32_t BicubicAcrossRows(const ChannelLanes* rowValues[4], std::int32_t column, float t) {
  const IntegerLanes result =
      CubicBytes(Cubic(rowValues[0][column], rowValues[1][column], rowValues[2][column], rowValues[3][column], t));
  // Each lane holds 0..255, so the saturating packs only gather the low bytes.
  const __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(result), reinterpret_cast<__m128i>(result));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

inline std::uint32_t BicubicKernel(const std::uint32_t* pixels, std::int32_t width, const BicubicTaps& x,
                                   const BicubicTaps& y) {
  ChannelLanes rowValues[4];
  const ChannelLanes* rows[4];
  for (int r = 0; r < 4; ++r) {
    const std::uint32_t* row = pixels + std::int64_t{y.index[r]} * width;
    rowValues[r] = CubicAsBytes(ToLanes(row[x.index[0]]), ToLanes(row[x.index[1]]), ToLanes(row[x.index[2]]),
                                ToLanes(row[x.index[3]]), x.t);
    rows[r] = &rowValues[r];
  }
  return BicubicAcrossRows(rows, 0, y.t);
}

// The horizontal passes of the last four source rows read, so that each row is filtered once per
// copy however many destination rows read it.
class BicubicRowCache {
 public:
  BicubicRowCache(const std::uint32_t* pixels, std::int32_t width, const std::vector<BicubicTaps>& columns)
      : pixels(pixels),
        width(width),
        columns(columns),
        values(4 * columns.size()),
        sourceRow(width),
        firstRead(width - 1) {
    for (const BicubicTaps& taps : columns) {
      firstRead = std::min(firstRead, taps.index[0]);
      lastRead = std::max(lastRead, taps.index[3]);
    }
  }

  // The filtered rows the taps read, in tap order.
  void Rows(const BicubicTaps& y, const ChannelLanes* rows[4]) {
    for (int r = 0; r < 4; ++r) rows[r] = Row(y.index[r], y);
  }

 private:
  const ChannelLanes* Row(std::int32_t index, const BicubicTaps& y) {
    int slot = 0;
    while (slot < 4 && source[slot] != index) ++slot;
    if (slot == 4) {
      // With this row missing at most three of the taps' rows are held, so a slot none of them reads is free.
      slot = 0;
      while (std::find(y.index, y.index + 4, source[slot]) != y.index + 4) ++slot;
      source[slot] = index;
      // Each source pixel goes into lanes once, not once per tap that reads it.
      const std::uint32_t* row = pixels + std::int64_t{index} * width;
      std::int32_t i = firstRead;
      for (; i + 4 <= lastRead + 1; i += 4) FourToLanes(row + i, sourceRow.data() + i);
      for (; i <= lastRead; ++i) sourceRow[i] = ToLanes(row[i]);
      ChannelLanes* out = values.data() + slot * columns.size();
      for (std::size_t i = 0; i < columns.size(); ++i) out[i] = CubicAlongRow(sourceRow.data(), columns[i]);
    }
    return values.data() + slot * columns.size();
  }

  const std::uint32_t* pixels;
  std::int32_t width;
  const std::vector<BicubicTaps>& columns;
  std::vector<ChannelLanes> values;
  std::vector<ChannelLanes> sourceRow;
  std::int32_t firstRead;
  std::int32_t lastRead = 0;
  std::int32_t source[4] = {-1, -1, -1, -1};
};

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
  if (!nearest && quality == 1) {
    VisitBilinearStrips(in, sourceWidth, sourceHeight, stretch,
                        [&](std::int32_t x, std::int32_t y, const std::uint32_t* samples, std::int32_t count) {
                          std::uint32_t* out = pixels + std::int64_t{y} * width + x;
                          // ((alpha + 1) x 255) >> 8 is alpha again: at full opacity the samples are the pixels.
                          if (opacity == 255) {
                            std::memcpy(out, samples, sizeof *samples * static_cast<std::size_t>(count));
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
    std::vector<BicubicTaps> taps(static_cast<std::size_t>(columnCount));
    for (std::int32_t i = 0; i < columnCount; ++i) taps[i] = BicubicAxis(columnPositions[i], sourceWidth);
    BicubicRowCache cache(in, sourceWidth, taps);
    for (std::int32_t r = area.top; r <= area.bottom; ++r) {
      const BicubicTaps y = BicubicAxis(static_cast<float>(r - area.top) * stepY + sourceTop, sourceHeight);
      const ChannelLanes* rows[4];
      cache.Rows(y, rows);
      std::uint32_t* out = pixels + std::int64_t{r} * width + area.left;
      for (std::int32_t i = 0; i < columnCount; ++i) out[i] = WithOpacity(BicubicAcrossRows(rows, i, y.t), opacity);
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
  SetSize(half);
  for (std::int32_t j = 0; j < half.height; ++j) {
    const std::uint32_t* top = source.pixels + std::int64_t{2 * j} * source.width;
    const std::uint32_t* bottom = top + source.width;
    std::uint32_t* out = pixels + std::int64_t{j} * half.width;
    for (std::int32_t i = 0; i < half.width; ++i) {
      const std::uint32_t block[4] = {top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]};
      const std::uint32_t alphaSum = (block[0] >> 24) + (block[1] >> 24) + (block[2] >> 24) + (block[3] >> 24);
      std::uint32_t result;
      if (alphaSum == 4 * 255) {
        result = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          for (std::uint32_t p : block) sum += (p >> shift) & 0xFF;
          result |= (sum >> 2) << shift;
        }
      } else if (alphaSum != 0) {
        result = (alphaSum >> 2) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          for (std::uint32_t p : block) sum += ((p >> shift) & 0xFF) * (p >> 24);
          result |= (sum / alphaSum) << shift;
        }
      } else {
        result = block[0] & 0x00FFFFFF;
      }
      out[i] = result;
    }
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
