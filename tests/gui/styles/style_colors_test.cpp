/*
 * Checks the colours a textured style hands out for a control, given its state, its own colour
 * settings and the main colours of the definition. Each test builds a small style from XML
 * attributes and changes a FakeStyledControl between calls, so a control carries its settings from
 * one check to the next. The last test asks the same questions through YDrawStyleContext.
 */
#include <iomanip>
#include <sstream>

#include "StyleTestSupport.h"
#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/YDrawStyleContext.h"

namespace {

class StyleColors : public StyleFonts {
 protected:
  std::unique_ptr<YTexturedStyle> Style(const std::string& rootAttributes, const std::string& colors = "") {
    return ReadStyle(
        StyleLibrary(DefinitionXML(rootAttributes, std::string(kPlainFonts) + "<colors " + colors + "/>")));
  }
};

std::string Hex(std::uint32_t color) {
  std::ostringstream out;
  // Padding to eight digits keeps the alpha visible even when it is zero, so 0x00FFFFFF prints as
  // 00FFFFFF.
  out << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << color;
  return out.str();
}

TEST_F(StyleColors, StateAlphasMultiplyOnlyWithAControl) {
  auto style = Style("", "disabledalpha=\"0.5\" focusedalpha=\"0.8\" highlightedalpha=\"0.9\" clickedalpha=\"0.5\"");
  FakeStyledControl control;
  struct Row {
    std::uint8_t state;
    std::uint32_t alpha;
  };
  // Enabled is the bit that keeps the disabled factor out.
  const Row rows[] = {{0x01, 255}, {0x00, 127}, {0x08, 63}, {0x09, 127}, {0x03, 204}, {0x05, 229}, {0x0F, 91}};
  for (const Row& row : rows) {
    EXPECT_EQ(Hex(style->GetColor(0, &control, row.state)), Hex(row.alpha << 24 | 0xFFFFFF)) << int(row.state);
    EXPECT_EQ(style->GetColor(0, nullptr, row.state), 0xFFFFFFFFu) << int(row.state);
  }
  control.invertsColors = true;
  EXPECT_EQ(Hex(style->GetColor(1, &control, 0x01)), "FF000000");
  control.invertedText = true;
  EXPECT_EQ(Hex(style->GetColor(1, &control, 0x01)), "FFFFFFFF");
}

TEST_F(StyleColors, ContrastCorrectionMovesColoursFarFromTheForeground) {
  auto style = Style("");
  FakeStyledControl plain;
  FakeStyledControl inverted;
  inverted.invertsColors = true;
  struct Row {
    const FakeStyledControl* control;
    std::uint32_t color;
    std::uint32_t expected;
  };
  // The shape colour is white: the foreground is bright, and inverted text makes it dark.
  const Row rows[] = {
      {&plain, 0xFF747474, 0xFF747474},     {&plain, 0xFF737373, 0xFFFFFFFF},
      {&plain, 0x80000000, 0x80FFFFFF},     {&inverted, 0xFF8B8B8B, 0xFF8B8B8B},
      {&inverted, 0xFF8C8C8C, 0xFF606060},  {nullptr, 0xFF101010, 0xFFFFFFFF},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Hex(style->AdjustColor(row.color, row.control, 0x01)), Hex(row.expected)) << Hex(row.color);
  auto faded = Style("", "disabledalpha=\"0.5\"");
  // 0x74 passes the contrast limit, so the disabled factor on alpha is the sole change.
  EXPECT_EQ(Hex(faded->AdjustColor(0xFF747474, &plain, 0x00)), "7F747474");
}

// Alpha 0 leaves the value colour opaque but makes the selector colour fully transparent; 128 and
// -1 act alike on both.
TEST_F(StyleColors, ValueAndSelectorColoursTakeTheirAlphaDifferently) {
  auto style = Style("");
  FakeStyledControl control;
  struct Row {
    std::int16_t alpha;
    std::uint32_t value;
    std::uint32_t selector;
  };
  // -1 takes "ValueButtonAlpha", 50.
  const Row rows[] = {{0, 0xFFFFFFFF, 0x00FFFFFF}, {128, 0x80FFFFFF, 0x80FFFFFF}, {-1, 0x32FFFFFF, 0x32FFFFFF}};
  for (const Row& row : rows) {
    control.valueAlpha = row.alpha;
    EXPECT_EQ(Hex(style->GetValueColor(control)), Hex(row.value)) << row.alpha;
    EXPECT_EQ(Hex(style->GetSelectorColor(control)), Hex(row.selector)) << row.alpha;
  }
}

TEST_F(StyleColors, TintsTakeTheHueOfTheirMainColourAtTheValueOfTheColour) {
  auto style = Style("MainColor3=\"FF0000FF\" MainColor0=\"0000FFFF\" BarMeterColorize=\"255\"");
  FakeStyledControl control;
  control.valueColorize = 255;
  EXPECT_EQ(Hex(style->GetValueColor(control)), "32FF0000");
  // Blue's hue as a byte lands a little beside pure blue.
  EXPECT_EQ(Hex(style->GetBarMeterColor(control)), "FF0003FF");
  // The colorize colour's saturation is scaled by the colour's own: a white shape stays white.
  control.valueColorize = 0;
  control.colorize = 0xFF00FF00;
  EXPECT_EQ(Hex(style->GetValueColor(control)), "32FFFFFF");
  // Here the shape colour is the saturated C00000, so the green hue takes hold at its value 0xC0.
  auto red = Style("NoColor2ForTextAndShapes=\"0\" MainColor2=\"C00000FF\"");
  EXPECT_EQ(Hex(red->GetValueColor(control)), "3200C000");
  // Neither 0 nor 256 tints the meter, whereas 255 above does.
  for (const char* amount : {"0", "256"}) {
    auto plain = Style(std::string("BarMeterColorize=\"") + amount + "\" MainColor0=\"0000FFFF\"");
    EXPECT_EQ(Hex(plain->GetBarMeterColor(control)), "FFFFFFFF") << amount;
  }
}

TEST_F(StyleColors, TheInactiveOverlayIsMainColourFourAtHalfItsAlpha) {
  struct Row {
    const char* mainColors;
    std::uint32_t expected;
  };
  // Half of 0x40 is 0x20, and 0xFF rounds up to 0x80. Without MainColor4 the colour comes from
  // MainColor3, but with alpha 0, so the overlay does not show.
  const Row rows[] = {{"MainColor4=\"10203040\"", 0x20102030}, {"MainColor4=\"102030FF\"", 0x80102030},
                      {"MainColor3=\"11223344\"", 0x00112233}};
  for (const Row& row : rows) EXPECT_EQ(Hex(Style(row.mainColors)->GetInactiveOverlayColor()), Hex(row.expected));
}

}  // namespace

namespace {

TEST_F(StyleColors, DrawersAskTheStyleForTheControlTheyPaint) {
  auto style = Style("EnableUpperCase=\"1\"", "disabledalpha=\"0.5\"");
  FakeStyledControl control;
  control.drawState = 0;
  control.fontIndex = 3;
  control.upperCase = true;
  YDrawStyleContext context(style.get(), &control);
  EXPECT_EQ(context.GetColor(0), style->GetColor(0, &control, 0));
  EXPECT_EQ(context.GetColor(0) >> 24, 127u);
  // Index -1 stands for the control's own font index, 3 here. Both calls return the same object,
  // so the upper case flag checked next is on the style's font itself.
  EXPECT_EQ(context.GetFont(-1), style->GetFont(3, nullptr, 0));
  EXPECT_TRUE(context.GetFont(-1)->UpperCase);
  EXPECT_EQ(context.GetMetric(36), 50);
  EXPECT_EQ(context.ScaleX(7), 7);
}

}  // namespace
