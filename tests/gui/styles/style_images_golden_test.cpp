/*
 * Paints image sets into a bitmap and compares the sheet with stored golden images, and checks on
 * real pixels how main colours tint the built-in style. PaintRows does the painting for both
 * golden tests: one row per set, one column per state. The built-in style is read from the path in
 * KELVORY_BUILT_IN_STYLE. A change to the order of sets, the cell size or the gaps alters the
 * sheets and so needs new golden images.
 */
#include <fstream>
#include <iterator>

#include "StateImageFixtures.h"
#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "support/GoldenImages.h"

namespace {

class StateImageGolden : public StyleFonts {};

// The flags add up: a clicked control is also highlighted and enabled, as it would be under a
// pressed pointer.
constexpr std::uint8_t kPaintedStates[3] = {style::kStateEnabled, style::kStateEnabled | style::kStateHighlighted,
                                            style::kStateEnabled | style::kStateHighlighted | style::kStateClicked};

// Each set painted in normal, hl and clicked side by side, one row per set.
void PaintRows(YBitmap& sheet, const std::vector<YStateImageSet*>& sets, YSize cell, std::int32_t gap,
               const std::function<void(std::int32_t row)>& beforeRow = {}) {
  sheet.Fill(0xFF1E2024);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  FakeStyledControl control;
  for (std::size_t row = 0; row < sets.size(); ++row) {
    // Runs once before the three cells of a row, so it can set values that the states read while
    // they are painted.
    if (beforeRow) beforeRow(static_cast<std::int32_t>(row));
    for (std::int32_t column = 0; column < 3; ++column) {
      const std::int32_t left = gap + column * (cell.width + gap);
      const std::int32_t top = gap + static_cast<std::int32_t>(row) * (cell.height + gap);
      // The rectangle includes its right and bottom edges, hence the -1.
      sets[row]->PaintState(control, drawer, {left, top, left + cell.width - 1, top + cell.height - 1},
                            kPaintedStates[column], true);
    }
  }
}

TEST_F(StateImageGolden, AThreeStateButtonWithAGradientShapeAtBothScales) {
  const char* const set =
      "<set cornersize='5' rectanglecolor='4A505AFF' gradient='40' gradienttype='Vertical' cornertype='Round'>"
      "<normal color='2E3238FF'/><hl color='3A4048FF' rectanglecolor='3D8BFDFF'/>"
      "<clicked color='1B1D21FF' rectanglecolor='3D8BFDFF' gradienttype='Vertical inverted' linewidth='2'/></set>";
  for (const auto& [scale, name] : {std::pair{1.0, "state_button_scale_1"}, {1.5, "state_button_scale_1_5"}}) {
    auto style = StyleWithImages(ResizeAttribute(scale), {});
    auto node = Node(set);
    YStateImageSet buttons;
    buttons.Read(*node, *style, 0);
    const YSize cell{style->ScaleX(40), style->ScaleY(20)};
    // Room for three cells with four gaps of 4 across, and one cell with two gaps down. At 1.5 a
    // cell is 60 by 30 and the sheet 196 by 38. The numbers 16 and 8 must change together with the
    // gap passed to PaintRows.
    YBitmap sheet(YSize{3 * cell.width + 16, cell.height + 8});
    PaintRows(sheet, {&buttons}, cell, 4);
    GoldenImages::ExpectMatchesGolden(sheet, name);
  }
}

// A file that cannot be opened yields an empty string and no error, so a caller has to check for
// that before relying on the library.
std::string NeonLibrary() {
  std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NeonStyle : public StyleFonts {};

// The user's main colours recolour the surfaces (0), the control faces (1) and the accents (3),
// each keeping the lightness the image was drawn with.
TEST_F(NeonStyle, SurfacesFacesAndAccentsTakeTheHueOfTheirMainColours) {
  auto style = ReadStyle(NeonLibrary());
  YXMLItem& root = style->GetResources().GetDefinition();
  const auto hueOf = [](const YStateImageSet& set, std::int32_t state) {
    // The pixel in the middle of the state's first image stands for the whole set, away from
    // borders and rounded corners.
    const YBitmap& bitmap = set.states[state].images.First().bitmap;
    YColor color = YColor::FromARGB(bitmap.GetPixel(bitmap.GetWidth() / 2, bitmap.GetHeight() / 2));
    std::uint8_t h, s, v;
    RGBToHSV(color, h, s, v);
    return std::pair{h, v};
  };
  // Hues and values are stored as numbers, because the second ReadDefinition reads the looks anew.
  const auto before = std::array{hueOf(style->GetLooks().panel.image, 0), hueOf(style->GetLooks().button.image, 0),
                                 hueOf(style->GetLooks().button.image, YStateImageSet::kHighlighted)};
  for (const char* key : {"MainColor0", "MainColor1", "MainColor3"}) {
    YVariant red;
    red.SetString("C02020FF");
    // Written into the definition of the library the style already holds, so the next
    // ReadDefinition picks the colours up without a reload.
    root.SetAttribute(YHashedName(YString::FromLatin1(key)), red);
  }
  style->ReadDefinition(nullptr);
  const auto after = std::array{hueOf(style->GetLooks().panel.image, 0), hueOf(style->GetLooks().button.image, 0),
                                hueOf(style->GetLooks().button.image, YStateImageSet::kHighlighted)};
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Red has hue 0, so an image that was red from the start would pass the next check without
    // having been recoloured.
    EXPECT_NE(before[i].first, 0) << i;
    EXPECT_EQ(after[i].first, 0) << i;
    // The value must match exactly: recolouring changes the hue and leaves the brightness of the
    // drawing alone.
    EXPECT_EQ(after[i].second, before[i].second) << i;
  }
}

// The "Neon" style's main set of every look kind that has one, and the knob's at three values.
TEST_F(StateImageGolden, TheNeonSetsOfEveryLookKind) {
  const std::string library = NeonLibrary();
  ASSERT_FALSE(library.empty());
  auto style = ReadStyle(library);
  YTexturedLooks& looks = style->GetLooks();
  std::vector<YStateImageSet*> sets;
  // Some look kinds have no image set of their own; their null entries are skipped and take up no
  // row.
  for (YLookEntry& entry : looks.table)
    if (entry.set != nullptr) sets.push_back(entry.set);
  for (YStateImageSet* extra : {&looks.checkBox.on, &looks.radioButton.on, &looks.tracker.selector, &looks.tracker.pointer,
                                &looks.hscrollBar.locator, &looks.knob.imagebackground, &looks.knob.imagearc})
    sets.push_back(extra);
  // Taken right after the loop, while the arc set is still the last one. Another set added to the
  // end of that list would shift the value to the wrong row.
  const std::size_t arcRow = sets.size() - 1;
  sets.push_back(&looks.knob.image);
  const std::size_t knobRow = sets.size() - 1;
  // Each row takes 34, a cell of 30 and a gap of 4, and the last 4 closes the sheet at the bottom.
  YBitmap sheet(YSize{3 * 64 + 16, static_cast<std::int32_t>(sets.size()) * 34 + 4});
  PaintRows(sheet, sets, {64, 30}, 4, [&](std::int32_t row) {
    // The knob's states reach this field through their links, so changing it between rows is
    // enough and the looks need no new read.
    looks.knob.knobvalue = static_cast<std::size_t>(row) == arcRow ? 0.75 : 0.3;
    looks.knob.arcorigin = 0;
    (void)knobRow;
  });
  GoldenImages::ExpectMatchesGolden(sheet, "neon_look_sets");
}

}  // namespace
