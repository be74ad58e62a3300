/*
 * Checks the ways of reading a bitmap between its pixels and the copies built on them. The
 * bilinear and bicubic samplers are first compared with references written out in scalar
 * arithmetic. StretchCopy is then compared with those samplers at each target position, so a fault
 * in a sampler should be looked for in the sampler tests first. Halve is compared with channel
 * means, and Resample with the result of the copy, halving or stretch it is expected to choose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "ImageTestSupport.h"
#include "gui/drawing/images/BilinearStrips.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Index 0 is blue, 1 green, 2 red and 3 alpha.
std::uint32_t Channel(std::uint32_t pixel, int index) { return (pixel >> (8 * index)) & 0xFF; }

// Alpha falls by 3 per row and the colour channels move by different amounts along x and y, so a
// swapped channel or axis or a shifted position changes the result. The masks wrap the values to
// bytes: red at (7, 0) is 259 & 0xFF = 3.
YBitmap Gradient(std::int32_t width, std::int32_t height) {
  YBitmap bitmap(YSize{width, height});
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      bitmap.SetPixel(x, y, Argb(255 - 3 * y, (x * 37 + y * 11) & 0xFF, (x * x + 5 * y) & 0xFF, (200 - 9 * x) & 0xFF));
    }
  }
  return YBitmap(bitmap);
}

TEST(SampleBilinear, IsExactAtPixelsAndTheLastRowAndColumn) {
  const YBitmap bitmap = Gradient(5, 4);
  // The loops include the last row and column, where the right or lower neighbour of a blend would
  // lie outside the image.
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      ASSERT_EQ(bitmap.SampleBilinear(float(x), float(y)), bitmap.GetPixel(x, y));
    }
  }
  // Beyond the image the last pixels repeat instead of reading past the rows.
  EXPECT_EQ(bitmap.SampleBilinear(9.5f, 7.25f), bitmap.GetPixel(4, 3));
  // A negative position and a NaN both land on the first pixel. NaN fails ordered comparisons, so
  // a limit written without regard to that could let it through to the index.
  EXPECT_EQ(bitmap.SampleBilinear(-3.0f, NAN), bitmap.GetPixel(0, 0));
}

TEST(SampleBilinear, HalfwayBetweenTwoWhitesIs254) {
  YBitmap bitmap(YSize{2, 1});
  // A new bitmap is white. The weight 127.5 rounds to 128, and (255 * 128 + 255 * 127) >> 8 is
  // 254, since the weights add up to 255 while the shift divides by 256.
  EXPECT_EQ(bitmap.SampleBilinear(0.5f, 0), 0xFEFEFEFEu);
  YBitmap single(YSize{1, 1});
  single.Fill(0x11223344);
  EXPECT_EQ(single.SampleBilinear(0.3f, 0.6f), 0x11223344u);
}

TEST(SampleBilinear, MatchesAFloatingReferenceWithRoundedWeights) {
  const YBitmap bitmap = Gradient(6, 5);
  for (float y = 0; y <= 4; y += 0.37f) {
    for (float x = 0; x <= 5; x += 0.29f) {
      // The cell index stops one short of the last pixel, so ix + 1 stays inside the image. A
      // position of exactly 5 would be cell 4 with weight 255, which gives pixel 5.
      const int ix = std::min(static_cast<int>(x), 4);
      const int iy = std::min(static_cast<int>(y), 3);
      const int wx = static_cast<int>(std::nearbyint(255.0f * (x - float(ix))));
      const int wy = static_cast<int>(std::nearbyint(255.0f * (y - float(iy))));
      // The ends are returned as they are, because the shift would lose one: 255 * 255 >> 8 is
      // 254. This keeps whole positions exact.
      const auto lerp = [](int a, int b, int t) { return t == 0 ? a : t == 255 ? b : (b * t + a * (255 - t)) >> 8; };
      const std::uint32_t got = bitmap.SampleBilinear(x, y);
      for (int c = 0; c < 4; ++c) {
        const auto p = [&](int px, int py) { return static_cast<int>(Channel(bitmap.GetPixel(px, py), c)); };
        // Both rows are mixed along x and cut to bytes before the mix along y. Cutting once at the
        // end, or mixing along y first, could give another byte.
        const int expected = lerp(lerp(p(ix, iy), p(ix + 1, iy), wx), lerp(p(ix, iy + 1), p(ix + 1, iy + 1), wx), wy);
        ASSERT_EQ(static_cast<int>(Channel(got, c)), expected) << x << ", " << y << " channel " << c;
      }
    }
  }
}

TEST(SampleBicubic, KeepsAConstantImageAndStaysWithinBytes) {
  YBitmap flat(YSize{5, 5});
  flat.Fill(0x80C01040);
  for (float y = 0; y <= 4; y += 0.31f) {
    // With four equal inputs the terms in t cancel and the cubic returns p1, so equality is exact
    // at any fraction.
    for (float x = 0; x <= 4; x += 0.23f) ASSERT_EQ(flat.SampleBicubic(x, y), 0x80C01040u);
  }
  YBitmap edge(YSize{4, 1});
  for (int x = 0; x < 4; ++x) edge.SetPixel(x, 0, x < 2 ? 0xFF000000 : 0xFFFFFFFF);
  // Overshoot is clamped: 0 and 255 at the ends of the step, nothing wraps.
  for (float x = 0; x <= 3; x += 0.1f) {
    const std::uint32_t red = Channel(edge.SampleBicubic(x, 0), 2);
    EXPECT_LE(red, 255u);
    // Here the four inputs are 0, 0, 0 and 255, and the cubic dips below zero. It has to stop at
    // 0; a wrapped byte would show as a bright pixel.
    if (x < 1) {
      EXPECT_EQ(red, 0u);
    }
  }
  // Halfway between 0, 0 and 255, 255 the cubic gives 127.5, which is cut to 127 and not rounded.
  EXPECT_EQ(Channel(edge.SampleBicubic(1.5f, 0), 2), 127u);
}

TEST(SampleBicubic, RoundsRowsToBytesBeforeTheVerticalPass) {
  // Rows whose horizontal value has a fraction: a single 4 x 4 evaluation in floating point keeps it.
  YBitmap bitmap(YSize{4, 4});
  // Adding 40 per row and masking makes some values wrap, as 255 + 40 becomes 39, so the rows
  // differ in shape and not just in level.
  const std::uint32_t values[4] = {0, 101, 203, 255};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, y, Argb(255, 0, 0, (values[x] + 40 * y) & 0xFF));
  }
  const float tx = 0.35f, ty = 0.6f;
  const auto cubic = [](float p0, float p1, float p2, float p3, float t) {
    // The curve passes through the middle points: t = 0 gives p1 and t = 1 gives p2. The outer
    // points p0 and p3 shape the slope.
    return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
  };
  float rows[4];
  for (int y = 0; y < 4; ++y) {
    const auto p = [&](int x) { return float(Channel(bitmap.GetPixel(x, y), 0)); };
    rows[y] = cubic(p(0), p(1), p(2), p(3), tx);
  }
  const float single = cubic(rows[0], rows[1], rows[2], rows[3], ty);
  // Starting from pixel (1, 1) the sampler reads columns 0 to 3 and rows 0 to 3, the whole bitmap,
  // so no edge is repeated.
  const std::uint32_t twoPass = Channel(bitmap.SampleBicubic(1 + tx, 1 + ty), 0);
  float bytes[4];
  for (int y = 0; y < 4; ++y) bytes[y] = std::clamp(std::trunc(rows[y]), 0.0f, 255.0f);
  EXPECT_EQ(twoPass, static_cast<std::uint32_t>(std::clamp(cubic(bytes[0], bytes[1], bytes[2], bytes[3], ty), 0.0f, 255.0f)));
  // With these inputs the two ways give different bytes, which is what proves the rounding between
  // the passes. Other pixel values or fractions may make them agree, and this check would then
  // fail.
  EXPECT_NE(static_cast<float>(twoPass), std::trunc(single));
}

// The sampler written out channel by channel in scalar arithmetic.
std::uint32_t ReferenceBicubic(const YBitmap& bitmap, float x, float y) {
  const auto cubic = [](float p0, float p1, float p2, float p3, float t) {
    // Floating-point sums depend on their grouping, and the result is compared byte for byte, so
    // rearranging this expression can change a pixel.
    return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
  };
  // Limits and cuts to a whole number. It is used after the horizontal pass and again after the
  // vertical one.
  const auto byte = [](float v) { return v <= 0 ? 0.0f : v >= 255 ? 255.0f : std::trunc(v); };
  // The cast cuts towards zero, which equals the floor just for positions that are not negative;
  // callers must keep to those.
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const float tx = x - float(x0);
  const float ty = y - float(y0);
  std::uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    float rows[4];
    for (int r = 0; r < 4; ++r) {
      // The four rows run from y0 - 1 to y0 + 2 and repeat the edge: at y0 = 0 they are 0, 0, 1,
      // 2. The columns below follow the same rule.
      const int py = std::clamp(y0 - 1 + r, 0, bitmap.GetHeight() - 1);
      const auto p = [&](int i) {
        return float(Channel(bitmap.GetPixel(std::clamp(x0 - 1 + i, 0, bitmap.GetWidth() - 1), py), c));
      };
      rows[r] = byte(cubic(p(0), p(1), p(2), p(3), tx));
    }
    result |= static_cast<std::uint32_t>(byte(cubic(rows[0], rows[1], rows[2], rows[3], ty))) << (8 * c);
  }
  return result;
}

TEST(SampleBicubic, MatchesTheScalarReferenceEverywhere) {
  const YBitmap bitmap = Gradient(7, 6);
  // The positions run into the last row and column, where the outer inputs lie up to two pixels
  // past the image.
  for (float y = 0; y <= 5; y += 0.13f) {
    for (float x = 0; x <= 6; x += 0.17f) ASSERT_EQ(bitmap.SampleBicubic(x, y), ReferenceBicubic(bitmap, x, y)) << x << ", " << y;
  }
}

// The one-pass mix of two rows takes a byte weight t as a pair adding up to 255 and a rounding:
// every channel comes out as Lerp8 mixes it, (a * (255 - t) + b * t) >> 8 with a at t = 0 and
// b at 255, for every t and every pair of bytes.
TEST(StretchCopy, RoundedPairWeightsMixAsLerp8) {
  for (std::uint32_t t = 0; t < 256; ++t) {
    const std::uint32_t pair = PixelSampling::PairWeights(t);
    const std::uint32_t rounding = PixelSampling::PairRounding(t);
    // The low byte weighs a and the byte above it weighs b. With all 255 on a, 255 * 255 >> 8
    // would give 254; a rounding of 255 restores 255 and still leaves 0 at 0.
    ASSERT_EQ((pair & 255) + (pair >> 8), 255u) << "t " << t;
    for (std::uint32_t a = 0; a < 256; ++a) {
      for (std::uint32_t b = 0; b < 256; ++b) {
        ASSERT_EQ((a * (pair & 255) + b * (pair >> 8) + rounding) >> 8, Lerp8(a, b, t))
            << "t " << t << ", " << a << ", " << b;
      }
    }
  }
}

TEST(StretchCopy, IsExactAtPixelCentresForEveryQuality) {
  const YBitmap source = Gradient(4, 3);
  for (std::int32_t quality : {0, 1, 2}) {
    YBitmap target(YSize{7, 5});
    // The step is 3 / 6 across and 2 / 4 down, both 0.5, so every second target pixel falls
    // exactly on a source pixel, where the three qualities must agree.
    YRect rect{0, 0, 6, 4};
    target.StretchCopy(rect, source, 0, 0, 3, 2, 0xFF000000, quality);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) ASSERT_EQ(target.GetPixel(2 * x, 2 * y), source.GetPixel(x, y)) << quality;
    }
  }
}

// Every pixel of a stretched copy is the sampler's value at (column - x1) x step + start, at an
// opacity and at full opacity (where the samples are written in place).
TEST(StretchCopy, WritesTheSamplersValueAtEachPosition) {
  const YBitmap source = Gradient(9, 7);
  for (const std::uint32_t opacity : {0xC0u, 0xFFu}) {
    for (std::int32_t quality : {0, 1, 2}) {
      // The rectangles enlarge, shrink and draw a single column.
      for (const YRect& rect : {YRect{1, 2, 17, 11}, YRect{0, 0, 4, 3}, YRect{2, 1, 2, 5}}) {
        YBitmap target(YSize{20, 14});
        YRect drawn = rect;
        target.StretchCopy(drawn, source, 0.5f, 0.25f, 7.75f, 6, opacity << 24, quality);
        ASSERT_EQ(drawn, rect);
        // For one column the span is zero, so the step is set to 0 instead of dividing by it. 7.25
        // is the source width from 0.5 to 7.75, and 5.75 the height from 0.25 to 6.
        const float stepX = rect.right == rect.left ? 0.0f : 7.25f / float(rect.right - rect.left);
        const float stepY = 5.75f / float(rect.bottom - rect.top);
        for (std::int32_t r = rect.top; r <= rect.bottom; ++r) {
          for (std::int32_t c = rect.left; c <= rect.right; ++c) {
            // The position is multiplied out for each column. Adding the step again and again
            // would gather rounding errors and drift away from the copy.
            const float x = float(c - rect.left) * stepX + 0.5f;
            const float y = float(r - rect.top) * stepY + 0.25f;
            const std::uint32_t sample = quality == 0 ? source.GetPixel(int(std::nearbyint(x)), int(std::nearbyint(y)))
                                         : quality == 1 ? source.SampleBilinear(x, y)
                                                        : source.SampleBicubic(x, y);
            // Adding 1 to the alpha makes full opacity exact: (a + 1) * 255 >> 8 is a for every
            // byte. At opacity 0xC0 an opaque pixel gets 256 * 192 >> 8 = 192.
            const std::uint32_t expected = (sample & 0x00FFFFFF) | ((((sample >> 24) + 1) * opacity) >> 8) << 24;
            ASSERT_EQ(target.GetPixel(c, r), expected)
                << "opacity " << opacity << ", quality " << quality << " at " << c << ", " << r;
          }
        }
      }
    }
  }
}

TEST(StretchCopy, QualityThreeDrawsNothingAndOpacityScalesAlpha) {
  const YBitmap source = Gradient(4, 4);
  YBitmap target(YSize{8, 8});
  target.Fill(0x01020304);
  YRect rect{0, 0, 7, 7};
  // Quality 3 is none of the sampling ways 0 to 2, so the target keeps its fill.
  target.StretchCopy(rect, source, 0, 0, 3, 3, 0xFF000000, 3);
  EXPECT_EQ(target.GetPixel(3, 3), 0x01020304u);
  YBitmap opaque(YSize{2, 2});
  opaque.Fill(0xFF112233);
  // StretchCopy writes the drawn area back into the rectangle, so it is set again before each
  // call.
  rect = YRect{0, 0, 7, 7};
  target.StretchCopy(rect, opaque, 0, 0, 1, 1, 0x80000000, 1);
  EXPECT_EQ(target.GetPixel(0, 0), 0x80112233u);
  opaque.Fill(0x00112233);
  rect = YRect{0, 0, 7, 7};
  target.StretchCopy(rect, opaque, 0, 0, 1, 1, 0xFF000000, 2);
  // The copy replaces pixels and does not blend: a transparent source pixel overwrites the earlier
  // 0x80112233, and its colour survives with alpha 0.
  EXPECT_EQ(target.GetPixel(0, 0), 0x00112233u);
}

// One clip case. Both rectangles have inclusive edges, and the source start is given as a
// position, which may be a fraction.
struct StretchClipRow {
  const char* name;
  YRect clip;
  YRect rect;
  float sourceLeft;
  float sourceTop;
};

class StretchCopyClipped : public testing::TestWithParam<StretchClipRow> {};

// Clipping moves the source start by the clipped width times the step, so what is drawn agrees with
// the unclipped copy inside the clip rectangle, and nothing outside changes.
TEST_P(StretchCopyClipped, AgreesWithTheUnclippedCopy) {
  const StretchClipRow& row = GetParam();
  const YBitmap source = Gradient(9, 7);
  for (std::int32_t quality : {0, 1, 2}) {
    YBitmap whole(YSize{24, 20});
    whole.Fill(0xDEADBEEF);
    // The unclipped drawing is the reference. The call takes the rectangle by reference, so it
    // gets a copy and the row stays as it is.
    YRect wholeRect = row.rect;
    whole.StretchCopy(wholeRect, source, row.sourceLeft, row.sourceTop, 8, 6, 0xFF000000, quality);
    YBitmap clipped(YSize{24, 20});
    clipped.Fill(0xDEADBEEF);
    clipped.SetClipRect(row.clip);
    YRect rect = row.rect;
    clipped.StretchCopy(rect, source, row.sourceLeft, row.sourceTop, 8, 6, 0xFF000000, quality);
    for (std::int32_t y = 0; y < 20; ++y) {
      for (std::int32_t x = 0; x < 24; ++x) {
        const bool inside = x >= row.clip.left && x <= row.clip.right && y >= row.clip.top && y <= row.clip.bottom;
        const std::uint32_t expected = inside ? whole.GetPixel(x, y) : 0xDEADBEEF;
        ASSERT_EQ(clipped.GetPixel(x, y), expected) << "quality " << quality << " at " << x << ", " << y;
      }
    }
    // When the clip and the rectangle do not meet, nothing is left to draw and the returned
    // rectangle may be empty. Otherwise it must lie between the left and right edges of the clip.
    if (!rect.IsEmpty()) {
      EXPECT_GE(rect.left, row.clip.left);
      EXPECT_LE(rect.right, row.clip.right);
    }
  }
}

// In the "Left" row the step is 8 / 16 = 0.5 and five columns are cut off, so the source starts at
// 2.5. "Shrinking" has step 2 in both directions. In "Outside" the clip starts at column 20, past
// the right edge 16.
INSTANTIATE_TEST_SUITE_P(
    Clips, StretchCopyClipped,
    testing::Values(StretchClipRow{"Left", {5, 0, 23, 19}, {0, 0, 16, 12}, 0, 0},
                    StretchClipRow{"Top", {0, 4, 23, 19}, {0, 0, 16, 12}, 0, 0},
                    StretchClipRow{"RightAndBottom", {0, 0, 9, 7}, {0, 0, 16, 12}, 0, 0},
                    StretchClipRow{"AllSides", {3, 2, 12, 9}, {1, 1, 17, 13}, 0, 0},
                    StretchClipRow{"Shrinking", {2, 2, 7, 6}, {0, 0, 4, 3}, 0, 0},
                    StretchClipRow{"Outside", {20, 15, 23, 19}, {0, 0, 16, 12}, 0, 0}),
    [](const testing::TestParamInfo<StretchClipRow>& info) { return std::string(info.param.name); });

// One size case. source and drawn are sizes in pixels, while left to bottom are source positions,
// inclusive and possibly fractions. opacity is a single byte that the test shifts into the alpha
// place.
struct StretchSizeRow {
  const char* name;
  YSize source;
  YSize drawn;
  float left, top, right, bottom;
  std::uint32_t opacity;
};

// GoogleTest finds this function by its name and parameter type and uses it in messages; without
// it the row would be shown as raw bytes.
void PrintTo(const StretchSizeRow& row, std::ostream* out) { *out << row.name; }

class StretchCopySizes : public testing::TestWithParam<StretchSizeRow> {};

// Whatever the sizes and directions, every pixel is the sampler's value at its own position: the
// copy filtering whole rows at a time changes no pixel, on noise with every alpha.
TEST_P(StretchCopySizes, WritesTheSamplersValueAtEachPixel) {
  const StretchSizeRow& row = GetParam();
  // The fixed seed gives the same noise on each run, so a failing pixel can be found again.
  std::mt19937 random(11);
  YBitmap source(row.source);
  for (std::int32_t y = 0; y < row.source.height; ++y) {
    for (std::int32_t x = 0; x < row.source.width; ++x) source.SetPixel(x, y, static_cast<std::uint32_t>(random()));
  }
  // The rectangle starts at (1, 2) and its edges are inclusive, so a drawn size of 19 x 15 becomes
  // columns 1 to 19 and rows 2 to 16.
  const YRect rect{1, 2, row.drawn.width, row.drawn.height + 1};
  const float stepX = rect.right == rect.left ? 0.0f : (row.right - row.left) / float(rect.right - rect.left);
  const float stepY = rect.bottom == rect.top ? 0.0f : (row.bottom - row.top) / float(rect.bottom - rect.top);
  for (std::int32_t quality : {0, 1, 2}) {
    // The target is one column and one row larger than the rectangle needs on the right and below,
    // so the rectangle is not cut by the clip.
    YBitmap target(YSize{rect.right + 2, rect.bottom + 2});
    YRect drawn = rect;
    target.StretchCopy(drawn, source, row.left, row.top, row.right, row.bottom, row.opacity << 24, quality);
    ASSERT_EQ(drawn, rect);
    // A source one pixel wide or tall has no second pixel to blend with in that direction, and the
    // copy then takes the nearest pixel for all three qualities.
    const bool nearest = quality == 0 || row.source.width < 2 || row.source.height < 2;
    for (std::int32_t r = rect.top; r <= rect.bottom; ++r) {
      for (std::int32_t c = rect.left; c <= rect.right; ++c) {
        const float x = float(c - rect.left) * stepX + row.left;
        const float y = float(r - rect.top) * stepY + row.top;
        // In the default rounding mode halves go to the even neighbour: 7.5 reads row 8, while 6.5
        // would read row 6. std::round would differ here.
        const std::uint32_t sample = nearest        ? source.GetPixel(int(std::nearbyint(x)), int(std::nearbyint(y)))
                                     : quality == 1 ? source.SampleBilinear(x, y)
                                                    : source.SampleBicubic(x, y);
        const std::uint32_t expected = (sample & 0x00FFFFFF) | ((((sample >> 24) + 1) * row.opacity) >> 8) << 24;
        ASSERT_EQ(target.GetPixel(c, r), expected) << "quality " << quality << " at " << c << ", " << r;
      }
    }
  }
}

// The rows mix directions and limits. "UpAcrossDownAlong" enlarges across with step 5 / 29 and
// shrinks down with step 39 / 8. "OneRowDrawn" has step 0, so its pixels all read source row
// position 7.5. The last two are wide enough to cross strip borders inside a row.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StretchCopySizes,
    testing::Values(StretchSizeRow{"HalfSize", {38, 30}, {19, 15}, 0, 0, 37, 29, 0xFF},
                    StretchSizeRow{"ThreeTimes", {7, 5}, {21, 15}, 0, 0, 6, 4, 0xFF},
                    StretchSizeRow{"OddDown", {101, 9}, {13, 4}, 0, 0, 100, 8, 0xC0},
                    StretchSizeRow{"FromTwoPixels", {2, 2}, {9, 17}, 0, 0, 1, 1, 0xFF},
                    StretchSizeRow{"FractionalRegion", {23, 19}, {40, 7}, 0.5f, 1.25f, 21.75f, 17.5f, 0x80},
                    StretchSizeRow{"UpAcrossDownAlong", {6, 40}, {30, 9}, 0, 0, 5, 39, 0xFF},
                    StretchSizeRow{"OneColumnDrawn", {16, 16}, {1, 12}, 3, 0, 3, 15, 0xFF},
                    StretchSizeRow{"OneRowDrawn", {16, 16}, {12, 1}, 0, 7.5f, 15, 7.5f, 0xFF},
                    StretchSizeRow{"OnePixelWide", {1, 9}, {5, 4}, 0, 0, 0, 8, 0xFF},
                    StretchSizeRow{"OnePixelTall", {9, 1}, {4, 5}, 0, 0, 8, 0, 0xFF},
                    // Wider than two strips of columns and many of the widest vector steps.
                    StretchSizeRow{"WideUp", {301, 11}, {577, 6}, 0, 0, 300, 10, 0xFF},
                    StretchSizeRow{"WideDown", {1031, 7}, {515, 13}, 0.25f, 0, 1029.5f, 6, 0xE0}),
    [](const testing::TestParamInfo<StretchSizeRow>& info) { return std::string(info.param.name); });

TEST(StretchCopy, ANegativeSourceStartMovesTheDrawingRight) {
  const YBitmap source = Gradient(4, 4);
  YBitmap target(YSize{10, 4});
  target.Fill(0);
  YRect rect{0, 0, 9, 3};
  // Step 0.5: source -1 lies two columns left of source 0.
  target.StretchCopy(rect, source, -1, 0, 3.5f, 3, 0xFF000000, 0);
  // The two columns before source 0 are cut away and the new left edge is handed back; columns 0
  // and 1 keep their fill.
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(target.GetPixel(1, 0), 0u);
  EXPECT_EQ(target.GetPixel(2, 0), source.GetPixel(0, 0));
}

TEST(Halve, WeightsColoursByAlpha) {
  YBitmap source(YSize{4, 2});
  source.SetPixel(0, 0, Argb(255, 100, 10, 0));
  source.SetPixel(1, 0, Argb(255, 50, 20, 0));
  source.SetPixel(0, 1, Argb(0, 255, 255, 255));
  source.SetPixel(1, 1, Argb(0, 255, 255, 255));
  for (int x = 2; x < 4; ++x) {
    source.SetPixel(x, 0, Argb(0, x, 1, 2));
    source.SetPixel(x, 1, Argb(0, 9, 9, 9));
  }
  YBitmap half;
  half.Halve(source);
  ASSERT_EQ(half.GetWidth(), 2);
  // Alpha is 510 / 4 = 127. Red is (100 * 255 + 50 * 255) / 510 = 75, so the white of the two
  // transparent pixels does not brighten the block.
  EXPECT_EQ(half.GetPixel(0, 0), Argb(127, 75, 15, 0));
  // With no alpha in the block there is nothing to weigh by, and the colour of the top-left pixel
  // is kept.
  EXPECT_EQ(half.GetPixel(1, 0), Argb(0, 2, 1, 2));
  YBitmap opaque(YSize{2, 2});
  opaque.SetPixel(0, 0, Argb(255, 1, 2, 3));
  opaque.SetPixel(1, 0, Argb(255, 2, 3, 4));
  opaque.SetPixel(0, 1, Argb(255, 3, 4, 5));
  opaque.SetPixel(1, 1, Argb(255, 4, 5, 6));
  half.Halve(opaque);
  // The means are cut and not rounded: red is 10 / 4 = 2.5, giving 2.
  EXPECT_EQ(half.GetPixel(0, 0), Argb(255, 2, 3, 4));
}

// Every block against the rule written out channel by channel: opaque blocks the plain mean, seen
// ones the alpha-weighted mean over the mean alpha, unseen ones the first pixel's colour.
TEST(Halve, EachBlockIsItsChannelMeans) {
  std::mt19937 random(11);
  for (const int kind : {0, 1, 2, 3}) {
    SCOPED_TRACE(kind);
    YBitmap source(YSize{64, 32});
    for (std::int32_t y = 0; y < 32; ++y) {
      for (std::int32_t x = 0; x < 64; ++x) {
        // Kinds 0, 1 and 2 make all pixels opaque, transparent or of random alpha. Kind 3 picks
        // among these pixel by pixel, so the different sorts of block stand side by side.
        const std::uint32_t pick = kind == 3 ? random() % 3 : std::uint32_t(kind);
        const std::uint32_t alpha = pick == 0 ? 255 : pick == 1 ? 0 : random() % 256;
        source.SetPixel(x, y, alpha << 24 | (static_cast<std::uint32_t>(random()) & 0xFFFFFF));
      }
    }
    YBitmap half;
    half.Halve(source);
    for (std::int32_t y = 0; y < 16; ++y) {
      for (std::int32_t x = 0; x < 32; ++x) {
        const std::uint32_t block[4] = {source.GetPixel(2 * x, 2 * y), source.GetPixel(2 * x + 1, 2 * y),
                                        source.GetPixel(2 * x, 2 * y + 1), source.GetPixel(2 * x + 1, 2 * y + 1)};
        std::uint32_t alphas = 0;
        for (const std::uint32_t p : block) alphas += p >> 24;
        std::uint32_t expected = alphas == 0 ? block[0] & 0xFFFFFF : (alphas / 4) << 24;
        for (int shift = 0; alphas != 0 && shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          // 1020 is 4 * 255, a fully opaque block: each pixel then counts once and the sum is
          // divided by 4. Otherwise alpha is the weight and the sum of alphas the divisor, which
          // the loop condition keeps from being zero.
          for (const std::uint32_t p : block) sum += ((p >> shift) & 0xFF) * (alphas == 1020 ? 1 : p >> 24);
          expected |= (alphas == 1020 ? sum / 4 : sum / alphas) << shift;
        }
        ASSERT_EQ(half.GetPixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(Halve, APalettedSourceKeepsTheTopLeftIndex) {
  YBitmap source;
  source.SetSizePaletted(YSize{4, 2});
  for (int i = 0; i < 256; ++i)
    YBitmapWriter(source).PaletteBlock()->palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  for (int i = 0; i < 8; ++i) YBitmapWriter(source).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i + 1);
  YBitmap half;
  half.Halve(source);
  ASSERT_TRUE(half.IsPaletted());
  // The index rows are 1 2 3 4 and 5 6 7 8, so the blocks start with 1 and 3. Indexes are names of
  // colours, and a mean of them could name an unrelated one.
  EXPECT_EQ(half.GetPaletteBlock()->indexes[0], 1);
  EXPECT_EQ(half.GetPaletteBlock()->indexes[1], 3);
  EXPECT_EQ(half.GetPaletteBlock()->palette[77], 0xFF00004Du);
}

// Which way Resample goes: a copy, the box halving, or the stretched copy with a quality.
struct ResampleRow {
  const char* name;
  YSize from;
  bool palettedSource;
  YSize to;
  std::int32_t quality;
  // Selects which direct call builds the expected bitmap.
  enum Path { kCopy, kHalve, kStretch } path;
  // The quality the stretched copy must use, which can differ from the one asked for. It is read
  // for kStretch rows only.
  std::int32_t stretchQuality;
};

class ResampleDispatch : public testing::TestWithParam<ResampleRow> {};

TEST_P(ResampleDispatch, TakesItsPath) {
  const ResampleRow& row = GetParam();
  YBitmap source = Gradient(row.from.width, row.from.height);
  if (row.palettedSource) {
    YBitmap paletted;
    paletted.SetSizePaletted(row.from);
    for (int i = 0; i < 256; ++i) YBitmapWriter(paletted).PaletteBlock()->palette[i] = Argb(255, i, 255 - i, i / 2);
    // The cast wraps the product to a byte: pixel 20 gets 260 - 256 = 4.
    for (std::int64_t i = 0; i < std::int64_t{row.from.width} * row.from.height; ++i) {
      YBitmapWriter(paletted).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i * 13);
    }
    source.Assign(paletted);
  }
  YBitmap result;
  result.Resample(source, row.to, row.quality);
  EXPECT_TRUE(result.IsChanged());
  ASSERT_EQ(result.GetWidth(), row.to.width);
  ASSERT_EQ(result.GetHeight(), row.to.height);
  YBitmap expected;
  // The stretched copy is expected to match one made from true colour pixels, so a copy is
  // converted. The source itself stays paletted for the paths that keep the palette.
  YBitmap converted(source);
  converted.ConvertToTrueColor();
  switch (row.path) {
    case ResampleRow::kCopy:
      expected.CopyFrom(source);
      break;
    case ResampleRow::kHalve:
      expected.Halve(source);
      break;
    case ResampleRow::kStretch: {
      expected.SetSize(row.to);
      YRect rect{0, 0, row.to.width - 1, row.to.height - 1};
      // The source runs from 0 to size - 1, so the first and last pixels of both bitmaps fall on
      // each other.
      expected.StretchCopy(rect, converted, 0, 0, float(row.from.width - 1), float(row.from.height - 1), 0xFF000000,
                           row.stretchQuality);
      break;
    }
  }
  // The form is compared first, because it decides whether indexes or pixels can be read below.
  EXPECT_EQ(result.IsPaletted(), expected.IsPaletted());
  const std::int64_t count = std::int64_t{row.to.width} * row.to.height;
  if (expected.IsPaletted()) {
    for (std::int64_t i = 0; i < count; ++i) ASSERT_EQ(result.GetPaletteBlock()->indexes[i], expected.GetPaletteBlock()->indexes[i]);
  } else {
    for (std::int64_t i = 0; i < count; ++i) ASSERT_EQ(result.GetPixels()[i], expected.GetPixels()[i]) << i;
  }
}

// Halving is chosen when the integer half of the size is asked for: 5 x 5 to 2 x 2 counts, and
// quality 2 does not prevent it. Quality 0 becomes 1 for 4 x 4 to 7 x 3 but stays 0 for 6 x 6 to 4
// x 9.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResampleDispatch,
    testing::Values(ResampleRow{"SameSize", {5, 4}, false, {5, 4}, 1, ResampleRow::kCopy, 0},
                    ResampleRow{"SameSizePaletted", {5, 4}, true, {5, 4}, 1, ResampleRow::kCopy, 0},
                    ResampleRow{"FourToTwo", {4, 4}, false, {2, 2}, 2, ResampleRow::kHalve, 0},
                    ResampleRow{"FiveToTwo", {5, 5}, false, {2, 2}, 1, ResampleRow::kHalve, 0},
                    ResampleRow{"HalfPaletted", {6, 4}, true, {3, 2}, 1, ResampleRow::kHalve, 0},
                    ResampleRow{"UpWithNearest", {4, 4}, false, {7, 3}, 0, ResampleRow::kStretch, 1},
                    ResampleRow{"UpWithBicubic", {4, 4}, false, {7, 6}, 2, ResampleRow::kStretch, 2},
                    ResampleRow{"DownWithNearest", {6, 6}, false, {4, 9}, 0, ResampleRow::kStretch, 0},
                    ResampleRow{"PalettedStretched", {5, 3}, true, {8, 5}, 2, ResampleRow::kStretch, 2},
                    ResampleRow{"ToOneColumn", {5, 3}, false, {1, 3}, 1, ResampleRow::kStretch, 1}),
    [](const testing::TestParamInfo<ResampleRow>& info) { return std::string(info.param.name); });

TEST(Rescale, KeepsTheSameSizeAndEmptiesOnZero) {
  YBitmap bitmap = Gradient(4, 4);
  bitmap.SetClipRect(YRect{1, 1, 2, 2});
  bitmap.ClearChanged();
  bitmap.Rescale(YSize{4, 4}, 1);
  // Asking for the present size is no change, so the cleared flag must stay cleared.
  EXPECT_FALSE(bitmap.IsChanged());
  bitmap.Rescale(YSize{8, 6}, 1);
  EXPECT_EQ(bitmap.GetWidth(), 8);
  // The old clip of 1 to 2 is not scaled along; the new size resets it to the whole bitmap.
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 0, 7, 5}));
  EXPECT_TRUE(bitmap.IsChanged());
  bitmap.Rescale(YSize{0, 0}, 1);
  EXPECT_TRUE(bitmap.IsEmpty());
}

}  // namespace
