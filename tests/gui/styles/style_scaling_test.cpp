/*
 * Checks how the Resize attribute of a definition turns into lengths, symbol bitmap sizes and the
 * icon size. Each scale gets a style read afresh.
 */
#include "StyleTestSupport.h"

namespace {

class StyleScaling : public StyleFonts {};

TEST_F(StyleScaling, LengthsAreScaledOutsideTheDeadBandAndRoundedToEven) {
  struct Row {
    double scale;
    std::int32_t length;
    std::int32_t expected;
  };
  // 1.5 times 7 is 10.5 and gives 10, while 1.25 times 14 is 17.5 and gives 18: halves go to the
  // even neighbour. The last row exceeds 32 bits and must stop at the largest value.
  const Row rows[] = {
      {1.005, 7, 7}, {0.995, 7, 7}, {1.5, 7, 10}, {1.25, 10, 12}, {1.25, 14, 18}, {0.75, 10, 8}, {2.0, -3, -6},
      {10.0, 2147483647, 2147483647},
  };
  for (const Row& row : rows) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML(ResizeAttribute(row.scale))));
    EXPECT_DOUBLE_EQ(style->GetScaleFactor(), row.scale);
    EXPECT_EQ(style->ScaleX(row.length), row.expected) << row.scale << " " << row.length;
    EXPECT_EQ(style->ScaleY(row.length), row.expected) << row.scale << " " << row.length;
  }
}

TEST_F(StyleScaling, SymbolBitmapsKeepTheirSizeFromScaleOneUpToOneAndAHalf) {
  const std::string library =
      "bitmapyes";  // the resource name
  struct Row {
    double scale;
    std::int32_t side;
  };
  // The side of 20 is scaled below 1 and from 1.5 on: 0.75 gives 15 and 1.5 gives 30, while 1.4999
  // still gives 20.
  for (const Row& row : {Row{1.0, 20}, Row{1.25, 20}, Row{1.4999, 20}, Row{1.5, 30}, Row{0.75, 15}, Row{2.0, 40}}) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML(ResizeAttribute(row.scale)),
                                        {{library, TGABytes(20, 20, 0xFF336699), false}}));
    const YBitmap* symbol = style->GetSymbolBitmap(0, nullptr, 0);
    EXPECT_EQ(symbol->GetWidth(), row.side) << row.scale;
    EXPECT_EQ(symbol->GetHeight(), row.side) << row.scale;
    EXPECT_EQ(symbol->GetFlags() & YImage::kDisplayScaled, 0);
  }
}

TEST_F(StyleScaling, AMissingSymbolIsOneTransparentPixelAndAnUnreadableOneRaisesTheJPEGError) {
  auto style = ReadStyle(StyleLibrary(DefinitionXML("")));
  const YBitmap* symbol = style->GetSymbolBitmap(4, nullptr, 0);
  ASSERT_EQ(symbol->GetWidth(), 1);
  ASSERT_EQ(symbol->GetHeight(), 1);
  EXPECT_EQ(symbol->GetPixel(0, 0), 0u);

  YTexturedStyle broken;
  LoadLibrary(broken, StyleLibrary(DefinitionXML(""), {{"bitmapno", "neither TGA nor JPEG", false}}));
  // An unreadable symbol fails while the definition is read, unlike an icon, which just stays
  // empty. Loading stands outside this check, so the read itself must throw.
  EXPECT_THROW(broken.ReadDefinition(nullptr), YException);
}

TEST_F(StyleScaling, TheLargeIconTableServesFromAnIconSizeOfEighteen) {
  struct Row {
    double scale;
    std::int32_t iconSize;
  };
  // std::to_string keeps six decimals: 17.5 / 13 becomes 1.346154, which times 13 is 17.500002 and
  // rounds to 18.
  for (const Row& row : {Row{1.0, 13}, Row{17.4 / 13, 17}, Row{17.5 / 13, 18}, Row{2.0, 26}}) {
    auto style = ReadStyle(StyleLibrary(DefinitionXML("Resize=\"" + std::to_string(row.scale) + "\"")));
    EXPECT_EQ(style->GetIconSize(), row.iconSize) << row.scale;
  }
}

}  // namespace
