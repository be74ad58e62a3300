#include "gui/drawing/drawer/PaintMode.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

TEST(PaintMode, NamesAreIndexedByModeAndUnknownNamesGiveAlphaBlend) {
  for (std::int32_t mode = 0; mode < kPaintModeCount; ++mode) {
    const YString name = YString::FromLatin1(PaintModeNames.GetKeyword(mode));
    EXPECT_FALSE(name.IsEmpty()) << mode;
    EXPECT_EQ(PaintModeFromName(name), mode) << mode;
  }
  EXPECT_STREQ(PaintModeNames.GetKeyword(12), "Copy");
  EXPECT_STREQ(PaintModeNames.GetKeyword(26), "DarkenByContrast");
  EXPECT_STREQ(PaintModeNames.GetKeyword(kPaintModeCount), "");
  EXPECT_EQ(PaintModeFromName(YString("copy")), kPaintCopy);
  EXPECT_EQ(PaintModeFromName(YString("Sharpen")), kPaintAlphaBlend);
  EXPECT_EQ(PaintModeFromName(YString("")), kPaintAlphaBlend);
}

TEST(PaintMode, OnlyOneToTwentySixDraw) {
  for (std::int32_t mode : {0, 27, -1, INT32_MIN, INT32_MAX}) EXPECT_FALSE(IsDrawingPaintMode(mode)) << mode;
  for (std::int32_t mode = 1; mode <= 26; ++mode) EXPECT_TRUE(IsDrawingPaintMode(mode)) << mode;
}

// One pixel through the coverage form of the mode's blend.
std::uint32_t Blended(std::int32_t mode, std::uint32_t destination, std::uint32_t color, std::uint8_t coverage = 255) {
  YBitmap bitmap(YSize{1, 1});
  bitmap.SetPixel(0, 0, destination);
  EXPECT_TRUE(PaintBlend::VisitPaintMode(
      mode, [&]<class Blend>() { PaintBlend::BlendCoverage<Blend>(color, bitmap, 0, 0, coverage); }));
  return bitmap.GetPixel(0, 0);
}

// Colours as 0xAARRGGBB words.
struct BlendExample {
  std::int32_t mode;
  std::uint32_t destination;
  std::uint32_t color;
  std::uint32_t expected;
};

TEST(PaintBlend, WorkedExamples) {
  const BlendExample examples[] = {
      // a = 128: (100, 100, 100) with (10, 20, 30) gives (54, 59, 64), blue first.
      {kPaintAlphaBlend, 0xFF646464, 0x801E140A, 0xFF403B36},
      // The two weights add to 255: white at 128 over white gives 254.
      {kPaintAlphaBlend, 0xFFFFFFFF, 0x80FFFFFF, 0xFFFEFEFE},
      {kPaintCombine, 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF},
      {kPaintCombine, 0xFF7F7F7F, 0xFFFFFFFF, 0xFFFEFEFE},
      {kPaintScreen, 0xFF000000, 0xFF5A3C1E, 0xFF5A3C1E},
      {kPaintScreen, 0xFF123456, 0xFFFFFFFF, 0xFFFFFFFF},
      // Source minus destination, floored: never the absolute difference.
      {kPaintDifference, 0xFF1E1496, 0xFFFF3264, 0xFFE11E00},
      {kPaintIncContrast, 0xFF878787, 0xFF000000, 0xFFFFFFFF},
      {kPaintIncContrast, 0xFF7F7F7F, 0xFF00FF80, 0xFF7F7F7F},
      {kPaintIncContrast, 0xFF788989, 0xFF808000, 0xFF41D8FF},
      {kPaintDecContrast, 0xFF7F00C8, 0xFF808080, 0xFF7F40A3},
      {kPaintDecContrast, 0xFF10C0F0, 0xFF000000, 0xFF7F7F7F},
      {kPaintLighten, 0xFF28140A, 0xFF1EC80A, 0xFFF0783C},
      {kPaintDarken, 0xFF28140A, 0xFF1EC80A, 0xFF000000},
      {kPaintLightenByContrast, 0xFF646464, 0xFF00FF64, 0xFF64FFA4},
      {kPaintDarkenByContrast, 0xFF808080, 0xFF000000, 0xFF000000},
      // Overlay adds the alphas, saturated; over alpha 0 it writes the colour with alpha a.
      {kPaintOverlay, 0xC8FFFFFF, 0x64000000, 0xFF9A9A9A},
      {kPaintOverlay, 0x64FFFFFF, 0x64000000, 0xC89A9A9A},
      {kPaintOverlay, 0x00123456, 0x64ABCDEF, 0x64ABCDEF},
      {kPaintAverage, 0x00000000, 0x00ABCDEF, 0x00ABCDEF},
      {kPaintAverage, 0x40204060, 0xFF6080A0, 0x40406080},
      {kPaintInvert, 0xFF102030, 0xFF000000, 0xFFEFDFCF},
      {kPaintAdd, 0x7F102030, 0xFFFFFFFF, 0x7FFFFFFF},
      {kPaintSubtract, 0x7F102030, 0xFFFFFFFF, 0x7F000000},
      {kPaintCopy, 0xFF102030, 0x40ABCDEF, 0x40ABCDEF},
      {kPaintMin, 0xFF405060, 0xFF10FF30, 0xFF105030},
      {kPaintMax, 0xFF405060, 0xFF10FF30, 0xFF40FF60},
      {kPaintModulate, 0xFF808080, 0xFFFF0080, 0xFF800040},
      // Lighten on black writes a grey of the level; Darken leaves black alone.
      {kPaintLighten, 0xFF000000, 0xFF0000FF, 0xFFFFFFFF},
      {kPaintDarken, 0xFF000000, 0xFF0000FF, 0xFF000000},
  };
  for (const BlendExample& example : examples) {
    EXPECT_EQ(Blended(example.mode, example.destination, example.color), example.expected)
        << "mode " << example.mode << std::hex << " destination " << example.destination << " colour "
        << example.color;
  }
}

TEST(PaintBlend, EffectiveAlphaCombinesWeightsWithoutDivision) {
  // ((alpha + 1) * coverage) >> 8: 255 with 255 is 255, 128 with 255 is 128, 255 with 128 is 128.
  EXPECT_EQ(Blended(kPaintCopy, 0, 0xFF010203, 255) >> 24, 255u);
  EXPECT_EQ(Blended(kPaintCopy, 0, 0x80010203, 255) >> 24, 128u);
  EXPECT_EQ(Blended(kPaintCopy, 0, 0xFF010203, 128) >> 24, 128u);
  EXPECT_EQ(Blended(kPaintCopy, 0, 0xFF010203, 0) >> 24, 0u);
}

// The HSV modes through RGBToHSV and HSVToRGB, mixed as a whole pixel.
TEST(PaintBlend, HueModesTakeTheirPartsFromSourceAndDestination) {
  std::uint8_t h, s, v;
  const std::uint32_t color = Blended(kPaintColor, 0xFF808080 ^ 0x00402000, 0xFF0000FF);
  RGBToHSV(YColor::FromARGB(color), h, s, v);
  std::uint8_t sourceHue, unusedS, unusedV;
  RGBToHSV(YColor::FromARGB(0xFF0000FF), sourceHue, unusedS, unusedV);
  std::uint8_t destinationHue, destinationS, destinationV;
  RGBToHSV(YColor::FromARGB(0xFF808080 ^ 0x00402000), destinationHue, destinationS, destinationV);
  EXPECT_EQ(v, destinationV);
  EXPECT_NEAR(h, sourceHue, 2);
  EXPECT_NEAR(s, destinationS, 2);
  // CopyV on a grey keeps it grey at the source's value.
  EXPECT_EQ(Blended(kPaintCopyV, 0xFF808080, 0xFF0000C0), 0xFFC0C0C0u);
}

// The invariants over every destination and source byte: a = 0 changes nothing (the destination
// alpha is not 0), a = 255 AlphaBlend writes the source, and only Copy, Overlay and Average ever
// touch the destination alpha. The sampled form at opacity 255 equals the coverage form at 255.
TEST(PaintBlend, InvariantsOverAllDestinationAndSourceBytes) {
  YBitmap coverage(YSize{1, 1});
  YBitmap sampled(YSize{1, 1});
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    for (std::uint32_t d = 0; d < 256; ++d) {
      for (std::uint32_t s = 0; s < 256; ++s) {
        const std::uint32_t destination = 0x5A000000 | d << 16 | (255 - d) << 8 | d / 2;
        const std::uint32_t rgb = s << 16 | (s ^ 0x55) << 8 | (255 - s);
        for (std::uint32_t a : {0u, 77u, 255u}) {
          const std::uint32_t color = a << 24 | rgb;
          coverage.SetPixel(0, 0, destination);
          sampled.SetPixel(0, 0, destination);
          const std::uint32_t opacity = 0xFFFFFFFF;
          PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
            PaintBlend::BlendCoverage<Blend>(color, coverage, 0, 0, 255);
            PaintBlend::BlendSampled<Blend>(opacity, sampled, 0, 0, color);
          });
          const std::uint32_t result = coverage.GetPixel(0, 0);
          ASSERT_EQ(result, sampled.GetPixel(0, 0)) << mode << ' ' << d << ' ' << s << ' ' << a;
          if (a == 0 && mode != kPaintCopy) {
            ASSERT_EQ(result, destination) << mode << ' ' << d << ' ' << s;
          }
          if (mode != kPaintCopy && mode != kPaintOverlay && mode != kPaintAverage) {
            ASSERT_EQ(result >> 24, 0x5Au) << mode << ' ' << d << ' ' << s << ' ' << a;
          }
          if (a == 255 && mode == kPaintAlphaBlend) {
            ASSERT_EQ(result, 0x5A000000 | rgb);
          }
        }
      }
    }
  }
}

// The named operations are the same rules: coverage, sampled and core forms.
TEST(PaintBlend, NamedFormsAgreeWithTheRules) {
  YBitmap bitmap(YSize{2, 1});
  bitmap.SetPixel(0, 0, 0xFF406080);
  bitmap.SetPixel(1, 0, 0xFF406080);
  const std::uint32_t color = 0xC0A02010;
  BlendPixelScreen(color, bitmap, 0, 0, std::uint8_t{200});
  const std::uint32_t opacity = 0xC8FFFFFF;
  BlendPixelScreen(opacity, bitmap, 1, 0, 0xFFA02010u);
  EXPECT_EQ(bitmap.GetPixel(0, 0), Blended(kPaintScreen, 0xFF406080, color, 200));
  EXPECT_EQ(bitmap.GetPixel(1, 0), Blended(kPaintScreen, 0xFF406080, 0xFFA02010, 200));
  EXPECT_TRUE(bitmap.IsChanged());

  std::uint32_t pixel = 0xFF406080;
  std::uint32_t prepared = 0x80102030;
  BlendPixelCopyS(pixel, prepared);
  EXPECT_EQ(pixel, Blended(kPaintCopyS, 0xFF406080, 0x80102030));
}

}  // namespace
