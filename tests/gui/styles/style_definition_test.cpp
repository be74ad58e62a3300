/*
 * Feeds small style definitions, written as XML strings, to a YTexturedStyle and checks the tables
 * it builds: metrics, fonts, main colours, text and accent colours, and alphas. Most tests pack
 * the XML into a library, let ReadStyle load and read it, and then query the result by index. The
 * expected values pin down defaults, rounding, clamping and the order in which the parts of a
 * definition are read. That order shows when a read fails halfway, because what was read earlier
 * is already replaced.
 */
#include "StyleTestSupport.h"
#include "foundation/graphics/YColor.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

class StyleDefinition : public StyleFonts {};

TEST_F(StyleDefinition, MetricsTakeTheirDefaultsAndTheScaledRowsFollowTheScale) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML(
      "Resize=\"1.25\" LabelSpace=\"7\" AutoColorInvertLimit=\"0\" YSpaceInYContent=\"9\" "
      "DefaultListBoxItemHeight=\"99999999999\" TabSetLeftSize=\"-99999999999\"")));
  struct Row {
    std::int32_t index;
    std::int32_t expected;
  };
  // At 1.25 a scaled value is rounded to a whole number: 4 gives 5, 8.75 gives 9, and 2.5 lands on
  // 2. Numbers beyond 32 bits stop at the limits instead of wrapping. The lowest one is written as
  // a subtraction because 2147483648 does not fit an int literal.
  const Row rows[] = {
      {0, 5},    // XSpaceInYContent 4, scaled
      {1, 9},    // YSpaceInYContent, as written
      {2, 2},    // XBorderInYContent 2 -> 2.5 -> 2
      {4, 1},    // DefLayoutSpace 1 + ScaleX(2) - 2
      {5, 10},   // DefGridLayoutSpace 8
      {7, 9},    // LabelSpace 7 -> 8.75
      {8, 2147483647},
      {12, -2147483647 - 1},
      {18, 20},  // MaxStdIconSizeX 16
      {24, 4},   // WindowBorderSizeX 3 -> 3.75
      {26, 255}, {27, 128}, {33, 32}, {35, 200}, {36, 50}, {43, 255}, {49, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(style->GetMetric(row.index), row.expected) << row.index;
  // At 1.5 the layout space becomes 1 + 3 - 2 = 2, where 1.25 gave 1 + 2 - 2 = 1.
  auto larger = ReadStyle(StyleLibrary(DefinitionXML("Resize=\"1.5\"")));
  EXPECT_EQ(larger->GetMetric(4), 2);
}

TEST_F(StyleDefinition, ResizeIsReadAsAFactorBetweenATenthAndTen) {
  struct Row {
    const char* resize;
    double expected;
  };
  // The two ends behave differently: 0.05 is too small and falls back to 1, while 50 is cut to 10.
  // Text that is no number, or overflows a double as 1e400 does, also gives 1.
  const Row rows[] = {{"0.05", 1.0}, {"0.1", 0.1}, {"2", 2.0}, {"50", 10.0}, {"1e400", 1.0}, {"abc", 1.0}};
  for (const Row& row : rows) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML(std::string("Resize=\"") + row.resize + "\"")));
    EXPECT_DOUBLE_EQ(style->GetResize(), row.expected) << row.resize;
    EXPECT_DOUBLE_EQ(style->GetScaleFactor(), row.expected) << row.resize;
  }
}

TEST_F(StyleDefinition, FontsTakeTheirSizesFacesAndSpacing) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML(
      "Resize=\"2\"",
      "<fonts><normal height=\"10\" width=\"0.5\" spacebetweenchars=\"0.5\" verticalshift=\"2\" verticalspace=\"3\">"
      "<face name=\"\" height=\"40\"/><face name=\"DejaVu Sans\" bold=\"1\"/></normal>"
      "<bold width=\"30\"/><italic><face name=\"No Such Family\" height=\"9\"/></italic><small/><large1/>"
      "<large2/><large3 height=\"7\"/></fonts>")));
  struct Row {
    std::int32_t index;
    const char* family;
    double height;
    double width;
    bool bold;
  };
  // Heights without "height" stay 12 and unscaled; "large4" is "large3" three times over.
  const Row rows[] = {
      {0, "DejaVu Sans", 20, 20, true}, {1, "Roboto", 12, 0, false},  {2, "No Such Family", 18, 18, false},
      {6, "Roboto", 14, 14, false},     {7, "Roboto", 42, 42, false},
  };
  for (const Row& row : rows) {
    const YFont* font = style->GetFont(row.index, nullptr, 0);
    EXPECT_EQ(Printable(font->Family), row.family) << row.index;
    EXPECT_DOUBLE_EQ(font->Height, row.height) << row.index;
    EXPECT_DOUBLE_EQ(font->Width, row.width) << row.index;
    EXPECT_EQ(font->Bold, row.bold) << row.index;
    // Holds for "No Such Family" as well: the requested name stays in Family, and a usable face is
    // still supplied.
    EXPECT_NE(font->GetFace(), nullptr) << row.index;
  }
  const YFont* normal = style->GetFont(0, nullptr, 0);
  EXPECT_EQ(normal->LetterSpacing, 32);
  // The shift and the line gap stay as written although Resize is 2.
  EXPECT_EQ(normal->BaselineShift, 2);
  EXPECT_EQ(normal->LineGap, 3);
}

TEST_F(StyleDefinition, FontsUpperCaseTheirTextOnlyForControlsThatAskForIt) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML("EnableUpperCase=\"1\"")));
  FakeStyledControl control;
  // Without a control the style's switch alone decides. With one, both the switch and the control
  // must ask for it, as the last check shows by leaving the switch off.
  EXPECT_TRUE(style->GetFont(0, nullptr, 0)->UpperCase);
  EXPECT_FALSE(style->GetFont(0, &control, 0)->UpperCase);
  control.upperCase = true;
  EXPECT_TRUE(style->GetFont(0, &control, 0)->UpperCase);
  auto plain = ReadStyle(StyleLibrary(DefinitionXML("")));
  EXPECT_FALSE(plain->GetFont(0, &control, 0)->UpperCase);
}

TEST_F(StyleDefinition, MainColoursAreInvertedInUseAndKeptAsTheSettingsGaveThem) {
  auto style = ReadStyle(StyleLibrary(
      DefinitionXML("InvertColors=\"1\" MainColor0=\"FFFFFFFF\" MainColor1=\"000000FF\" MainColor2=\"7F7F7F80\"")));
  struct Row {
    std::int32_t index;
    std::uint32_t used;
    std::uint32_t settings;
  };
  // Definitions write RRGGBBAA and the getters return AARRGGBB, so 7F7F7F80 is 0x807F7F7F.
  // Inverting takes each colour channel from 255, here 7F to 80, and leaves alpha alone. Rows 3
  // and 4 are not written in the XML and show the defaults.
  const Row rows[] = {{0, 0xFF000000, 0xFFFFFFFF},
                      {1, 0xFFFFFFFF, 0xFF000000},
                      {2, 0x80808080, 0x807F7F7F},
                      {3, 0xFF808080, 0xFF7F7F7F},
                      {4, 0x00808080, 0x007F7F7F}};
  for (const Row& row : rows) {
    EXPECT_EQ(style->GetMainColor(row.index), row.used) << row.index;
    EXPECT_EQ(style->GetSettingsColor(row.index), row.settings) << row.index;
  }
}

TEST_F(StyleDefinition, TextAndShapeColoursFollowTheThirdMainColourUnlessSwitchedOff) {
  struct Row {
    const char* attributes;
    std::uint32_t color;
    std::uint32_t inverted;
  };
  // The main colour fills whichever role suits its brightness. Dark 202020 becomes the inverted
  // colour and the normal one is white; light C0C0C0 becomes the normal colour and the inverted
  // one is black. Its alpha, as in 00000080, goes to both. Following it has to be switched on with
  // "0", since the first row ignores it.
  const Row rows[] = {
      {"", 0xFFFFFFFF, 0xFF000000},
      {"NoColor2ForTextAndShapes=\"0\" MainColor2=\"202020FF\"", 0xFFFFFFFF, 0xFF202020},
      {"NoColor2ForTextAndShapes=\"0\" MainColor2=\"C0C0C0FF\"", 0xFFC0C0C0, 0xFF000000},
      {"NoColor2ForTextAndShapes=\"0\" MainColor2=\"00000080\"", 0x80FFFFFF, 0x80000000},
  };
  for (const Row& row : rows) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML(row.attributes)));
    for (std::int32_t index : {0, 1}) {
      EXPECT_EQ(style->GetColor(index, nullptr, 0), row.color) << row.attributes;
      EXPECT_EQ(style->GetInvertedColor(index), row.inverted) << row.attributes;
    }
  }
}

TEST_F(StyleDefinition, AccentColoursTakeTheirHueAtTheTextBrightness) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML(
      "", std::string(kPlainFonts) + "<colors red=\"FF0000\" green=\"00ff0080\" disabledalpha=\"0.25\"/>")));
  // Six digits mean an opaque colour. White text has full brightness, so red keeps FF; the
  // inverted red comes out at 80, not at the black of the inverted text.
  EXPECT_EQ(style->GetColor(2, nullptr, 0), 0xFFFF0000u);
  EXPECT_EQ(style->GetInvertedColor(2), 0xFF800000u);
  // Only alpha is compared, which shows that the last two of eight digits are read as such.
  EXPECT_EQ(style->GetColor(3, nullptr, 0) >> 24, 0x80u);
  // "blue" absent: opaque black, whose value is raised to the brightness without a hue.
  EXPECT_EQ(style->GetColor(4, nullptr, 0), 0xFFFFFFFFu);
  // State 0 takes "disabledalpha"; state 1 has no attribute here and stays opaque.
  EXPECT_FLOAT_EQ(style->GetStateAlpha(0), 0.25f);
  EXPECT_FLOAT_EQ(style->GetStateAlpha(1), 1.0f);
}

TEST_F(StyleDefinition, TextShadowAlphasComePerLookKind) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML(
      "", std::string(kPlainFonts) + "<contentrendering><button textshadowalpha=\"300\"/>"
                                     "<menubar textshadowalpha=\"90\"/></contentrendering>")));
  FakeStyledControl control;
  struct Row {
    std::int32_t kind;
    std::uint8_t alpha;
  };
  // The alpha is stored in eight bits, so 300 becomes 300 - 256 = 44. Kind 3 has no entry in the
  // XML and gives 0, whereas kinds outside the table, 25 and -1, give 255.
  for (const Row& row : {Row{8, 44}, Row{24, 90}, Row{3, 0}, Row{25, 255}, Row{-1, 255}}) {
    control.lookKind = row.kind;
    EXPECT_EQ(style->GetTextShadowAlpha(control), row.alpha) << row.kind;
  }
}

TEST_F(StyleDefinition, IndicesOutsideTheTablesGetNeutralAnswers) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML("")));
  // Bitmap getters answer with an empty bitmap and never null, so callers may use the result
  // unchecked.
  for (std::int32_t index : {-1, 138, 100000}) EXPECT_TRUE(style->GetIconMask(index, nullptr, 0)->IsEmpty());
  for (std::int32_t index : {-1, 5}) EXPECT_TRUE(style->GetSymbolBitmap(index, nullptr, 0)->IsEmpty());
  // An unknown font index yields the normal font, the very same object. An unknown cursor yields
  // null, which callers have to handle.
  EXPECT_EQ(style->GetFont(8, nullptr, 0), style->GetFont(0, nullptr, 0));
  EXPECT_EQ(style->GetFont(-2, nullptr, 0), style->GetFont(0, nullptr, 0));
  EXPECT_EQ(style->GetCursor(16, nullptr, 0), nullptr);
  EXPECT_EQ(style->GetCursor(-1, nullptr, 0), nullptr);
  EXPECT_EQ(style->GetColor(5, nullptr, 0), 0u);
  EXPECT_EQ(style->GetMetric(50), 0);
  EXPECT_EQ(style->GetMetric(-1), 0);
}

TEST_F(StyleDefinition, AFailedReadNamesWhatIsMissingAndKeepsWhatCameAfterIt) {
  struct Row {
    std::string fonts;
    std::string message;
  };
  const Row rows[] = {
      {"", "Could not find required subitem (fonts)."},
      {"<fonts><normal/><bold/><small/><large1/><large2/><large3/></fonts>", "Could not find required subitem (italic)."},
      {"<fonts><normal id=\"nofont\"/><bold/><italic/><small/><large1/><large2/><large3/></fonts>",
       "Cannot find requested resource (nofont)."},
  };
  for (const Row& row : rows) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML(
        "LabelSpace=\"5\"", std::string(kPlainFonts) + "<colors disabledalpha=\"0.25\"/>")));
    // The same style object gets a second library after a good first read, so that old and new
    // values can be told apart.
    LoadLibrary(*style, StyleLibrary(DefinitionXML("LabelSpace=\"9\" MainColor0=\"112233FF\"",
                                                   row.fonts + "<colors disabledalpha=\"0.5\"/>")));
    ExpectYException([&] { style->ReadDefinition(nullptr); }, row.message);
    // Metrics and main colours are read before the fonts and already hold the new 9 and 112233.
    // The colours element comes after the fonts, so the failure leaves its alpha at the old 0.25
    // and not 0.5.
    EXPECT_EQ(style->GetMetric(7), 9) << row.message;
    EXPECT_EQ(style->GetSettingsColor(0), 0xFF112233u) << row.message;
    EXPECT_FLOAT_EQ(style->GetStateAlpha(0), 0.25f) << row.message;
  }
}

TEST_F(StyleDefinition, WithoutResourcesOrStyleFilesNoStyleCanBeRead) {
  YTexturedStyle style;
  style.SetStylesFolder(folder.Path("System"));
  ExpectYException([&] { style.ReadDefinition(nullptr); }, "No styles are available. Please reinstall the software.");
  ExpectYException([&] { style.GetResources(); }, "Style resources have not been loaded.");
  // The qualified call bypasses any override in the textured style and reaches the base class
  // directly.
  ExpectYException([&] { style.YStyle::Clone(); }, "Service \"Clone style\" is not implemented.", 1);
}

}  // namespace
