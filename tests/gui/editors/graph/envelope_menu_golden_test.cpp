/*
 * Paints real menus and curve icons off a test window and compares the pixels with stored golden
 * images. The two menu tests share one helper that builds an editor with a five-point envelope,
 * shows the menu and takes its screenshot; the icon test needs no window and assembles its strip
 * by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/GraphGoldenTest.h"
#include "gui/editors/graph/GraphViewFixtures.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"

// The envelope menu as the software drawer paints it: for all points of an envelope, for one
// point, and the thirteen pictures of the curve types side by side.
namespace envelope_menu_golden_test {
namespace {

using GraphView = YGraphEditor::GraphView;

class EnvelopeMenuGolden : public GraphGoldenTest {
 protected:
  // The caption maker is installed after the base set-up and removed before the base tear-down, in
  // mirrored order.
  void SetUp() override {
    GraphGoldenTest::SetUp();
    YRichTextCaptionMaker::Install();
  }
  void TearDown() override {
    YRichTextCaptionMaker::Remove();
    GraphGoldenTest::TearDown();
  }
  void ExpectMenuMatches(std::vector<std::int32_t> targets, bool offerInsert, const char* golden) {
    SCOPED_TRACE(golden);
    LogControl* opener = MakeWindow({400, 300});
    auto* editor = new YGraphEditor(opener, YString::Literal("Graph"));
    Place(*editor, {400, 300});
    GraphView view;
    AddFivePoints(*view.GetEnvelope());
    editor->AddGraph(view, true);
    view.UpdateMapping(*editor);
    {
      // The menu is built on the editor and the view, so this scope ends it before the view is
      // taken out of the editor.
      YEnvelopeGraphMenu menu(*editor, view, {20, 20}, std::move(targets), offerInsert);
      menu.ComputeMinimalSizes();
      menu.LayoutWindow();
      menu.ShowWindow();
      YBitmap shot;
      ASSERT_TRUE(system->TakeScreenshot(menu, shot));
      GoldenImages::ExpectMatchesGolden(shot, golden);
    }
    // The view is a local while the editor lives on under its opener, so the editor must let go of
    // it before this function returns.
    editor->RemoveElement(view);
  }
};

TEST_F(EnvelopeMenuGolden, AllPoints) { ExpectMenuMatches({0, 1, 2, 3, 4}, true, "envelope_menu_all_points"); }

TEST_F(EnvelopeMenuGolden, OnePoint) { ExpectMenuMatches({3}, false, "envelope_menu_one_point"); }

TEST(EnvelopeMenuIconsGolden, ThirteenCurveTypes) {
  // Leaves a two-pixel margin around each icon: 48-pixel icons give cells of 52 and a strip of 676
  // by 52.
  constexpr std::int32_t kCell = YEnvelopeGraphMenu::IconSize + 4;
  YBitmap strip({13 * kCell, kCell});
  const YBitmapWriter write(strip);
  std::uint32_t* pixels = write.Pixels();
  std::fill(pixels, pixels + 13 * kCell * kCell, 0xFF000000u);
  for (std::int32_t type = 0; type < 13; ++type) {
    YAlphaMask icon;
    YEnvelopeGraphMenu::DrawCurvatureIcon(icon, type);
    ASSERT_EQ(icon.GetWidth(), 48);
    ASSERT_EQ(icon.GetHeight(), 48);
    for (std::int32_t y = 0; y < 48; ++y)
      for (std::int32_t x = 0; x < 48; ++x) {
        const std::uint32_t c = icon.GetCoverage()[y * 48 + x];
        // Copies coverage into red, green and blue as an opaque grey. The first pixel of icon 1
        // goes to 2 * 676 + 52 + 2 = 1406.
        pixels[(y + 2) * 13 * kCell + type * kCell + 2 + x] = 0xFF000000u | c << 16 | c << 8 | c;
      }
  }
  GoldenImages::ExpectMatchesGolden(strip, "envelope_menu_curve_icons");
}

}  // namespace
}  // namespace envelope_menu_golden_test
