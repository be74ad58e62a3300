/*
 * Runs the textured style's item painting methods and checks what reaches the drawer. PixelAfter
 * lets a painter fill a small bitmap and reads one pixel back, to be compared with the colour of
 * the image set that the case should select. StateRecorder instead keeps the drawing calls as
 * text, for the masks, circles and lines where shape and order matter. The fixture builds a fresh
 * style from kItemLooks for each test, so a test may change the looks without touching the next
 * one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "support/RecordingDrawer.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/styles/StateImageFixtures.h"

namespace item_painters_test {

// The style's item painters: check icons, list items, tabs, menu-bar items, splitter bars and
// tree marks.
namespace {

// Opaque black, which no set in kItemLooks uses, so a pixel still holding it means that the
// painter drew nothing there.
constexpr std::uint32_t kBackground = 0xFF000000;

// Solid sets, one colour each, and half opacity for disabled items.
const std::string kItemLooks =
    "<colors disabledalpha='0.5'/>"
    "<listcontrol><selecteditem gradient='0'><normal color='C00000'/></selecteditem>"
    "<selector gradient='0'><normal color='00C000'/></selector></listcontrol>"
    "<tabset><item gradient='0'><normal color='0000C0'/></item>"
    "<selecteditem gradient='0'><normal color='C0C000'/></selecteditem></tabset>"
    "<menubar><item gradient='0'><normal color='00C0C0'/><disabled color='303030'/></item>"
    "<selecteditem gradient='0'><normal color='C000C0'/></selecteditem></menubar>"
    "<splitter><himage gradient='0'><normal color='404040'/><clicked color='F0F0F0'/></himage>"
    "<vimage gradient='0'><normal color='808080'/></vimage></splitter>";

// A recording drawer with a chosen state and a white style colour.
struct StateRecorder : RecordingDrawer {
  // The painter reads this through GetStateFlags; a test sets it before painting.
  std::uint8_t state = YControl::kDrawEnabled;
  std::uint8_t GetStateFlags() override { return state; }
  // The colour index is ignored, so whatever style colour a painter asks for, the recorded RGB
  // part is FFFFFF and just the alpha can vary.
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFFFFFFFF; }
};

class ItemPainters : public ControlTest {
 protected:
  // The fonts are started before the style is built, and the style is there before the window.
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    textured = StyleWithImages("", {}, kItemLooks);
    window = MakeWindow({60, 40}, false);
  }
  // Takes things down in the reverse order: windows, style, fonts, then the base. The plain
  // pointer in window must not be used after the first step.
  void TearDown() override {
    windows.clear();
    textured.reset();
    StopStyleFonts();
    ControlTest::TearDown();
  }
  // What a painter leaves at (5, 5) of a 10 x 10 bitmap, with the drawer in the state.
  template <class Paint>
  std::uint32_t PixelAfter(std::uint8_t state, Paint paint) {
    YBitmap bitmap({10, 10});
    bitmap.Fill(kBackground);
    // The rectangle's corners are inclusive, so 0 to 9 covers all 10 pixels each way and (5, 5)
    // lies well inside, away from the edges.
    YDrawerToYBitmap drawer(textured.get(), window, &bitmap);
    drawer.SetStateFlags(state);
    paint(drawer, YRect{0, 0, 9, 9});
    return bitmap.GetPixel(5, 5);
  }
  // Gives the expected colour by painting the set directly through the same drawer and bitmap.
  // Opacity and blending are therefore the same on both sides of a comparison, and no blended
  // value has to be worked out by hand.
  std::uint32_t SetColor(YStateImageSet& set, std::uint8_t state = YControl::kDrawEnabled) {
    return PixelAfter(state, [&](YDrawer& drawer, const YRect& rect) { set.PaintState(*window, drawer, rect, state, true); });
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> textured;
  LogControl* window = nullptr;
};

TEST_F(ItemPainters, EachItemPainterPaintsTheSetOfItsCase) {
  YTexturedLooks& l = textured->GetLooks();
  const std::uint8_t on = YControl::kDrawEnabled;
  struct Case {
    const char* what;
    std::function<void(YDrawer&, const YRect&)> paint;
    std::uint32_t expected;
  };
  YStyle& s = *textured;
  // The expected colours are computed while this array is built, before a painter under test runs.
  // In the list item cases the flags 8 | 4 bring the selected set, while 4 alone leaves the
  // background; the last argument puts the selector set on top.
  const Case cases[] = {
      {"selected list item", [&](YDrawer& d, const YRect& r) { s.PaintListItem(*window, d, r, 8 | 4, false); },
       SetColor(l.listItems.selecteditem)},
      {"normal face over the selected one",
       [&](YDrawer& d, const YRect& r) { s.PaintListItem(*window, d, r, 8 | 4, true); }, SetColor(l.listItems.selector)},
      {"unselected item without normal face",
       [&](YDrawer& d, const YRect& r) { s.PaintListItem(*window, d, r, 4, false); }, kBackground},
      {"tab", [&](YDrawer& d, const YRect& r) { s.PaintTab(*window, d, r, false); }, SetColor(l.tabSet.item)},
      {"selected tab", [&](YDrawer& d, const YRect& r) { s.PaintTab(*window, d, r, true); },
       SetColor(l.tabSet.selecteditem)},
      {"menu-bar item", [&](YDrawer& d, const YRect& r) { s.PaintMenuBarItem(*window, d, r, false, true); },
       SetColor(l.menuBar.item)},
      {"selected menu-bar item", [&](YDrawer& d, const YRect& r) { s.PaintMenuBarItem(*window, d, r, true, true); },
       SetColor(l.menuBar.selecteditem)},
      {"disabled menu-bar item", [&](YDrawer& d, const YRect& r) { s.PaintMenuBarItem(*window, d, r, false, false); },
       SetColor(l.menuBar.item, 0)},
      {"horizontal splitter", [&](YDrawer& d, const YRect& r) { s.PaintSplitterBar(*window, d, r, 1, false); },
       SetColor(l.splitter.himage)},
      {"dragged splitter", [&](YDrawer& d, const YRect& r) { s.PaintSplitterBar(*window, d, r, 1, true); },
       SetColor(l.splitter.himage, on | YControl::kDrawPressed)},
      {"vertical splitter", [&](YDrawer& d, const YRect& r) { s.PaintSplitterBar(*window, d, r, 2, false); },
       SetColor(l.splitter.vimage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The drawer is in the enabled state for all cases. The disabled menu-bar item and the dragged
    // splitter must therefore get their state from the painter's own argument, as their expected
    // colours were made with other flags.
    EXPECT_EQ(PixelAfter(on, c.paint), c.expected);
  }
  // The cases above would also pass if two states of a set looked alike, so the sets must show a
  // difference: 404040 against F0F0F0 for the splitter, and 00C0C0 against 303030 at half opacity
  // for the menu bar.
  EXPECT_NE(SetColor(l.splitter.himage), SetColor(l.splitter.himage, on | YControl::kDrawPressed));
  EXPECT_NE(SetColor(l.menuBar.item), SetColor(l.menuBar.item, 0));
}

TEST_F(ItemPainters, ACheckIconTakesItsMaskByStateAndTheStateAlphas) {
  YControlCheckBoxLook& look = textured->GetLooks().controlCheckBox;
  look.iconOn.SetSize({6, 6});
  look.iconOff.SetSize({5, 5});
  look.iconGrayed.SetSize({4, 4});
  struct Case {
    std::int32_t check;
    std::uint8_t state;
    const char* size;
    // The disabled alpha of 0.5 gives 0.5 * 255 = 127.5, cut to 127, so the disabled icon is
    // expected in 0x7fffffff and an enabled one in 0xffffffff.
    std::uint32_t alpha;
  };
  for (const Case& c : {Case{1, YControl::kDrawEnabled, "6", 255}, Case{0, YControl::kDrawEnabled, "5", 255},
                        Case{2, YControl::kDrawEnabled, "4", 255}, Case{6, YControl::kDrawEnabled, "4", 255},
                        Case{1, 0, "6", 127}}) {
    SCOPED_TRACE(c.check);
    StateRecorder drawer;
    drawer.state = c.state;
    textured->PaintCheckIcon(*window, drawer, c.check, {0, 0, 9, 9});
    std::string drawn;
    for (const std::string& call : drawer.calls)
      if (call.rfind("AlphaMask", 0) == 0) drawn = call;
    // Stops here when no mask call was recorded, since searching an empty text for the colour
    // would give a misleading message.
    ASSERT_FALSE(drawn.empty());
    std::ostringstream colour;
    colour << "0x" << std::hex << ((c.alpha << 24) | 0xFFFFFF);
    EXPECT_NE(drawn.find(colour.str()), std::string::npos) << drawn;
  }
  // An empty mask paints nothing.
  look.iconOn.SetSize({0, 0});
  // A new recorder, so that calls from the cases above cannot be mistaken for this one; it is in
  // the enabled state, which leaves the empty mask as the reason for the silence.
  StateRecorder drawer;
  textured->PaintCheckIcon(*window, drawer, 1, {0, 0, 9, 9});
  for (const std::string& call : drawer.calls) EXPECT_EQ(call.rfind("AlphaMask", 0), std::string::npos) << call;
}

TEST_F(ItemPainters, TreeMarksAreDiscsWithOrWithoutCrossAndNothingBelowFourPixels) {
  textured->GetLooks().tree.invertlinecolor = true;
  textured->GetLooks().tree.parentcrossoffset = 3;
  // Records one mark centred at (5, 6) and returns its calls in drawing order; just the rectangle
  // and the open state vary.
  const auto calls = [&](const YRect& rect, bool open) {
    StateRecorder drawer;
    textured->PaintTreeNodeMark(*window, drawer, rect, 5, 6, open);
    return drawer.calls;
  };
  // An open node has no cross, so the filled disc and its outline are the whole mark. The fill
  // comes first because it has the same radius and would otherwise paint over the outline.
  const std::vector<std::string> open = calls({0, 1, 10, 11}, true);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].rfind("FillCircle (5,6) 3", 0), 0u) << open[0];
  EXPECT_EQ(open[1].rfind("Circle (5,6) 3", 0), 0u) << open[1];
  const std::vector<std::string> closed = calls({0, 1, 10, 11}, false);
  ASSERT_EQ(closed.size(), 4u);
  // The cross reaches two pixels from the centre (5, 6) each way, x from 3 to 7 and y from 4 to 8,
  // and so stays within the circle of radius 3.
  EXPECT_EQ(closed[2].rfind("Line (3,6) (7,6)", 0), 0u) << closed[2];
  EXPECT_EQ(closed[3].rfind("Line (5,4) (5,8)", 0), 0u) << closed[3];
  // With inverted lines the line is black or white and the cross the other one.
  std::smatch line, cross;
  ASSERT_TRUE(std::regex_search(closed[1], line, std::regex("0x([0-9a-f]+) 1$"))) << closed[1];
  ASSERT_TRUE(std::regex_search(closed[2], cross, std::regex("pen\\(([0-9a-f]+),"))) << closed[2];
  // The alpha byte is masked off, as the rule concerns the RGB part alone.
  const std::uint32_t lineRgb = std::stoul(line[1].str(), nullptr, 16) & 0xFFFFFF;
  const std::uint32_t crossRgb = std::stoul(cross[1].str(), nullptr, 16) & 0xFFFFFF;
  EXPECT_TRUE(lineRgb == 0 || lineRgb == 0xFFFFFF) << closed[1];
  // Flipping all 24 bits turns 000000 into FFFFFF and back, so this holds for either line colour.
  EXPECT_EQ(crossRgb, lineRgb ^ 0xFFFFFFu);
  // Corners 0 and 2 span three pixels. One side below four is enough to drop the mark, whether it
  // is the width, as here, or the height, as in the next line.
  EXPECT_TRUE(calls({0, 0, 2, 10}, false).empty());
  EXPECT_TRUE(calls({0, 0, 10, 2}, true).empty());
}

}  // namespace

}  // namespace item_painters_test
