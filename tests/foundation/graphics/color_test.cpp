/*
 * Checks the colour type's memory layout, its hex text and its conversions to and from hue,
 * saturation and value. Hex and RGB-to-HSV cases are tables run by parameterised tests; the
 * opposite direction is checked by single calls on a colour that is changed in place. One test
 * runs the integer pair over all 2^24 colours and bounds the error. The conversions to RGB write
 * three channels and leave alpha as it was.
 */
#include "foundation/graphics/YColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "foundation/text/YFormatter.h"
#include "support/ColorPrinting.h"
#include "support/StringPrinting.h"

namespace {

TEST(Color, KeepsTheBytesInTheOrderBlueGreenRedAlpha) {
  const YColor color = YColor::FromRGB(0x12, 0x34, 0x56, 0x78);
  std::uint8_t bytes[4];
  // Copying the raw bytes checks the layout itself. On a little-endian machine it is the same as
  // storing 0x78123456 as one 32-bit number.
  std::memcpy(bytes, &color, 4);
  EXPECT_EQ(bytes[0], 0x56);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(bytes[3], 0x78);
  EXPECT_EQ(color.ToARGB(), 0x78123456u);
  EXPECT_EQ(YColor::FromARGB(0x78123456u), color);
}

struct HexRow {
  const char* text;
  YColor color;
};

void PrintTo(const HexRow& row, std::ostream* out) { *out << '\'' << row.text << "' -> " << testing::PrintToString(row.color); }

class HexToColorRows : public testing::TestWithParam<HexRow> {};

TEST_P(HexToColorRows, ReadTheColour) {
  EXPECT_EQ(HexToColor(YString::Literal(GetParam().text)), GetParam().color);
  EXPECT_EQ(HexToColor(YString::FromLatin1(GetParam().text)), GetParam().color);
}

// Eight characters mean that the last byte is alpha; other lengths give an opaque colour. Short
// text is read as a number, so "12345" is 0x012345. Reading stops at a character that is no hex
// digit: "12G45678" yields 0x12, and as the text has eight characters, that lowest byte becomes
// alpha.
INSTANTIATE_TEST_SUITE_P(
    Rows, HexToColorRows,
    testing::Values(HexRow{"123456FF", YColor::FromRGB(0x12, 0x34, 0x56, 0xFF)},
                    HexRow{"12345680", YColor::FromRGB(0x12, 0x34, 0x56, 0x80)},
                    HexRow{"123456", YColor::FromRGB(0x12, 0x34, 0x56)}, HexRow{"12345", YColor::FromRGB(0x01, 0x23, 0x45)},
                    HexRow{"ff8000", YColor::FromRGB(0xFF, 0x80, 0x00)}, HexRow{"", YColor::FromRGB(0, 0, 0)},
                    // The length that decides is the text's: a leading '#' or blank yields opaque black.
                    HexRow{"#123456", YColor::FromRGB(0, 0, 0)}, HexRow{" 123456", YColor::FromRGB(0, 0, 0)},
                    HexRow{"#1234567", YColor::FromRGB(0, 0, 0, 0)}, HexRow{"12G45678", YColor::FromRGB(0, 0, 0, 0x12)},
                    // Many digits keep the low 24 bits.
                    HexRow{"ABCDEF0123456789", YColor::FromRGB(0x45, 0x67, 0x89)}));

TEST(Color, HexTextRoundTrips) {
  const YColor color = YColor::FromRGB(0x12, 0x34, 0x56, 0xFF);
  EXPECT_EQ(ColorToHex(color), YString("123456FF"));
  EXPECT_EQ(ColorToHex(YColor::FromRGB(255, 128, 0)), YString("FF8000FF"));
  EXPECT_EQ(ColorToHex(YColor::FromRGB(0, 0, 0, 0)), YString("00000000"));
  // Every byte as the formatter spells it: two upper-case digits.
  for (int byte = 0; byte < 256; ++byte) {
    // Base 16, at least two digits, padded with '0'.
    const YString digits = FormatInteger(byte, 16, 2, u'0');
    YString four;
    for (int i = 0; i < 4; ++i) four.Append(digits);
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(ColorToHex(YColor::FromRGB(b, b, b, b)), four) << byte;
  }
  for (std::uint32_t value : {0u, 0x01020304u, 0xFFFFFFFFu, 0x80FF7F00u, 0x12345678u}) {
    // The text puts alpha last while the number has it first, so the round trip also checks that
    // both directions move it alike.
    EXPECT_EQ(HexToColor(ColorToHex(YColor::FromARGB(value))).ToARGB(), value);
  }
}

struct HSVRow {
  YColor color;
  std::uint8_t hue, saturation, value;
};

void PrintTo(const HSVRow& row, std::ostream* out) {
  PrintTo(row.color, out);
  *out << " -> HSV(" << int{row.hue} << ", " << int{row.saturation} << ", " << int{row.value} << ')';
}

class RGBToHSVRows : public testing::TestWithParam<HSVRow> {};

TEST_P(RGBToHSVRows, GiveTheBytes) {
  // Starting from 1 exposes an output that is never written, since several rows expect 0.
  std::uint8_t hue = 1, saturation = 1, value = 1;
  RGBToHSV(GetParam().color, hue, saturation, value);
  EXPECT_EQ(hue, GetParam().hue);
  EXPECT_EQ(saturation, GetParam().saturation);
  EXPECT_EQ(value, GetParam().value);
}

// A full turn of hue is 255 steps, with green at 85 and blue at 170. For (100, 50, 25) the hue is
// (50 - 25) * 255 / (6 * 75) = 14 and the saturation 75 * 255 / 100 = 191, both cut to whole
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Rows, RGBToHSVRows,
    testing::Values(HSVRow{YColor::FromRGB(255, 0, 0), 0, 255, 255}, HSVRow{YColor::FromRGB(0, 255, 0), 85, 255, 255},
                    HSVRow{YColor::FromRGB(0, 0, 255), 170, 255, 255}, HSVRow{YColor::FromRGB(128, 128, 128), 0, 0, 128},
                    HSVRow{YColor::FromRGB(0, 0, 0), 0, 0, 0},
                    // A slightly bluish red wraps to just below a full turn: (0 - 10) * 255 / 1530 = -1.
                    HSVRow{YColor::FromRGB(255, 0, 10), 255, 255, 255},
                    // Red wins ties over green, green over blue.
                    HSVRow{YColor::FromRGB(200, 200, 0), 42, 255, 200}, HSVRow{YColor::FromRGB(0, 100, 100), 127, 255, 100},
                    HSVRow{YColor::FromRGB(100, 50, 25), 14, 191, 100}));

TEST(HSVToRGB, GivesGreysAndPrimaries) {
  YColor color = YColor::FromRGB(1, 2, 3, 0x40);
  HSVToRGB(color, 77, 0, 99);
  EXPECT_EQ(color, YColor::FromRGB(99, 99, 99, 0x40));
  HSVToRGB(color, 0, 255, 255);
  EXPECT_EQ(color, YColor::FromRGB(255, 0, 0, 0x40));
  HSVToRGB(color, 85, 255, 255);
  // Red stays at 1: hue 85 * 6 = 510 lies in sector 1 with f = 254, just short of the point where
  // red has faded out.
  EXPECT_EQ(color, YColor::FromRGB(1, 255, 0, 0x40));
  HSVToRGB(color, 170, 255, 255);
  EXPECT_EQ(color, YColor::FromRGB(0, 3, 255, 0x40));
}

// Every colour survives the integer pair within a few steps per channel; the bound is the one
// this arithmetic reaches over all 2^24 colours, kept as a guard against changes to it.
TEST(HSVToRGB, RoundTripsEveryColourWithinABound) {
  int worst = 0;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const YColor original = YColor::FromRGB(r, g, b);
        std::uint8_t hue, saturation, value;
        RGBToHSV(original, hue, saturation, value);
        YColor back = original;
        HSVToRGB(back, hue, saturation, value);
        // Bytes are promoted to int before the subtraction, so a negative difference is kept and
        // std::abs sees its true size.
        worst = std::max({worst, std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)});
      }
    }
  }
  EXPECT_LE(worst, 10);
}

TEST(HSVToRGBFloat, BuildsThePaletteColours) {
  YColor color = YColor::FromRGB(0, 0, 0, 0x33);
  HSVToRGBFloat(color, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(color, YColor::FromRGB(255, 0, 0, 0x33));
  HSVToRGBFloat(color, 0.5f, 0.0f, 0.5f);
  // A grey truncates: 0.5 * 255 = 127.5.
  EXPECT_EQ(color, YColor::FromRGB(127, 127, 127, 0x33));
  HSVToRGBFloat(color, 0.5f, 0.5f, 0.5f);
  // Sector 3 at f = 0: (p, q, value) = (0.25, 0.5, 0.5); 63.75 rounds to 64, 127.5 to even 128.
  EXPECT_EQ(color, YColor::FromRGB(64, 128, 128, 0x33));
  // One sixth of a turn is the border between two sectors. Both give yellow there, so float
  // rounding to either side does no harm.
  HSVToRGBFloat(color, 1.0f / 6.0f, 1.0f, 1.0f);
  EXPECT_EQ(color, YColor::FromRGB(255, 255, 0, 0x33));
  // Out-of-range arguments stay within the bytes.
  HSVToRGBFloat(color, 7.0f, 2.0f, 3.0f);
  // A value of 3 must be limited before it becomes a byte, or the result would not fit.
  EXPECT_EQ(color.r, 255);
  HSVToRGBFloat(color, -1.0f, 0.5f, -1.0f);
  EXPECT_EQ(color.r, 0);
}

}  // namespace
