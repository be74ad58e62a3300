/*
 * Follows image colouring from the XML attributes to the finished pixels. The first tests read
 * YColorization records and apply them to single pixels; the next run contrast, brightness and
 * saturation over small bitmaps. The rest read a whole image set from a library built in memory,
 * where inversion, tinting and frame decoding happen during the read. Expected pixels are mostly
 * fixed numbers, so a change in rounding shows up as a failure.
 */
#include <cmath>
#include <limits>

#include "StateImageFixtures.h"
#include "foundation/graphics/YColor.h"
#include "gui/styles/StyleImageAdjustments.h"
#include "gui/styles/YColorization.h"
#include "gui/styles/YStateImageSet.h"
#include "support/ExpectException.h"

namespace {

class StyleColorization : public StyleFonts {};

struct ReadRow {
  const char* attributes;
  const char* prefix;
  std::array<std::uint8_t, 5> mainWeights;
  std::int32_t colorizeWeight;
  std::int32_t rectangleColorizeWeight;
  bool withSaturationColorize;
  std::int32_t algorithm;
};

// A weight is kept in a byte, so 300 is read as 300 - 256 = 44. With the prefix "label" just the
// prefixed names count: labelchangecolortomain1 gives 9 while the plain changecolortomain2 is
// passed over. Algorithm names match without regard to case, and an unknown name gives algorithm
// 0.
TEST(ColorizationReading, AttributesDeriveTheColorizeWeightsAndFallBackByName) {
  const ReadRow rows[] = {
      {"", "", {0, 0, 0, 0, 0}, 0, 0, true, 0},
      {"changecolortomain2='200'", "", {0, 0, 200, 0, 0}, 200, 0, true, 0},
      // Main weight 4 never gives the control's colorize colour a say.
      {"changecolortomain4='255'", "", {0, 0, 0, 0, 255}, 0, 0, true, 0},
      {"changecolortomain1='30' changecolorbycolorize='-5'", "", {0, 30, 0, 0, 0}, 30, 0, true, 0},
      {"changecolortomain0='300' changerectcolortomain3='7'", "", {44, 0, 0, 0, 0}, 44, 7, true, 0},
      {"colorizewithsaturation='1' colorizewithsaturation2='1'", "", {0, 0, 0, 0, 0}, 0, 0, false, 0},
      {"colorizationalgorithm='linear BRIGHTNESS'", "", {0, 0, 0, 0, 0}, 0, 0, true, 1},
      {"colorizationalgorithm='Brightness only saturated'", "", {0, 0, 0, 0, 0}, 0, 0, true, 2},
      {"colorizationalgorithm='nosuch'", "", {0, 0, 0, 0, 0}, 0, 0, true, 0},
      {"labelchangecolortomain1='9' changecolortomain2='99' labelcolorizationalgorithm='Linear brightness'", "label",
       {0, 9, 0, 0, 0}, 9, 0, true, 1},
  };
  for (const ReadRow& row : rows) {
    SCOPED_TRACE(row.attributes);
    auto element = Node(std::string("<e ") + row.attributes + "/>");
    YColorization record;
    YColorization::Read(record, *element, YColorization(), YString::FromLatin1(row.prefix));
    EXPECT_EQ(record.mainWeights, row.mainWeights);
    EXPECT_EQ(record.colorizeWeight, row.colorizeWeight);
    EXPECT_EQ(record.rectangleColorizeWeight, row.rectangleColorizeWeight);
    EXPECT_TRUE(record.withSaturation);
    EXPECT_EQ(record.withSaturationColorize, row.withSaturationColorize);
    EXPECT_TRUE(record.withBrightness);
    EXPECT_EQ(record.algorithm, row.algorithm);
  }
}

TEST(ColorizationReading, AbsentAttributesKeepTheTemplatesButAnEmptyAlgorithmIsTheFirst) {
  YColorization templ;
  templ.mainWeights = {5, 0, 0, 0, 0};
  templ.withBrightness = false;
  templ.algorithm = 2;
  auto absent = Node("<e/>");
  YColorization record;
  YColorization::Read(record, *absent, templ, YString());
  EXPECT_EQ(record.mainWeights[0], 5);
  // The template was given a main weight but no colorize weight, so this 5 is derived from the
  // weights after the fallback.
  EXPECT_EQ(record.colorizeWeight, 5);
  EXPECT_FALSE(record.withBrightness);
  EXPECT_EQ(record.algorithm, 2);
  auto empty = Node("<e colorizationalgorithm=''/>");
  // The record still holds algorithm 2 from the read above, so the 0 below has to come from the
  // empty attribute.
  YColorization::Read(record, *empty, templ, YString());
  EXPECT_EQ(record.algorithm, 0);
}

struct TintRow {
  // Written as RRGGBBAA, unlike the pixels, which are 0xAARRGGBB: "800000FF" is an opaque dark
  // red.
  const char* mainColor;
  std::uint8_t weight;
  std::int32_t algorithm;
  bool withBrightness;
  std::uint32_t pixel;
  std::uint32_t expected;
};

// In the linear row the value becomes 200 + 160 - 128 = 232, which is 0xE8. In the row with weight
// 128 red is (200 * 127 + 200 * 128) / 256 = 199, or 0xC7, and the other channels are 200 * 127 /
// 256 = 99, or 0x63.
TEST_F(StyleColorization, MainColoursTintByWeightAndAlgorithm) {
  // Worked by hand from the value, saturation and mix rules.
  const TintRow rows[] = {
      // Full brightness: a tint of value 128 keeps the pixel's value 200.
      {"800000FF", 255, 0, true, 0xFFC8C8C8, 0xFFC80000},
      // A black tint: (V + 1) / 256, so 0, and 1 for a white pixel.
      {"000000FF", 255, 0, true, 0xFFC8C8C8, 0xFF000000},
      {"000000FF", 255, 0, true, 0xFFFFFFFF, 0xFF010101},
      {"A00000FF", 255, 0, true, 0xFFC8C8C8, 0xFFD60000},
      // Linear brightness shifts the value by the tint's value minus 128.
      {"A00000FF", 255, 1, true, 0xFFC8C8C8, 0xFFE80000},
      // Brightness only saturated leaves a grey pixel's value alone.
      {"A00000FF", 255, 2, true, 0xFFC8C8C8, 0xFFC80000},
      {"A00000FF", 255, 0, false, 0xFFC8C8C8, 0xFFC80000},
      // Weight 128 gives the tint alpha 128: (P * 127 + N * 128) / 256; the pixel's alpha stays.
      {"800000FF", 128, 0, true, 0x80C8C8C8, 0x80C76363},
      {"800000FF", 0, 0, true, 0xFFC8C8C8, 0xFFC8C8C8},
      // A main colour's own alpha scales the tint: 255 * (0x80 + 1) / 256 = 128.
      {"80000080", 255, 0, true, 0xFFC8C8C8, 0xFFC76363},
  };
  for (const TintRow& row : rows) {
    SCOPED_TRACE(row.mainColor);
    auto style = StyleWithImages(std::string("MainColor2=\"") + row.mainColor + "\"", {});
    YColorization record;
    // Index 2 pairs the weight with MainColor2, the one main colour the style defines.
    record.mainWeights[2] = row.weight;
    record.algorithm = row.algorithm;
    record.withBrightness = row.withBrightness;
    EXPECT_EQ(YColorization::ApplyMainColors(record, row.pixel, *style, false), row.expected);
    // The rectangle weights are a separate set.
    EXPECT_EQ(YColorization::ApplyMainColors(record, row.pixel, *style, true), row.pixel);
  }
}

// A 2 x 2 bitmap whose clip rectangle covers only the pixel at (1, 1).
void FillClippedSquare(YBitmap& bitmap, std::uint32_t color) {
  bitmap.SetSize({2, 2});
  bitmap.Fill(color);
  // The clip is set after the fill, so all four pixels hold the colour before the adjustment is
  // confined to one of them.
  bitmap.SetClipRect({1, 1, 1, 1});
}

struct AdjustmentRow {
  const char* attributes;
  std::uint32_t pixel;
  std::uint32_t inside;
  std::uint32_t outside;
};

// Contrast scales the distance from 127: with 2, channel 100 becomes 127 - 54 = 73 (0x49), and 200
// would become 273 and is held at 255. Brightness 0.1 adds 25 to each colour channel. Alpha stays
// as it was, and contrast or brightness that is not finite leaves the pixel alone.
TEST_F(StyleColorization, ContrastAndBrightnessChangeOnlyTheClipAndHoldEveryValue) {
  auto style = StyleWithImages("", {});
  const AdjustmentRow rows[] = {
      {"changecontrast='0' changebrightness='0'", 0xFF10C8FF, 0xFF7F7F7F, 0xFF10C8FF},
      {"changecontrast='2'", 0xFF64C87F, 0xFF49FF7F, 0xFF64C87F},
      {"changebrightness='0.1'", 0x80647F00, 0x807D9819, 0x80647F00},
      // Far outside every sensible range: held, not overflowing.
      {"changecontrast='1e30'", 0xFF807E7F, 0xFFFF007F, 0xFF807E7F},
      {"changecontrast='nan' changebrightness='-inf'", 0xFF102030, 0xFF102030, 0xFF102030},
  };
  for (const AdjustmentRow& row : rows) {
    SCOPED_TRACE(row.attributes);
    auto node = Node(std::string("<image ") + row.attributes + "/>");
    YBitmap bitmap;
    FillClippedSquare(bitmap, row.pixel);
    style::ApplyImageAdjustments(bitmap, *node, YColorization(), *style);
    EXPECT_EQ(bitmap.GetPixel(1, 1), row.inside);
    EXPECT_EQ(bitmap.GetPixel(0, 0), row.outside);
    EXPECT_EQ(bitmap.GetPixel(1, 0), row.outside);
  }
}

TEST_F(StyleColorization, ASaturationOffsetBelowOneOnlyMakesTheRoundTripThroughHueSaturationValue) {
  auto style = StyleWithImages("", {});
  auto node = Node("<image changesaturation='0.9'/>");
  YBitmap bitmap(YSize{1, 1});
  bitmap.Fill(0xFFC86432);
  style::ApplyImageAdjustments(bitmap, *node, YColorization(), *style);
  // The expected colour takes the same trip through byte-sized hue, saturation and value, so
  // rounding loss on the way does not fail the test.
  YColor expected = YColor::FromARGB(0xFFC86432);
  std::uint8_t h, s, v;
  RGBToHSV(expected, h, s, v);
  HSVToRGB(expected, h, s, v);
  EXPECT_EQ(bitmap.GetPixel(0, 0), expected.ToARGB());
  EXPECT_TRUE(bitmap.IsChanged());
}

// One image of a set read from the style's resources.
const YBitmap& ReadImage(YTexturedStyle& style, const std::string& imageAttributes) {
  // The set is static so that the returned reference outlives the call. Each call reads into the
  // same set, so finish with one bitmap before asking for the next.
  static YStateImageSet set;
  auto node = Node("<set><normal><image id='strip' " + imageAttributes + "/></normal></set>");
  set.Read(*node, style, 0);
  return set.states[0].images.First().bitmap;
}

// Inverting turns 0x7F into 255 - 127 = 0x80 and keeps alpha. The tint at weight 200 gives red
// (200 * 55 + 200 * 200) / 256 = 199 (0xC7) and the others 200 * 55 / 256 = 42 (0x2A).
TEST_F(StyleColorization, ImagesAreInvertedAndTintedByTheMainColoursWhenRead) {
  auto inverted = StyleWithImages("InvertColors=\"1\"", {{"strip", TGAPixels(1, 1, {0xFF7F7F7F}), false}});
  EXPECT_EQ(ReadImage(*inverted, "").GetPixel(0, 0), 0xFF808080u);
  auto tinted = StyleWithImages("MainColor2=\"800000FF\"", {{"strip", TGAPixels(1, 1, {0xFFC8C8C8}), false}});
  EXPECT_EQ(ReadImage(*tinted, "changecolortomain2='200'").GetPixel(0, 0), 0xFFC72A2Au);
}

TEST_F(StyleColorization, FrameDeltasDecodeEachFrameAgainstTheOneAbove) {
  // Two frames of 2 x 2; a partial third frame of one row in the 2 x 5 strip.
  const std::vector<std::uint32_t> frame0 = {0x10203040, 0x01020304, 0xFFFFFFFF, 0x00000000};
  std::vector<std::uint32_t> pixels = frame0;
  // Deltas are stored with 0x80 as zero and wrap within each channel: 0x10 + 0x81 - 0x80 = 0x11,
  // 0xFF + 0x01 - 0x80 = 0x80, and 0x00 + 0x7F - 0x80 wraps to 0xFF.
  for (std::uint32_t delta : {0x81828384u, 0x80808080u, 0x01010101u, 0x7F7F7F7Fu}) pixels.push_back(delta);
  auto style = StyleWithImages("", {{"strip", TGAPixels(2, 4, pixels), false}});
  const YBitmap& decoded = ReadImage(*style, "knobcompression='1'");
  const std::uint32_t expected[8] = {0x10203040, 0x01020304, 0xFFFFFFFF, 0x00000000,
                                     0x11223344, 0x01020304, 0x80808080, 0xFFFFFFFF};
  for (std::int32_t i = 0; i < 8; ++i) EXPECT_EQ(decoded.GetPixel(i % 2, i / 2), expected[i]) << i;

  // The odd row belongs to a third frame and builds on the decoded second one: a zero delta
  // repeats 0x11223344, not the first frame's 0x10203040.
  std::vector<std::uint32_t> partial = pixels;
  partial.push_back(0x80808080);
  partial.push_back(0x81818181);
  auto longer = StyleWithImages("", {{"strip", TGAPixels(2, 5, partial), false}});
  const YBitmap& five = ReadImage(*longer, "knobcompression='1'");
  EXPECT_EQ(five.GetPixel(0, 4), 0x11223344u);
  EXPECT_EQ(five.GetPixel(1, 4), 0x02030405u);

  // A square strip is a first frame with nothing above it, so its pixels come through as stored.
  auto square = StyleWithImages("", {{"strip", TGAPixels(2, 2, frame0), false}});
  EXPECT_EQ(ReadImage(*square, "knobcompression='1'").GetPixel(0, 0), 0x10203040u);
  EXPECT_EQ(ReadImage(*square, "knobcompression='7'").GetPixel(1, 0), 0x01020304u);
}

// The alpha plane is found under the image's id with "alpha" added. Later frames add their byte to
// the first frame's and 128: 1 + 10 + 128 = 139. The fifth row gives 5 + 10 + 128 = 143, which
// shows that it refers to the first frame and not to the second.
TEST_F(StyleColorization, AKeyedAlphaPlaneGivesLaterFramesTheirDifferenceToTheFirst) {
  const std::string alpha = {10, 20, 30, 40, 1, 2, 3, 4, 5, 6};
  const std::vector<std::uint32_t> colors(10, 0xFF336699);
  auto style = StyleWithImages("", {{"strip", TGAPixels(2, 5, colors), false},
                                    {"stripalpha", ZlibBytes(alpha), false}});
  const YBitmap& strip = ReadImage(*style, "knobcompression='2'");
  const std::uint8_t expected[10] = {10, 20, 30, 40, 139, 150, 161, 172, 143, 154};
  for (std::int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(strip.GetPixel(i % 2, i / 2) >> 24, expected[i]) << i;
    EXPECT_EQ(strip.GetPixel(i % 2, i / 2) & 0xFFFFFF, 0x336699u);
  }
}

TEST_F(StyleColorization, AKeyedAlphaPlaneThatIsMissingOrShortEndsTheRead) {
  const std::vector<std::uint32_t> colors(8, 0xFF336699);
  auto missing = StyleWithImages("", {{"strip", TGAPixels(2, 4, colors), false}});
  ExpectYException([&] { ReadImage(*missing, "knobcompression='2'"); }, "Cannot find requested resource (stripalpha).");
  // Seven alpha bytes for eight pixels: one too few is already an error.
  auto shorter = StyleWithImages("", {{"strip", TGAPixels(2, 4, colors), false},
                                      {"stripalpha", ZlibBytes(std::string(7, 'a')), false}});
  ExpectYException([&] { ReadImage(*shorter, "knobcompression='2'"); }, "Could not read the required data from stream.",
                   kErrorStreamData);
}

}  // namespace
