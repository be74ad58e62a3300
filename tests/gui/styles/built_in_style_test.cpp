/*
 * Reads the style library at KELVORY_BUILT_IN_STYLE through styles that load no resources of their
 * own. The fixture starts the fonts and puts the library into the shared resource store; each test
 * then reads a definition from there and examines fonts, icon masks or cursors. The last test
 * paints the icons onto one sheet and compares it with a golden image. Store and font engine
 * outlive a test, so both are set up and torn down around each one.
 */
#include <fstream>
#include <iterator>

#include "StyleTestSupport.h"
#include "support/GoldenImages.h"
#include "gui/styles/YStyleCursor.h"
#include "storage/resources/YResourceStore.h"
#include "support/StringPrinting.h"

namespace {

// The module's resource store holds the built-in style as the plug-in embeds it.
class BuiltInStyle : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
    const std::string style((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable path gives an empty string rather than an error, so this check ends the set-up
    // before an empty library reaches the store.
    ASSERT_FALSE(style.empty());
    StoreBuiltInStyle(style);
  }
  void TearDown() override {
    GetResourceStore().Clear();
    StyleFonts::TearDown();
  }
};

TEST_F(BuiltInStyle, AStyleWithoutResourcesReadsTheBuiltInDefinition) {
  YTexturedStyle style;
  style.ReadDefinition(nullptr);
  ASSERT_TRUE(style.HasResources());
  EXPECT_EQ(style.GetSettingsColor(0), 0xFF1E2024u);
  for (std::int32_t font = 0; font < 8; ++font) {
    EXPECT_EQ(Printable(style.GetFont(font, nullptr, 0)->Family), "DejaVu Sans") << font;
    EXPECT_NE(style.GetFont(font, nullptr, 0)->GetFace(), nullptr) << font;
  }
}

TEST_F(BuiltInStyle, EveryStandardIconHasAPictureAtBothSizes) {
  for (const char* resize : {"1", "2"}) {
    YTexturedStyle style;
    // The first read gives the style a definition tree to write Resize into; the second makes the
    // changed attribute take effect.
    style.ReadDefinition(nullptr);
    YVariant value;
    value.SetString(YString::FromLatin1(resize));
    style.GetResources().GetDefinition().SetAttribute("Resize", value);
    style.ReadDefinition(nullptr);
    for (std::int32_t index = 0; index < 138; ++index) {
      const YAlphaMask* mask = style.GetIconMask(index, nullptr, 0);
      ASSERT_EQ(mask->GetWidth(), style.GetIconSize()) << index;
      std::int32_t covered = 0;
      for (std::int32_t i = 0; i < mask->GetWidth() * mask->GetHeight(); ++i) covered += mask->GetCoverage()[i] > 128;
      // A picture, not a blank and not a filled square.
      EXPECT_GT(covered, 3) << index << " at " << resize;
      // For a 13 by 13 mask the limit is 169 * 3 / 4 = 126, so 4 to 125 covered pixels pass.
      EXPECT_LT(covered, mask->GetWidth() * mask->GetHeight() * 3 / 4) << index << " at " << resize;
    }
  }
}

TEST_F(BuiltInStyle, EveryCursorButTheHiddenOneIsDrawnAtItsHotSpot) {
  YTexturedStyle style;
  style.ReadDefinition(nullptr);
  for (std::int32_t index = 0; index < 16; ++index) {
    const YStyleCursor* cursor = style.GetCursor(index, nullptr, 0);
    ASSERT_TRUE(cursor->HasImage()) << index;
    const YBitmap& image = *cursor->GetImage();
    ASSERT_EQ(image.GetWidth(), 64);
    ASSERT_EQ(image.GetHeight(), 64);
    // The strongest alpha within four pixels of the hot spot; the parts of that 9 by 9 window
    // outside the bitmap are skipped.
    std::uint32_t nearest = 0;
    for (std::int32_t y = cursor->GetHotSpotY() - 4; y <= cursor->GetHotSpotY() + 4; ++y)
      for (std::int32_t x = cursor->GetHotSpotX() - 4; x <= cursor->GetHotSpotX() + 4; ++x)
        if (x >= 0 && y >= 0 && x < 64 && y < 64) nearest = std::max(nearest, image.GetPixel(x, y) >> 24);
    if (index == 13)
      EXPECT_EQ(nearest, 0u);
    else
      EXPECT_GE(nearest, cursor->GetAlphaThreshold()) << index;
  }
}

}  // namespace

namespace {

// Coverage c of the mask at (left, top) lifts the background towards the text grey by c / 255.
void PaintMask(YBitmap& sheet, std::int32_t left, std::int32_t top, const YAlphaMask& mask) {
  for (std::int32_t y = 0; y < mask.GetHeight(); ++y)
    for (std::int32_t x = 0; x < mask.GetWidth(); ++x) {
      const std::uint32_t c = mask.GetCoverage()[y * mask.GetWidth() + x];
      // Coverage 128 gives 32 + 198 * 128 / 255 = 131.
      const std::uint32_t grey = 0x20 + (0xE6 - 0x20) * c / 255;
      sheet.SetPixel(left + x, top + y, 0xFF000000 | grey << 16 | grey << 8 | grey);
    }
}

// Every standard icon at 26 and at 13 pixels, light on the dark background.
TEST_F(BuiltInStyle, TheIconSheetLooksAsReviewed) {
  YTexturedStyle large;
  large.ReadDefinition(nullptr);
  YVariant two;
  two.SetDouble(2.0);
  large.GetResources().GetDefinition().SetAttribute("Resize", two);
  large.ReadDefinition(nullptr);
  YTexturedStyle small;
  small.ReadDefinition(nullptr);
  constexpr std::int32_t kColumns = 16;
  constexpr std::int32_t kCell = 30;
  // 138 icons need (138 + 15) / 16 = 9 rows of 46 pixels, so the sheet is 480 by 414.
  YBitmap sheet(YSize{kColumns * kCell, (138 + kColumns - 1) / kColumns * (kCell + 16)});
  sheet.Fill(0xFF202020);
  for (std::int32_t index = 0; index < 138; ++index) {
    // Icon 17 falls in column 1 of row 1, so it starts at left 32, top 48.
    const std::int32_t left = index % kColumns * kCell + 2;
    const std::int32_t top = index / kColumns * (kCell + 16) + 2;
    PaintMask(sheet, left, top, *large.GetIconMask(index, nullptr, 0));
    PaintMask(sheet, left + 6, top + 28, *small.GetIconMask(index, nullptr, 0));
  }
  GoldenImages::ExpectMatchesGolden(sheet, "style_icons");
}

}  // namespace
