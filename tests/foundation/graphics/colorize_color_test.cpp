#include "foundation/graphics/ColorizeColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "foundation/text/Vocabularies.h"
#include "support/ColorPrinting.h"

namespace {

TEST(ColorizeColor, ATransparentTintChangesNothing) {
  YColor color = YColor::FromRGB(10, 200, 30, 0x80);
  ColorizeColor(color, YColor::FromRGB(255, 0, 0, 0), true, true, kColorizeFullBrightness);
  EXPECT_EQ(color, YColor::FromRGB(10, 200, 30, 0x80));
}

TEST(ColorizeColor, AGreyStaysGreyWithoutTheTintSaturation) {
  for (const YColor tint : {YColor::FromRGB(255, 0, 0), YColor::FromRGB(0, 90, 200), YColor::FromRGB(5, 6, 7)}) {
    YColor color = YColor::FromRGB(100, 100, 100, 0x11);
    ColorizeColor(color, tint, false, false, kColorizeFullBrightness);
    EXPECT_EQ(color, YColor::FromRGB(100, 100, 100, 0x11));
  }
}

TEST(ColorizeColor, TakesTheTintHueAtTheColoursValue) {
  YColor color = YColor::FromRGB(100, 100, 100);
  ColorizeColor(color, YColor::FromRGB(0, 0, 255), true, false, kColorizeFullBrightness);
  // Hue 170, saturation 255, value 100: sector 3 with f = 252.
  EXPECT_EQ(color, YColor::FromRGB(0, 1, 100));
}

struct BrightnessRow {
  std::int32_t mode;
  std::uint8_t colourValue;
  std::uint8_t tintValue;
  std::uint8_t expected;
};

void PrintTo(const BrightnessRow& row, std::ostream* out) {
  *out << "mode " << row.mode << ", value " << int{row.colourValue} << ", tint " << int{row.tintValue} << " -> "
       << int{row.expected};
}

class BrightnessRows : public testing::TestWithParam<BrightnessRow> {};

// Greys isolate the value: with both flags set, the tint's grey saturation 0 keeps the result grey.
TEST_P(BrightnessRows, GiveTheValue) {
  const BrightnessRow& row = GetParam();
  YColor color = YColor::FromRGB(row.colourValue, row.colourValue, row.colourValue);
  ColorizeColor(color, YColor::FromRGB(row.tintValue, row.tintValue, row.tintValue), true, true, row.mode);
  EXPECT_EQ(color, YColor::FromRGB(row.expected, row.expected, row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BrightnessRows,
    testing::Values(
        // Full brightness: a dark tint multiplies ((101 * 1) >> 8 = 0, (101 * 101) >> 8 = 39) ...
        BrightnessRow{kColorizeFullBrightness, 100, 0, 0}, BrightnessRow{kColorizeFullBrightness, 100, 50, 39},
        // ... a tint of 128 keeps the value, and a light tint screens: 255 - ((156 * 111) >> 8) = 188.
        BrightnessRow{kColorizeFullBrightness, 100, 128, 100}, BrightnessRow{kColorizeFullBrightness, 100, 200, 188},
        BrightnessRow{kColorizeFullBrightness, 100, 255, 255},
        // Linear brightness: value + tint - 128 within 0 to 255.
        BrightnessRow{kColorizeLinearBrightness, 100, 0, 0}, BrightnessRow{kColorizeLinearBrightness, 100, 150, 122},
        BrightnessRow{kColorizeLinearBrightness, 200, 255, 255},
        // Brightness only saturated leaves greys alone (their saturation is 0); so does any other mode.
        BrightnessRow{kColorizeSaturatedBrightness, 100, 255, 100}, BrightnessRow{7, 100, 255, 100},
        BrightnessRow{-1, 100, 0, 100}));

TEST(ColorizeColor, BrightnessOnlySaturatedScalesWithTheColoursSaturation) {
  // Red (saturation 255, value 255) with a black tint: 255 - 128 * 255 * 255 / 32768 = 1, and the
  // tint's saturation 0 makes it a grey.
  YColor color = YColor::FromRGB(255, 0, 0);
  ColorizeColor(color, YColor::FromRGB(0, 0, 0), false, true, kColorizeSaturatedBrightness);
  EXPECT_EQ(color, YColor::FromRGB(1, 1, 1));
  color = YColor::FromRGB(128, 64, 64);
  // Saturation 127, value 128: 128 + (255 - 128) * 127 * 127 / 32768 = 128 + 62 = 190; the tint
  // hue 0 with saturation ((127 + 1) * 0) >> 8 = 0 gives a grey.
  ColorizeColor(color, YColor::FromRGB(255, 255, 255), false, true, kColorizeSaturatedBrightness);
  EXPECT_EQ(color, YColor::FromRGB(190, 190, 190));
}

TEST(ColorizeColor, BlendsByTheTintAlpha) {
  YColor color = YColor::FromRGB(200, 200, 200, 0x22);
  // Fully applied, a black tint in linear mode gives the grey 200 + 0 - 128 = 72.
  ColorizeColor(color, YColor::FromRGB(0, 0, 0, 128), false, true, kColorizeLinearBrightness);
  // (200 * 127 + 72 * 128) >> 8 = 135.
  EXPECT_EQ(color, YColor::FromRGB(135, 135, 135, 0x22));
}

TEST(ColorizeColor, ModesAreStoredByTheirNames) {
  EXPECT_EQ(Vocabularies::ColorizeAlgorithm.Lookup(YString("Full brightness")), kColorizeFullBrightness);
  EXPECT_EQ(Vocabularies::ColorizeAlgorithm.Lookup(YString("Linear brightness")), kColorizeLinearBrightness);
  EXPECT_EQ(Vocabularies::ColorizeAlgorithm.Lookup(YString("Brightness only saturated")), kColorizeSaturatedBrightness);
}

}  // namespace
