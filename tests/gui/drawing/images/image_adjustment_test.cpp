/*
 * Checks how a YImageAdjustment is saved and loaded as item attributes, turned into a key string
 * and applied to a bitmap, and then the colour operations of YBitmap itself. The parameterised
 * cases share one shape: a row's function changes a default object, and the outcome is compared
 * with the text or pixel in the same row. Store works in both directions, chosen by the flags of
 * its context, so one case saves into an item and loads a second object from that same item.
 */
#include "gui/drawing/images/YImageAdjustment.h"

#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "foundation/graphics/ColorizeColor.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"

namespace {

// The attributes of an item in order, as "Key=value" with the variant's kind.
std::string Attributes(const YXMLItem& item) {
  std::string out;
  for (const YXMLAttribute* a = item.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext()) {
    if (!out.empty()) out += ' ';
    // The kind is printed as its number, so a value with the right text but another kind fails
    // too. In the rows below flags carry 3, numbers 5 and text 6.
    out += Printable(a->GetName().GetText()) + "=" + std::to_string(a->GetValue().GetType()) + ":" +
           Printable(a->GetValue().AsString());
  }
  return out;
}

// One case: set changes a default adjustment, and stored is the exact attribute list expected from
// it, in writing order. The list is empty when nothing differs from the defaults. The lambdas in
// the rows must capture nothing, or they would not convert to the plain function pointer.
struct StoreRow {
  const char* name;
  void (*set)(YImageAdjustment&);
  const char* stored;
};

class ImageAdjustmentStore : public testing::TestWithParam<StoreRow> {};

TEST_P(ImageAdjustmentStore, WritesOnlyWhatDiffersAndReadsItBack) {
  YImageAdjustment adjustment;
  GetParam().set(adjustment);
  YXMLItem item("Image");
  adjustment.Store(YStoreContext{YStoreContext::kSaving, &item});
  EXPECT_EQ(Attributes(item), GetParam().stored);
  YImageAdjustment loaded;
  // The target starts with values that differ from the saved ones, so loading has to overwrite
  // them. In the "Default" row the item has no attributes at all, and both fields must still come
  // back to their defaults.
  loaded.enabled = !adjustment.enabled;
  loaded.hue = 0.7;
  // Without kSaving in the flags the same call reads from the item.
  loaded.Store(YStoreContext{0, &item});
  YString expectedKey, loadedKey;
  adjustment.GetKey(expectedKey);
  loaded.GetKey(loadedKey);
  EXPECT_EQ(loadedKey, expectedKey);
  // The fields are compared one by one as well, because the key of a disabled adjustment holds
  // just the colour and would hide a difference in the others.
  EXPECT_EQ(loaded.enabled, adjustment.enabled);
  EXPECT_EQ(loaded.color, adjustment.color);
  EXPECT_EQ(loaded.algorithm, adjustment.algorithm);
  EXPECT_DOUBLE_EQ(loaded.hue, adjustment.hue);
  EXPECT_DOUBLE_EQ(loaded.contrast, adjustment.contrast);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ImageAdjustmentStore,
    testing::Values(
        StoreRow{"Default", [](YImageAdjustment&) {}, ""},
        StoreRow{"Enabled", [](YImageAdjustment& a) { a.enabled = true; }, "ColorizeEnable=3:1"},
        StoreRow{"Colour", [](YImageAdjustment& a) { a.color = YColor::FromRGB(1, 2, 3, 4); }, "Colorize=6:01020304"},
        StoreRow{"Flags",
                 [](YImageAdjustment& a) {
                   a.colorizeSaturation = true;
                   a.colorizeBrightness = true;
                 },
                 "ColorizeSaturation=3:1 ColorizeBrightness=3:1"},
        StoreRow{"Numbers",
                 [](YImageAdjustment& a) {
                   a.brightness = 0.25;
                   a.contrast = 2;
                   a.saturation = -1;
                   a.hue = 0.5;
                 },
                 "AdjustBrightness=5:0.25 AdjustContrast=5:2 AdjustSaturation=5:-1 AdjustHue=5:0.5"},
        StoreRow{"Algorithm", [](YImageAdjustment& a) { a.algorithm = 2; },
                 "ColorizeAlgorithm=6:Brightness only saturated"},
        StoreRow{"All",
                 [](YImageAdjustment& a) {
                   // The attributes come out in the order Store keeps, not in the order of
                   // assignment: ColorizeBrightness precedes AdjustContrast although it is set
                   // after it here. The colour is written as red, green, blue, alpha, so 255, 0,
                   // 16, 128 becomes FF001080.
                   a.enabled = true;
                   a.color = YColor::FromRGB(255, 0, 16, 128);
                   a.contrast = 0.5;
                   a.colorizeBrightness = true;
                   a.algorithm = 1;
                 },
                 "ColorizeEnable=3:1 Colorize=6:FF001080 ColorizeBrightness=3:1 AdjustContrast=5:0.5 "
                 "ColorizeAlgorithm=6:Linear brightness"}),
    [](const testing::TestParamInfo<StoreRow>& info) { return std::string(info.param.name); });

TEST(ImageAdjustmentLoad, ReadsNamesInAnyCaseAndShortColours) {
  YXMLItem item("Image");
  YVariant text;
  text.SetString(YShortString("LINEAR BRIGHTNESS"));
  item.SetAttribute(YString("ColorizeAlgorithm"), text);
  // Six digits leave out the alpha, which is then read as 255.
  text.SetString(YShortString("00FF80"));
  item.SetAttribute(YString("Colorize"), text);
  YImageAdjustment adjustment;
  adjustment.Store(YStoreContext{0, &item});
  EXPECT_EQ(adjustment.algorithm, 1);
  EXPECT_EQ(adjustment.color, YColor::FromRGB(0, 255, 128, 255));
  // This is no known algorithm name. The load has to fall back to 0 and not keep the 1 left by the
  // first load into the same object.
  text.SetString(YShortString("Darkest"));
  item.SetAttribute(YString("ColorizeAlgorithm"), text);
  adjustment.Store(YStoreContext{0, &item});
  EXPECT_EQ(adjustment.algorithm, 0);
}

struct KeyRow {
  const char* name;
  void (*set)(YImageAdjustment&);
  const char* key;
};

class ImageAdjustmentKey : public testing::TestWithParam<KeyRow> {};

TEST_P(ImageAdjustmentKey, IsTheColourAndWhatDiffers) {
  YImageAdjustment adjustment;
  GetParam().set(adjustment);
  // The old text must be replaced; if GetKey appended to it, the comparison would fail.
  YString key("stale");
  adjustment.GetKey(key);
  EXPECT_EQ(key, YString::FromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ImageAdjustmentKey,
    testing::Values(KeyRow{"Default", [](YImageAdjustment&) {}, "800000FF"},
                    KeyRow{"DisabledKeepsOnlyTheColour",
                           [](YImageAdjustment& a) {
                             // Neither value has an effect while the adjustment is disabled, so
                             // neither enters the key.
                             a.hue = 0.5;
                             a.algorithm = 2;
                           },
                           "800000FF"},
                    KeyRow{"EnabledDefault", [](YImageAdjustment& a) { a.enabled = true; }, "800000FF"},
                    KeyRow{"Numbers",
                           [](YImageAdjustment& a) {
                             // One number off its default brings in all four, in the order
                             // brightness, contrast, saturation, hue and with four decimals:
                             // 0.0000, 1.0000, 0.0000, 0.1250. They follow the colour without
                             // separators.
                             a.enabled = true;
                             a.hue = 0.125;
                           },
                           "800000FF0.00001.00000.00000.1250"},
                    KeyRow{"Flags",
                           [](YImageAdjustment& a) {
                             // The two flags are written as a pair, saturation first, so
                             // brightness alone gives 01. The four numbers hold their defaults and
                             // are left out.
                             a.enabled = true;
                             a.colorizeBrightness = true;
                           },
                           "800000FF01"},
                    KeyRow{"Everything",
                           [](YImageAdjustment& a) {
                             // After the colour and the four numbers come the flags 1 and 0 and
                             // the algorithm 2, which together make the final 102.
                             a.enabled = true;
                             a.color = YColor::FromRGB(0x12, 0xAB, 0, 0);
                             a.brightness = -0.5;
                             a.colorizeSaturation = true;
                             a.algorithm = 2;
                           },
                           "12AB0000-0.50001.00000.00000.0000102"}),
    [](const testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST(ImageAdjustmentApply, AnInactiveAdjustmentLeavesTheBitmapAndItsFlag) {
  YBitmap bitmap(YSize{1, 1});
  bitmap.Fill(Argb(255, 10, 20, 30));
  bitmap.ClearChanged();
  YImageAdjustment adjustment;
  adjustment.brightness = 0.5;
  adjustment.Apply(bitmap);
  // The first call did nothing because the adjustment was disabled. Now it is enabled but neutral:
  // a colour alpha of 0 means no colourising, and brightness is back at 0. In both cases not even
  // the changed flag may be set.
  adjustment.enabled = true;
  adjustment.brightness = 0;
  adjustment.color.a = 0;
  adjustment.Apply(bitmap);
  EXPECT_EQ(bitmap.GetPixel(0, 0), Argb(255, 10, 20, 30));
  EXPECT_FALSE(bitmap.IsChanged());
}

TEST(ImageAdjustmentApply, BrightnessAloneAddsItsRoundedStep) {
  YBitmap bitmap(YSize{2, 1});
  bitmap.SetPixel(0, 0, Argb(77, 10, 20, 240));
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.color.a = 0;
  adjustment.brightness = 0.1;
  adjustment.Apply(bitmap);
  // The step is 0.1 * 255 = 25.5, rounded to 26: 10 becomes 36, 20 becomes 46, and 240 stops at
  // 255 instead of wrapping. Alpha stays 77.
  EXPECT_EQ(bitmap.GetPixel(0, 0), Argb(77, 36, 46, 255));
  EXPECT_TRUE(bitmap.IsChanged());
}

TEST(ImageAdjustmentApply, ColorizesByHueAndStrength) {
  // Full strength without the colour's saturation: hue of the colour, saturation and value of the pixel.
  YBitmap bitmap(YSize{1, 1});
  bitmap.SetPixel(0, 0, Argb(9, 200, 100, 100));
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.color = YColor::FromRGB(0, 0, 255, 255);
  adjustment.Apply(bitmap);
  YColor expected = YColor::FromARGB(Argb(9, 200, 100, 100));
  std::uint8_t h, s, v, kh, ks, kv;
  RGBToHSV(expected, h, s, v);
  RGBToHSV(adjustment.color, kh, ks, kv);
  // The reference takes the hue kh from the adjustment's colour and keeps s and v of the pixel, as
  // well as its alpha of 9.
  HSVToRGB(expected, kh, s, v);
  EXPECT_EQ(bitmap.GetPixel(0, 0), expected.ToARGB());
  // Half strength blends by 128 / 256; the colourising of brightness goes through ColorizeColor.
  bitmap.SetPixel(0, 0, Argb(9, 200, 100, 100));
  adjustment.color.a = 128;
  adjustment.colorizeBrightness = true;
  adjustment.algorithm = 1;
  adjustment.Apply(bitmap);
  YColor viaColorize = YColor::FromARGB(Argb(9, 200, 100, 100));
  // The arguments repeat the adjustment's own settings: saturation not colourised, brightness
  // colourised, algorithm 1.
  ColorizeColor(viaColorize, adjustment.color, false, true, 1);
  EXPECT_EQ(bitmap.GetPixel(0, 0), viaColorize.ToARGB());
}

TEST(ImageAdjustmentApply, APictureOfManyRepeatedColoursIsColorizedAsEachPixelAlone) {
  // More colours than the kept results can hold, each coming back after others took its place.
  constexpr std::int32_t kWidth = 97;
  constexpr std::int32_t kHeight = 41;
  const auto colourAt = [](std::int32_t x, std::int32_t y) {
    // The 3977 pixels share at most 611 values of n, and the colour at (x, y) returns at (x + 13,
    // y - 7) because 7 * 13 = 13 * 7. Different n give different colours, since n % 3 in the alpha
    // and n / 3 in the blue determine n.
    const std::uint32_t n = static_cast<std::uint32_t>((x * 7 + y * 13) % 611);
    return Argb(static_cast<std::uint8_t>(255 - n % 3), static_cast<std::uint8_t>(n * 37),
                static_cast<std::uint8_t>(n * 11 + 5), static_cast<std::uint8_t>(n / 3));
  };
  YBitmap picture(YSize{kWidth, kHeight});
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) picture.SetPixel(x, y, colourAt(x, y));
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.color = YColor::FromRGB(40, 200, 90, 170);
  adjustment.colorizeSaturation = true;
  adjustment.Apply(picture);
  // With one pixel there is no earlier pixel in the same call whose kept result could be used, so
  // this gives the reference value.
  YBitmap alone(YSize{1, 1});
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      alone.SetPixel(0, 0, colourAt(x, y));
      adjustment.Apply(alone);
      ASSERT_EQ(picture.GetPixel(x, y), alone.GetPixel(0, 0)) << x << ", " << y;
    }
  }
}

struct ChannelRow {
  const char* name;
  void (*adjust)(YBitmap&);
  std::uint32_t before;
  std::uint32_t after;
};

class BitmapColorOperations : public testing::TestWithParam<ChannelRow> {};

TEST_P(BitmapColorOperations, ChangeColoursAndKeepAlpha) {
  YBitmap bitmap(YSize{1, 1});
  bitmap.SetPixel(0, 0, GetParam().before);
  bitmap.ClearChanged();
  GetParam().adjust(bitmap);
  EXPECT_EQ(bitmap.GetPixel(0, 0), GetParam().after);
  EXPECT_TRUE(bitmap.IsChanged());
  // A paletted bitmap changes its palette entries only.
  YBitmap paletted;
  paletted.SetSizePaletted(YSize{1, 1});
  YBitmapWriter(paletted).PaletteBlock()->indexes[0] = 9;
  // On a paletted bitmap Fill writes the palette entries and leaves the index at 9. Entry 200,
  // which no pixel uses, must be adjusted as well.
  paletted.Fill(GetParam().before);
  GetParam().adjust(paletted);
  EXPECT_EQ(paletted.GetPaletteBlock()->palette[200], GetParam().after);
  EXPECT_EQ(paletted.GetPaletteBlock()->indexes[0], 9);
}

// Contrast scales the distance from 127: at 0.5, 0 becomes 63.5, rounded to 64, and 255 becomes
// 191. At contrast 0 each channel is 127 plus the step 26, which is 153. Removing the saturation
// keeps the value, so 200, 50, 100 turns into grey 200 and not into the mean. Inverting brightness
// turns value 200 into 55 and scales the others with it: 100 * 55 / 200 gives 27.
INSTANTIATE_TEST_SUITE_P(
    Operations, BitmapColorOperations,
    testing::Values(
        ChannelRow{"ContrastZero", [](YBitmap& b) { b.AdjustBrightnessContrast(0, 0.1); }, Argb(5, 0, 100, 255),
                   Argb(5, 153, 153, 153)},
        ChannelRow{"ContrastTwo", [](YBitmap& b) { b.AdjustBrightnessContrast(2, 0); }, Argb(5, 0, 127, 255),
                   Argb(5, 0, 127, 255)},
        ChannelRow{"ContrastHalf", [](YBitmap& b) { b.AdjustBrightnessContrast(0.5, 0); }, Argb(5, 0, 127, 255),
                   Argb(5, 64, 127, 191)},
        ChannelRow{"HueHalfTurn", [](YBitmap& b) { b.AdjustHSV(0.5, 0, 0); }, Argb(1, 255, 0, 0), Argb(1, 0, 255, 255)},
        ChannelRow{"SaturationMinusOneIsGrey", [](YBitmap& b) { b.AdjustHSV(0, -1, 0); }, Argb(1, 200, 50, 100),
                   Argb(1, 200, 200, 200)},
        ChannelRow{"ValueUp", [](YBitmap& b) { b.AdjustHSV(0, 0, 0.2); }, Argb(1, 100, 100, 100), Argb(1, 151, 151, 151)},
        ChannelRow{"ChangeSaturationToGrey", [](YBitmap& b) { b.ChangeSaturation(0, 0); }, Argb(1, 200, 50, 100),
                   Argb(1, 200, 200, 200)},
        ChannelRow{"InvertBrightnessBlack", [](YBitmap& b) { b.InvertBrightness(); }, Argb(3, 0, 0, 0),
                   Argb(3, 255, 255, 255)},
        ChannelRow{"InvertBrightnessWhite", [](YBitmap& b) { b.InvertBrightness(); }, Argb(3, 255, 255, 255),
                   Argb(3, 0, 0, 0)},
        ChannelRow{"InvertBrightnessColour", [](YBitmap& b) { b.InvertBrightness(); }, Argb(3, 200, 100, 0),
                   Argb(3, 55, 27, 0)},
        ChannelRow{"Invert", [](YBitmap& b) { b.Invert(); }, Argb(3, 200, 100, 0), Argb(3, 55, 155, 255)}),
    [](const testing::TestParamInfo<ChannelRow>& info) { return std::string(info.param.name); });

}  // namespace
