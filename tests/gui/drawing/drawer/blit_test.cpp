#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "tests/gui/drawing/drawer/BlitTestSupport.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

namespace blit_test {

namespace {

constexpr std::uint32_t kBackground = 0x4DFFFFFF;

std::unique_ptr<YBitmap> MakeBitmap(std::int32_t width, std::int32_t height, std::uint32_t color) {
  auto bitmap = std::make_unique<YBitmap>(YSize{width, height});
  bitmap->Fill(color);
  return bitmap;
}

std::unique_ptr<YAlphaMask> MakeMask(std::int32_t width, std::int32_t height) {
  auto mask = std::make_unique<YAlphaMask>();
  mask->SetSize(YSize{width, height});
  return mask;
}

bool Inside(const YRect& rect, std::int64_t x, std::int64_t y) {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

std::string Describe(const YRect& r) {
  return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
         std::to_string(r.bottom);
}

// Where a destination pixel reads its source under the unclipped pairing; false outside the
// rectangle, the clip or the source.
bool SourceOf(const YRect& rect, YPoint origin, const YRect& clip, std::int32_t width, std::int32_t height,
              std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
  const std::int64_t fromX = std::int64_t{origin.x} + x - rect.left;
  const std::int64_t fromY = std::int64_t{origin.y} + y - rect.top;
  if (!Inside(rect, x, y) || !Inside(clip, x, y) || fromX < 0 || fromY < 0 || fromX >= width || fromY >= height) {
    return false;
  }
  sx = static_cast<std::int32_t>(fromX);
  sy = static_cast<std::int32_t>(fromY);
  return true;
}

// The clipping of blits and masks, through the kernels that read the source: sources of exactly
// their size (so a read outside is an address-sanitizer fault), a target whose pixels outside the
// clip must stay, and every destination pixel checked against its unclipped source pixel.
struct PairingRow {
  const char* name;
  YRect rect;
  YPoint origin;
};

class BlitPairing : public testing::TestWithParam<PairingRow> {};

TEST_P(BlitPairing, EveryDrawnPixelTakesItsOwnSourcePixel) {
  const PairingRow& row = GetParam();
  constexpr std::int32_t kWidth = 7, kHeight = 5;
  const YRect clip{2, 3, 12, 9};
  auto source = MakeBitmap(kWidth, kHeight, 0);
  auto mask = MakeMask(kWidth, kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      source->SetPixel(x, y, 0xFF000000 | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x));
      YAlphaMaskWriter(*mask).Coverage()[y * kWidth + x] = static_cast<std::uint8_t>(1 + x + kWidth * y);
    }
  }
  // The mask's own clip plays no part.
  mask->SetClipRect(YRect{0, 0, 0, 0});
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy}) {
    auto blitTarget = MakeBitmap(16, 12, kBackground);
    auto maskTarget = MakeBitmap(16, 12, kBackground);
    YDrawerToYBitmap blitDrawer(nullptr, nullptr, blitTarget.get());
    YDrawerToYBitmap maskDrawer(nullptr, nullptr, maskTarget.get());
    blitDrawer.SetClipRect(clip);
    maskDrawer.SetClipRect(clip);
    blitDrawer.BitBlt(row.rect, *source, row.origin, 255, mode);
    maskDrawer.AlphaMask(row.rect, *mask, row.origin, 0xFF010203, mode);
    for (std::int32_t y = 0; y < 12; ++y) {
      for (std::int32_t x = 0; x < 16; ++x) {
        std::int32_t sx = 0, sy = 0;
        const bool drawn = SourceOf(row.rect, row.origin, clip, kWidth, kHeight, x, y, sx, sy);
        const std::uint32_t sample = source->GetPixel(sx, sy);
        // AlphaBlend at alpha 255 writes the colour and keeps the alpha; Copy takes all four bytes.
        const std::uint32_t blitted = mode == kPaintCopy ? sample : (sample & 0x00FFFFFF) | (kBackground & 0xFF000000);
        ASSERT_EQ(blitTarget->GetPixel(x, y), drawn ? blitted : kBackground) << mode << " at " << x << ',' << y;
        const std::uint32_t k = mask->GetCoverage()[sy * kWidth + sx];
        // Copy takes the coverage as alpha (a = k at colour alpha 255); AlphaBlend mixes by it.
        std::uint32_t masked = kBackground;
        if (drawn && mode == kPaintCopy) masked = k << 24 | 0x010203;
        if (drawn && mode == kPaintAlphaBlend) PaintBlend::AlphaBlend::Apply(masked, 0xFF010203, k);
        ASSERT_EQ(maskTarget->GetPixel(x, y), masked) << mode << " at " << x << ',' << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlitPairing,
    testing::Values(
        PairingRow{"Inside", {4, 4, 8, 6}, {1, 1}}, PairingRow{"CutAtClipLeft", {0, 4, 5, 6}, {0, 0}},
        PairingRow{"CutAtClipTop", {4, 1, 8, 5}, {0, 0}}, PairingRow{"CutAtClipRight", {10, 4, 15, 6}, {0, 0}},
        PairingRow{"CutAtClipBottom", {4, 8, 8, 11}, {0, 0}}, PairingRow{"NegativeOriginX", {3, 4, 12, 6}, {-3, 0}},
        PairingRow{"NegativeOriginY", {3, 3, 6, 9}, {0, -2}},
        PairingRow{"NegativeOriginAndClipCut", {0, 0, 12, 9}, {-1, -2}},
        PairingRow{"CutAtSourceEdge", {3, 3, 12, 9}, {4, 2}}, PairingRow{"OriginPastSource", {3, 3, 12, 9}, {7, 0}},
        PairingRow{"OriginBelowSource", {3, 3, 12, 9}, {0, 5}}, PairingRow{"OutsideClip", {13, 3, 15, 9}, {0, 0}},
        PairingRow{"Empty", {6, 6, 5, 7}, {0, 0}}, PairingRow{"RectFromIntMin", {INT32_MIN, INT32_MIN, 6, 6}, {0, 0}},
        PairingRow{"RectToIntMax", {5, 5, INT32_MAX, INT32_MAX}, {0, 0}},
        PairingRow{"WholeIntRange", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}},
        PairingRow{"OriginIntMax", {3, 3, 12, 9}, {INT32_MAX, INT32_MAX}},
        PairingRow{"OriginIntMin", {3, 3, 12, 9}, {INT32_MIN, INT32_MIN}},
        PairingRow{"OriginIntMinPullsFarLeftIn", {INT32_MIN + 2, 3, 12, 9}, {INT32_MIN, 0}},
        PairingRow{"RectAtIntMax", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {0, 0}},
        PairingRow{"OriginNearIntMaxAfterCut", {0, 3, 12, 9}, {INT32_MAX - 1, 0}}),
    [](const testing::TestParamInfo<PairingRow>& info) { return std::string(info.param.name); });

// The reference of the family tests: each mode's blend applied pixel by pixel, rows top down.
template <class Visit>
void ForEachDrawn(const YRect& rect, YPoint origin, const YRect& clip, std::int32_t width, std::int32_t height,
                  const YBitmap& target, Visit visit) {
  for (std::int32_t y = 0; y < target.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < target.GetWidth(); ++x) {
      std::int32_t sx = 0, sy = 0;
      if (SourceOf(rect, origin, clip, width, height, x, y, sx, sy)) visit(x, y, sx, sy);
    }
  }
}

constexpr std::uint32_t kWeights[] = {0, 1, 128, 254, 255};
const YRect kFamilyClip{2, 3, 28, 27};
struct FamilyCase {
  YRect rect;
  YPoint origin;
  YRect pattern;  // PatBlt's source rectangle
};
// Widths of 1 to 27: the four-pixel paths and their leftovers; cuts at the clip and the source.
const FamilyCase kFamilyCases[] = {{{3, 4, 20, 17}, {0, 0}, {1, 1, 3, 3}},    {{-5, 2, 40, 9}, {2, 1}, {0, 0, 6, 4}},
                                   {{10, 10, 30, 30}, {-3, -2}, {4, 2, 4, 2}}, {{1, 1, 6, 1}, {5, 5}, {2, 0, 6, 1}},
                                   {{7, 20, 7, 26}, {12, 0}, {0, 1, 6, 1}},    {{4, 5, 9, 12}, {8, 3}, {3, 0, 5, 4}}};

// Every case in every mode at every weight (an opacity or a colour alpha, 0 and 255 included) over
// random pixels under a clip: the operation's pixels equal the reference's.
void ExpectEveryModeAgrees(const std::function<void(YDrawer&, const FamilyCase&, std::int32_t, std::uint32_t)>& paint,
                           const std::function<void(YBitmap&, const FamilyCase&, std::int32_t, std::uint32_t)>& reference) {
  std::uint32_t seed = 100;
  for (const FamilyCase& c : kFamilyCases) {
    for (std::int32_t mode = 1; mode <= 26; ++mode) {
      for (const std::uint32_t weight : kWeights) {
        YBitmap actual(YSize{32, 32});
        FillWithEdgeAlphas(actual, ++seed);
        actual.SetClipRect(kFamilyClip);
        YBitmap expected(actual);
        YDrawerToYBitmap drawer(nullptr, nullptr, &actual);
        paint(drawer, c, mode, weight);
        reference(expected, c, mode, weight);
        const std::int64_t difference = FirstDifference(actual, expected);
        ASSERT_EQ(difference, -1) << "mode " << mode << " weight " << weight << " rect " << Describe(c.rect)
                                  << " pixel " << difference;
      }
    }
  }
}

TEST(BitBlt, EveryModeAgreesWithItsBlend) {
  YBitmap source(YSize{13, 11});
  FillWithEdgeAlphas(source, 5);
  ExpectEveryModeAgrees(
      [&](YDrawer& drawer, const FamilyCase& c, std::int32_t mode, std::uint32_t opacity) {
        YBitmap& target = *static_cast<YDrawerToYBitmap&>(drawer).GetTarget();
        target.ClearChanged();
        drawer.BitBlt(c.rect, source, c.origin, opacity, mode);
        // Whatever draws marks the bitmap changed (the texture cache reads the flag).
        bool any = false;
        ForEachDrawn(c.rect, c.origin, kFamilyClip, 13, 11, target, [&](auto...) { any = true; });
        EXPECT_EQ(target.IsChanged(), any) << mode;
      },
      [&](YBitmap& expected, const FamilyCase& c, std::int32_t mode, std::uint32_t opacity) {
        ForEachDrawn(c.rect, c.origin, kFamilyClip, 13, 11, expected, [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
          if (mode == kPaintCopy) {
            expected.SetPixel(x, y, source.GetPixel(sx, sy));
            return;
          }
          PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
            PaintBlend::BlendSampled<Blend>(opacity << 24 | 0x00FFFFFF, expected, x, y, source.GetPixel(sx, sy));
          });
        });
      });
}

TEST(AlphaMask, EveryModeAgreesWithItsBlend) {
  auto mask = MakeMask(13, 11);
  FillWithEdgeCoverage(*mask, 9);
  auto colorOf = [](std::uint32_t alpha, const FamilyCase& c) {
    return alpha << 24 | ((static_cast<std::uint32_t>(c.rect.left * 31 + c.rect.top) * 2654435761u) & 0x00FFFFFF);
  };
  ExpectEveryModeAgrees(
      [&](YDrawer& drawer, const FamilyCase& c, std::int32_t mode, std::uint32_t alpha) {
        drawer.AlphaMask(c.rect, *mask, c.origin, colorOf(alpha, c), mode);
      },
      [&](YBitmap& expected, const FamilyCase& c, std::int32_t mode, std::uint32_t alpha) {
        ForEachDrawn(c.rect, c.origin, kFamilyClip, 13, 11, expected, [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
          PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
            PaintBlend::BlendCoverage<Blend>(colorOf(alpha, c), expected, x, y, mask->GetCoverage()[sy * 13 + sx]);
          });
        });
      });
}

// Pattern pixel of a destination pixel: source corner plus the offset from the unclipped corner,
// modulo the source rectangle's size.
std::uint32_t PatternPixel(const YBitmap& pattern, const YRect& source, const YRect& rect, std::int32_t x, std::int32_t y) {
  const std::int64_t w = std::int64_t{source.right} - source.left + 1;
  const std::int64_t h = std::int64_t{source.bottom} - source.top + 1;
  return pattern.GetPixel(static_cast<std::int32_t>(source.left + (x - std::int64_t{rect.left}) % w),
                          static_cast<std::int32_t>(source.top + (y - std::int64_t{rect.top}) % h));
}

TEST(PatBlt, EveryModeAgreesWithItsBlend) {
  YBitmap pattern(YSize{7, 5});
  FillWithEdgeAlphas(pattern, 3);
  ExpectEveryModeAgrees(
      [&](YDrawer& drawer, const FamilyCase& c, std::int32_t mode, std::uint32_t opacity) {
        drawer.PatBlt(c.rect, pattern, c.pattern, opacity, mode);
      },
      [&](YBitmap& expected, const FamilyCase& c, std::int32_t mode, std::uint32_t opacity) {
        for (std::int32_t y = 0; y < 32; ++y) {
          for (std::int32_t x = 0; x < 32; ++x) {
            if (!Inside(c.rect, x, y) || !Inside(kFamilyClip, x, y)) continue;
            // Copy in the sampled form too: the pattern colour with the effective alpha.
            PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
              PaintBlend::BlendSampled<Blend>(opacity << 24 | 0x00FFFFFF, expected, x, y,
                                              PatternPixel(pattern, c.pattern, c.rect, x, y));
            });
          }
        }
      });
}

// AlphaBlend's rule, which every one of its kernels follows: each colour channel mixed by Lerp8 at
// the effective alpha, the pixel's alpha kept; at alpha 0 the pixel stays as it is. Every alpha,
// every pixel byte, colour bytes in steps.
TEST(Blits, AlphaBlendMixesEachColourChannelByLerp8) {
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t d = 0; d < 256; ++d) {
      for (std::uint32_t c = 0; c < 256; c += 5) {
        const std::uint32_t pixel = (d ^ 0x5A) << 24 | d << 16 | (255 - d) << 8 | (d * 7 & 0xFF);
        const std::uint32_t color = (c * 3 & 0xFF) << 24 | (255 - c) << 16 | c << 8 | (c ^ d);
        std::uint32_t expected = pixel & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
          expected |= Lerp8(pixel >> shift & 0xFF, color >> shift & 0xFF, a) << shift;
        std::uint32_t blended = pixel;
        PaintBlend::AlphaBlend::Apply(blended, color, a);
        ASSERT_EQ(blended, a == 0 ? pixel : expected) << "alpha " << a << ", pixel " << pixel << ", colour " << color;
      }
    }
  }
}

// AlphaBlend's four-pixel lanes at every effective alpha, in groups of four that hold only 0, only
// 255, only values between, and mixtures: every opacity over a row of every source alpha, and
// every colour alpha through a row of every coverage.
TEST(Blits, AlphaBlendLanesAgreeAtEveryAlpha) {
  constexpr std::int32_t kWidth = 2 * 256 + 4;
  std::vector<std::uint32_t> alphas;
  for (std::uint32_t i = 0; i < 256; ++i) alphas.push_back(i);
  for (std::uint32_t i = 0; i < 256; ++i) alphas.push_back(i * 37 % 256);
  for (std::uint32_t i = 0; i < 4; ++i) alphas.push_back(255);
  YBitmap source(YSize{kWidth, 1});
  FillWithEdgeAlphas(source, 80);
  auto mask = MakeMask(kWidth, 1);
  for (std::int32_t x = 0; x < kWidth; ++x) {
    source.SetPixel(x, 0, (source.GetPixel(x, 0) & 0x00FFFFFF) | alphas[x] << 24);
    YAlphaMaskWriter(*mask).Coverage()[x] = static_cast<std::uint8_t>(alphas[x]);
  }
  for (std::uint32_t weight = 0; weight < 256; ++weight) {
    YBitmap blitted(YSize{kWidth, 1});
    FillWithEdgeAlphas(blitted, 81 + weight);
    YBitmap masked(blitted);
    YBitmap expectedBlit(blitted);
    YBitmap expectedMask(blitted);
    YDrawerToYBitmap blitDrawer(nullptr, nullptr, &blitted);
    YDrawerToYBitmap maskDrawer(nullptr, nullptr, &masked);
    const std::uint32_t color = weight << 24 | 0x3080E0;
    blitDrawer.BitBlt(YRect{0, 0, kWidth - 1, 0}, source, YPoint{0, 0}, weight, kPaintAlphaBlend);
    maskDrawer.AlphaMask(YRect{0, 0, kWidth - 1, 0}, *mask, YPoint{0, 0}, color, kPaintAlphaBlend);
    for (std::int32_t x = 0; x < kWidth; ++x) {
      PaintBlend::BlendSampled<PaintBlend::AlphaBlend>(weight << 24 | 0x00FFFFFF, expectedBlit, x, 0, source.GetPixel(x, 0));
      PaintBlend::BlendCoverage<PaintBlend::AlphaBlend>(color, expectedMask, x, 0, mask->GetCoverage()[x]);
    }
    ASSERT_EQ(FirstDifference(blitted, expectedBlit), -1) << "opacity " << weight;
    ASSERT_EQ(FirstDifference(masked, expectedMask), -1) << "colour alpha " << weight;
  }
}

// A blended rectangle one pixel wide, as a grid's vertical line, against AlphaBlend's rule pixel by
// pixel: every colour alpha below opaque (an opaque colour replaces the pixels), columns of every
// length up to two groups of four past a group and a tall one, whole and cut by the clip at either
// end, over pixels of every alpha.
TEST(Blits, AVerticalLineBlendsEachPixelAsTheRule) {
  constexpr std::int32_t kHeight = 420;
  struct Column {
    std::int32_t top, bottom;
  };
  std::vector<Column> columns;
  for (std::int32_t length = 1; length <= 13; ++length) columns.push_back({5, 5 + length - 1});
  columns.push_back({0, kHeight - 1});
  columns.push_back({-30, 6});
  columns.push_back({kHeight - 7, kHeight + 40});
  for (std::uint32_t a = 0; a < 255; ++a) {
    YBitmap painted(YSize{3, kHeight});
    FillWithEdgeAlphas(painted, 17 + a);
    YBitmap expected(painted);
    YDrawerToYBitmap drawer(nullptr, nullptr, &painted);
    const std::uint32_t color = a << 24 | (a * 7 & 0xFF) << 16 | 0x00A03C;
    for (const Column& c : columns) {
      drawer.FillRectangle(YRect{1, c.top, 1, c.bottom}, color, kPaintAlphaBlend);
      for (std::int32_t y = std::max(c.top, 0); y <= std::min(c.bottom, kHeight - 1); ++y) {
        std::uint32_t pixel = expected.GetPixel(1, y);
        PaintBlend::AlphaBlend::Apply(pixel, color, a);
        expected.SetPixel(1, y, pixel);
      }
      ASSERT_EQ(FirstDifference(painted, expected), -1) << "alpha " << a << ", rows " << c.top << " to " << c.bottom;
    }
  }
}

// The cases an "optimised" kernel silently breaks: Copy writes whatever the opacity or coverage.
TEST(Blits, CopyWritesEveryPixelOfTheClippedRectangle) {
  auto target = MakeBitmap(6, 4, 0xFF808080);
  YDrawerToYBitmap drawer(nullptr, nullptr, target.get());
  drawer.SetClipRect(YRect{1, 0, 4, 3});

  // AlphaMask Copy: inside the shape the colour at its coverage, outside it the colour at alpha 0.
  auto mask = MakeMask(4, 2);
  const std::uint8_t coverage[8] = {0, 255, 128, 0, 0, 0, 0, 0};
  std::copy(coverage, coverage + 8, YAlphaMaskWriter(*mask).Coverage());
  drawer.AlphaMask(YRect{0, 0, 5, 1}, *mask, YPoint{0, 0}, 0xFF102030, kPaintCopy);
  EXPECT_EQ(target->GetPixel(0, 0), 0xFF808080u);  // outside the clip
  EXPECT_EQ(target->GetPixel(1, 0), 0xFF102030u);
  EXPECT_EQ(target->GetPixel(2, 0), 0x80102030u);
  EXPECT_EQ(target->GetPixel(3, 0), 0x00102030u);
  EXPECT_EQ(target->GetPixel(3, 1), 0x00102030u);
  EXPECT_EQ(target->GetPixel(4, 0), 0xFF808080u);  // past the mask
  // A transparent colour clears the rectangle to its colour at alpha 0.
  drawer.AlphaMask(YRect{0, 0, 5, 1}, *mask, YPoint{0, 0}, 0x00405060, kPaintCopy);
  EXPECT_EQ(target->GetPixel(2, 0), 0x00405060u);

  // BitBlt Copy takes all four bytes whatever the opacity.
  YBitmap source(YSize{2, 1});
  source.SetPixel(0, 0, 0x7F112233);
  source.SetPixel(1, 0, 0x00445566);
  target->ClearChanged();
  drawer.BitBlt(YRect{1, 2, 2, 2}, source, YPoint{0, 0}, 0, kPaintCopy);
  EXPECT_EQ(target->GetPixel(1, 2), 0x7F112233u);
  EXPECT_EQ(target->GetPixel(2, 2), 0x00445566u);
  EXPECT_TRUE(target->IsChanged());

  // PatBlt Copy at opacity 0 still writes the pattern colours, with alpha 0.
  drawer.PatBlt(YRect{1, 3, 4, 3}, source, YRect{0, 0, 1, 0}, 0, kPaintCopy);
  EXPECT_EQ(target->GetPixel(1, 3), 0x00112233u);
  EXPECT_EQ(target->GetPixel(2, 3), 0x00445566u);
  EXPECT_EQ(target->GetPixel(3, 3), 0x00112233u);
}

// Opacity 0 changes nothing but in Copy, and in Overlay and Average where the target alpha is 0.
TEST(BitBlt, OpacityZeroWritesOnlyWhereTheModesSay) {
  YBitmap source(YSize{2, 1});
  source.Fill(0xFFABCDEF);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    auto target = MakeBitmap(2, 1, 0x80405060);
    target->SetPixel(1, 0, 0x00405060);
    YDrawerToYBitmap drawer(nullptr, nullptr, target.get());
    drawer.BitBlt(YRect{0, 0, 1, 0}, source, YPoint{0, 0}, 0, mode);
    const bool copies = mode == kPaintCopy;
    const bool intoClear = mode == kPaintOverlay || mode == kPaintAverage;
    EXPECT_EQ(target->GetPixel(0, 0), copies ? 0xFFABCDEFu : 0x80405060u) << mode;
    EXPECT_EQ(target->GetPixel(1, 0), copies ? 0xFFABCDEFu : intoClear ? 0x00ABCDEFu : 0x00405060u) << mode;
  }
}

TEST(BitBlt, WorkedExamples) {
  // Origin (-3, 0) with the rectangle's left at 10: drawn from column 13 on, from source column 0.
  std::unique_ptr<YBitmap> source = MakeBitmap(4, 1, 0);
  for (std::int32_t x = 0; x < 4; ++x) source->SetPixel(x, 0, 0xFF000000 | static_cast<std::uint32_t>(x + 1));
  auto target = MakeBitmap(20, 1, kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, target.get());
  drawer.BitBlt(YRect{10, 0, 19, 0}, *source, YPoint{-3, 0}, 255, kPaintAlphaBlend);
  EXPECT_EQ(target->GetPixel(12, 0), kBackground);
  EXPECT_EQ(target->GetPixel(13, 0), 0x4D000001u);
  EXPECT_EQ(target->GetPixel(16, 0), 0x4D000004u);
  EXPECT_EQ(target->GetPixel(17, 0), kBackground);

  // Alpha 254 at opacity 255 mixes; alpha 255 at opacity 1 gives a = 1; mode 0 and 27 draw nothing.
  YBitmap pixel(YSize{1, 1});
  pixel.SetPixel(0, 0, 0xFE000000);
  target->Fill(0xFFFFFFFF);
  drawer.BitBlt(YRect{0, 0, 0, 0}, pixel, YPoint{0, 0}, 255, kPaintAlphaBlend);
  EXPECT_EQ(target->GetPixel(0, 0), 0xFF000000u | 0x010101u * ((255 * 1) >> 8));
  pixel.SetPixel(0, 0, 0xFF000000);
  drawer.BitBlt(YRect{1, 0, 1, 0}, pixel, YPoint{0, 0}, 1, kPaintAlphaBlend);
  EXPECT_EQ(target->GetPixel(1, 0), 0xFF000000u | 0x010101u * ((255 * 254) >> 8));
  for (const std::int32_t mode : {0, 27, -1, INT32_MIN}) {
    drawer.BitBlt(YRect{2, 0, 2, 0}, pixel, YPoint{0, 0}, 255, mode);
    drawer.AlphaMask(YRect{2, 0, 2, 0}, *MakeMask(1, 1), YPoint{0, 0}, 0xFF000000, mode);
    drawer.PatBlt(YRect{2, 0, 2, 0}, pixel, YRect{0, 0, 0, 0}, 255, mode);
  }
  EXPECT_EQ(target->GetPixel(2, 0), 0xFFFFFFFFu);
}

TEST(PatBlt, TilesFromTheUnclippedCorner) {
  YBitmap pattern(YSize{3, 1});
  pattern.SetPixel(0, 0, 0x80FF0000);  // red
  pattern.SetPixel(1, 0, 0xC000FF00);  // green
  pattern.SetPixel(2, 0, 0xFF0000FF);
  auto target = MakeBitmap(6, 3, kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, target.get());
  drawer.PatBlt(YRect{0, 0, 3, 1}, pattern, YRect{0, 0, 1, 0}, 255, kPaintCopy);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(target->GetPixel(x, y), x % 2 == 0 ? 0x80FF0000u : 0xC000FF00u);
  }
  EXPECT_EQ(target->GetPixel(4, 0), kBackground);
  EXPECT_EQ(target->GetPixel(0, 2), kBackground);

  // One column left of the clip: the first visible column shows the second source column.
  target->Fill(kBackground);
  drawer.SetClipRect(YRect{1, 0, 5, 2});
  drawer.PatBlt(YRect{0, 0, 5, 0}, pattern, YRect{0, 0, 2, 0}, 255, kPaintCopy);
  EXPECT_EQ(target->GetPixel(1, 0), 0xC000FF00u);
  drawer.PatBlt(YRect{1, 1, 5, 1}, pattern, YRect{0, 0, 2, 0}, 255, kPaintCopy);
  EXPECT_EQ(target->GetPixel(1, 1), 0x80FF0000u);
  // A one-pixel source fills with that pixel; a reversed destination draws nothing.
  drawer.PatBlt(YRect{1, 2, 5, 2}, pattern, YRect{2, 0, 2, 0}, 255, kPaintCopy);
  EXPECT_EQ(target->GetPixel(5, 2), 0xFF0000FFu);
  target->Fill(kBackground);
  drawer.PatBlt(YRect{5, 0, 1, 2}, pattern, YRect{0, 0, 2, 0}, 255, kPaintCopy);
  EXPECT_EQ(FirstDifference(*target, *MakeBitmap(6, 3, kBackground)), -1);
}

// The same call under three clips gives identical pixels where the clips overlap.
TEST(PatBlt, ClipsAgreeWhereTheyOverlap) {
  YBitmap pattern(YSize{5, 4});
  FillWithEdgeAlphas(pattern, 21);
  const YRect clips[] = {{0, 0, 39, 29}, {7, 3, 25, 20}, {13, 11, 39, 29}};
  std::vector<std::unique_ptr<YBitmap>> painted;
  for (const YRect& clip : clips) {
    painted.push_back(MakeBitmap(40, 30, kBackground));
    YDrawerToYBitmap drawer(nullptr, nullptr, painted.back().get());
    drawer.SetClipRect(clip);
    drawer.PatBlt(YRect{-3, -2, 37, 28}, pattern, YRect{1, 1, 4, 3}, 200, kPaintAlphaBlend);
  }
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) {
      for (std::size_t i = 1; i < std::size(clips); ++i) {
        if (Inside(clips[i], x, y)) {
          ASSERT_EQ(painted[i]->GetPixel(x, y), painted[0]->GetPixel(x, y)) << x << ',' << y;
        }
      }
    }
  }
}

TEST(Blits, TiledRepaintEqualsTheWholePaint) {
  YBitmap source(YSize{23, 17});
  FillWithEdgeAlphas(source, 31);
  auto mask = MakeMask(23, 17);
  FillWithEdgeCoverage(*mask, 32);
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintOverlay, kPaintColor, kPaintAdd}) {
    ExpectTiledRepaintEqual(30, 24, 40, [&](YDrawer& d) {
      d.BitBlt(YRect{-2, 3, 25, 30}, source, YPoint{1, -1}, 200, mode);
    });
    ExpectTiledRepaintEqual(30, 24, 41, [&](YDrawer& d) {
      d.AlphaMask(YRect{4, -3, 40, 19}, *mask, YPoint{-2, 0}, 0xC0306090, mode);
    });
    ExpectTiledRepaintEqual(30, 24, 42, [&](YDrawer& d) {
      d.PatBlt(YRect{-5, -7, 27, 22}, source, YRect{3, 2, 9, 6}, 180, mode);
    });
  }
}

// Within one bitmap Copy gives what a copy from the unchanged bitmap gives, in either direction;
// the blending modes read each source pixel just before its destination is written.
TEST(BitBlt, OntoItsOwnBitmap) {
  for (const YPoint shift : {YPoint{1, 1}, YPoint{-1, -2}, YPoint{2, 0}, YPoint{-3, 0}}) {
    YBitmap bitmap(YSize{12, 10});
    FillWithEdgeAlphas(bitmap, 50);
    const YBitmap original(bitmap);
    YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
    const YRect rect{3 + shift.x, 3 + shift.y, 8 + shift.x, 7 + shift.y};
    drawer.BitBlt(rect, bitmap, YPoint{3, 3}, 255, kPaintCopy);
    YBitmap expected(original);
    for (std::int32_t y = 3; y <= 7; ++y) {
      for (std::int32_t x = 3; x <= 8; ++x) expected.SetPixel(x + shift.x, y + shift.y, original.GetPixel(x, y));
    }
    EXPECT_EQ(FirstDifference(bitmap, expected), -1) << shift.x << ',' << shift.y;

    YBitmap blended(original);
    YDrawerToYBitmap blendDrawer(nullptr, nullptr, &blended);
    blendDrawer.BitBlt(rect, blended, YPoint{3, 3}, 200, kPaintAlphaBlend);
    YBitmap reference(original);
    for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
      for (std::int32_t x = rect.left; x <= rect.right; ++x) {
        PaintBlend::BlendSampled<PaintBlend::AlphaBlend>(0xC8FFFFFF, reference, x, y,
                                                          reference.GetPixel(x - shift.x, y - shift.y));
      }
    }
    EXPECT_EQ(FirstDifference(blended, reference), -1) << shift.x << ',' << shift.y;
  }
}

// A paletted source blends as its true-colour form does.
TEST(Blits, PalettedSourcesReadTheirColours) {
  YBitmap paletted;
  paletted.SetSizePaletted(YSize{70, 3});
  for (std::int32_t i = 0; i < 256; ++i)
    YBitmapWriter(paletted).PaletteBlock()->palette[i] =
        0x01000000u * static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(i) * 977;
  for (std::int32_t i = 0; i < 210; ++i)
    YBitmapWriter(paletted).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i * 37);
  YBitmap trueColor(paletted);
  trueColor.ConvertToTrueColor();
  ASSERT_NE(trueColor.GetPixels(), nullptr);
  for (const bool pattern : {false, true}) {
    auto fromPalette = MakeBitmap(80, 4, 0xFF204060);
    auto fromPixels = MakeBitmap(80, 4, 0xFF204060);
    for (auto [target, source] : {std::pair{fromPalette.get(), &paletted}, std::pair{fromPixels.get(), &trueColor}}) {
      YDrawerToYBitmap drawer(nullptr, nullptr, target);
      if (pattern) {
        drawer.PatBlt(YRect{0, 0, 79, 3}, *source, YRect{2, 0, 68, 2}, 200, kPaintAlphaBlend);
      } else {
        drawer.BitBlt(YRect{1, 0, 79, 3}, *source, YPoint{0, 0}, 200, kPaintScreen);
      }
    }
    EXPECT_EQ(FirstDifference(*fromPalette, *fromPixels), -1) << pattern;
  }
}

// Bad input draws nothing or exactly the part in range, and reads nothing outside a source: empty
// sources, patterns whose source rectangle is reversed or outside, and coordinates at the int32
// extremes in every mode, under the guard frame of a clip inside the target.
TEST(Blits, BadInputKeepsToTheClipAndTheSource) {
  constexpr std::uint32_t kSentinel = 0xDEADBEEF;
  const YRect clip{8, 8, 23, 15};
  auto target = MakeBitmap(32, 24, kSentinel);
  YDrawerToYBitmap drawer(nullptr, nullptr, target.get());
  drawer.SetClipRect(clip);
  auto frameIntact = [&] {
    for (std::int32_t y = 0; y < 24; ++y) {
      for (std::int32_t x = 0; x < 32; ++x) {
        if (!Inside(clip, x, y) && target->GetPixel(x, y) != kSentinel) return false;
      }
    }
    return true;
  };
  YBitmap empty;
  YAlphaMask emptyMask;
  YBitmap unloaded;
  unloaded.SetSizeWithoutPixels(YSize{4, 4});
  YBitmap pattern(YSize{4, 3});
  FillWithEdgeAlphas(pattern, 60);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    drawer.BitBlt(YRect{0, 0, 31, 23}, empty, YPoint{0, 0}, 255, mode);
    drawer.BitBlt(YRect{0, 0, 31, 23}, unloaded, YPoint{0, 0}, 255, mode);
    drawer.AlphaMask(YRect{0, 0, 31, 23}, emptyMask, YPoint{0, 0}, 0xFF000000, mode);
    drawer.PatBlt(YRect{0, 0, 31, 23}, empty, YRect{0, 0, 0, 0}, 255, mode);
    drawer.PatBlt(YRect{0, 0, 31, 23}, unloaded, YRect{0, 0, 0, 0}, 255, mode);
    for (const YRect& source : {YRect{2, 0, 0, 2}, YRect{0, 2, 3, 0}, YRect{1, 0, 0, 2}, YRect{-1, 0, 2, 2},
                                YRect{0, 0, 4, 2}, YRect{0, 0, 3, 3}, YRect{0, -1, 3, 2},
                                YRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
      drawer.PatBlt(YRect{0, 0, 31, 23}, pattern, source, 255, mode);
    }
  }
  EXPECT_EQ(FirstDifference(*target, *MakeBitmap(32, 24, kSentinel)), -1);

  const std::int32_t values[] = {INT32_MIN, INT32_MIN + 1, -(1 << 20), -1, 0, 9, 20, 1 << 20, INT32_MAX - 1, INT32_MAX};
  std::mt19937 random(70);
  auto pick = [&] { return values[random() % std::size(values)]; };
  auto mask = MakeMask(5, 4);
  FillWithEdgeCoverage(*mask, 71);
  for (int i = 0; i < 3000; ++i) {
    const YRect rect{pick(), pick(), pick(), pick()};
    const YPoint origin{pick(), pick()};
    const std::int32_t mode = 1 + i % 26;
    drawer.BitBlt(rect, pattern, origin, 200, mode);
    drawer.AlphaMask(rect, *mask, origin, 0xC0123456, mode);
    drawer.PatBlt(rect, pattern, YRect{1, 0, 3, 2}, 200, mode);
  }
  EXPECT_TRUE(frameIntact());

  // A whole-range rectangle tiles from its far-off corner: (8 - INT32_MIN) mod 3 columns in.
  target->Fill(kSentinel);
  YBitmap row(YSize{3, 1});
  for (std::int32_t x = 0; x < 3; ++x) row.SetPixel(x, 0, 0xFF000000u + static_cast<std::uint32_t>(x));
  drawer.PatBlt(YRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, row, YRect{0, 0, 2, 0}, 255, kPaintCopy);
  const std::int64_t offset = (std::int64_t{8} - INT32_MIN) % 3;
  EXPECT_EQ(target->GetPixel(8, 8), 0xFF000000u + static_cast<std::uint32_t>(offset));
  EXPECT_TRUE(frameIntact());

  // Without a target nothing is drawn.
  YDrawerToYBitmap none(nullptr, nullptr);
  none.BitBlt(YRect{0, 0, 3, 3}, pattern, YPoint{0, 0}, 255, kPaintAlphaBlend);
  none.AlphaMask(YRect{0, 0, 3, 3}, *mask, YPoint{0, 0}, 0xFF000000, kPaintAlphaBlend);
  none.PatBlt(YRect{0, 0, 3, 3}, pattern, YRect{0, 0, 1, 1}, 255, kPaintAlphaBlend);
}

}  // namespace

}  // namespace blit_test
