#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "foundation/graphics/YPoint.h"

#include "gui/drawing/images/YBitmap.h"

// A bitmap of random pixels, a quarter of them with alpha 0.
inline void FillRandomly(YBitmap& bitmap, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      std::uint32_t pixel = static_cast<std::uint32_t>(random());
      if (random() % 4 == 0) pixel &= 0x00FFFFFF;
      bitmap.SetPixel(x, y, pixel);
    }
  }
}

// The first differing pixel, or -1 when the bitmaps agree.
inline std::int64_t FirstDifference(const YBitmap& a, const YBitmap& b) {
  const std::int64_t count = std::int64_t{a.GetWidth()} * a.GetHeight();
  for (std::int64_t i = 0; i < count; ++i) {
    if (a.GetPixels()[i] != b.GetPixels()[i]) return i;
  }
  return -1;
}

// A curve of one point per column from x = -3 to 44 that rises and falls across a 40 x 30
// picture, a few points off the whole rows: what the kept-walk tests paint again and again.
inline std::vector<YPointF> WavyCurve() {
  std::vector<YPointF> curve;
  for (int x = -3; x <= 44; ++x) curve.push_back({double(x), 14 + 9 * std::sin(x * 0.31) + (x % 7 == 0 ? 0.4 : 0)});
  return curve;
}

// A row of a table of changes made to a bitmap, named in the failure message.
struct BitmapChangeRow {
  const char* name;
  std::function<void(YBitmap&)> change;
};

inline void PrintTo(const BitmapChangeRow& row, std::ostream* out) { *out << row.name; }
