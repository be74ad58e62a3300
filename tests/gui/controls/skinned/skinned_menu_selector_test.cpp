/*
 * Drives a menu selector with mouse, wheel and key events and checks the bound parameter's index,
 * the menus shown, the cursor and the recorded drawing calls. Read builds a selector from a node
 * over a list parameter, Send passes one event straight to OnEvent, and Paint returns the recorded
 * calls. RecordingMenus stands in for real menus: it keeps what was shown, and a test can set the
 * answer it gives. The selector works on the caller's parameter, so tests delete it, or let it
 * leave scope, before the parameter goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedMenuSelector.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// The part before " # " is the category. The mix matters: index 1 has one to hide and index 2,
// "Bell", has none.
const char* const kFive[] = {"Filters # Low cut", "Filters # High cut", "Bell", "Shelf # Low", "Notch"};

// Selectors placed at the window's corner, so event and control positions agree.
class SkinnedMenuSelectorTest : public ControlTest {
 protected:
  void SetUp() override {
    YFont::StartFontEngine();
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("field", 120, 24);
  }
  void TearDown() override {
    // Controls and their fonts have to go before the font engine stops, so the base fixture is
    // torn down first.
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }
  YSkinnedMenuSelector* Read(ControlNode& node, ListParameter& bound) {
    // The selector gets the parameter's address rather than a copy, and this is why the tests can
    // read the new index from the parameter after an event.
    auto* selector = new YSkinnedMenuSelector(window, YString("Menu"), &bound);
    selector->ReadTemplate(*node, skin.repository);
    selector->Place({0, 0}, selector->GetSize());
    return selector;
  }
  static std::int32_t Send(YSkinnedMenuSelector& selector, std::int32_t type, YPoint at, std::uint8_t modifiers = 0,
                           std::int32_t key = 0, std::int32_t wheel = 0) {
    YInputEvent event = MakeInput(type, at.x, at.y, modifiers, key);
    event.wheelDelta = wheel;
    // The event skips the window's own dispatch, so the target has to be filled in here.
    event.target = &selector;
    return selector.OnEvent(&event);
  }
  static std::vector<std::string> Paint(YSkinnedMenuSelector& selector) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 399};
    selector.PaintBackground(drawer);
    return drawer.calls;
  }
  // Counts the calls that start with the prefix; rfind with position 0 matches at the start alone.
  static std::int32_t Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::int32_t(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  FakeSkin skin;
  RecordingMenus menus;
  LogControl* window = nullptr;
};

TEST_F(SkinnedMenuSelectorTest, EndZonesStepTheMiddleOpensTheMenuAndTheCursorMarksTheZones) {
  // Width 100, "arrowwidth" 20: 0 to 19 back, 20 to 80 the menu, 81 to 99 forward.
  ControlNode node;
  node.Text("size", "100,20").Int("arrowwidth", 20);
  ListParameter parameter(kFive, 5, 2);
  YSkinnedMenuSelector* selector = Read(node, parameter);
  // One click at height 10 and what it should leave behind. The x values sit on both sides of each
  // zone border: 19 and 20, 80 and 81.
  struct Row {
    std::int32_t x;
    std::int32_t index;
    std::size_t menus;
    std::int32_t cursor;
  };
  for (const Row& row : {Row{0, 1, 0, 4}, Row{19, 1, 0, 4}, Row{20, 2, 1, 0}, Row{80, 2, 1, 0}, Row{81, 3, 0, 4},
                         Row{99, 3, 0, 4}}) {
    // Back to index 2 with no menus recorded, so a row does not depend on the one before. A click
    // in the middle opens a menu but leaves the index at 2, as no answer has been set yet.
    parameter.value.Assign(2);
    menus.shown.clear();
    EXPECT_EQ(Send(*selector, YInputEvent::kLeftDown, {row.x, 10}), 1);
    EXPECT_EQ(parameter.Index(), row.index) << row.x;
    EXPECT_EQ(menus.shown.size(), row.menus) << row.x;
    EXPECT_EQ(selector->GetCursorShape({row.x, 10}), row.cursor) << row.x;
  }
  // A double click is a click; with a modifier the control base has it.
  parameter.value.Assign(2);
  Send(*selector, YInputEvent::kLeftDoubleClick, {90, 10});
  EXPECT_EQ(parameter.Index(), 3);
  Send(*selector, YInputEvent::kLeftDown, {90, 10}, YInputEvent::kShift);
  // The shifted press lies in the forward zone and would have moved the index to 4; staying at 3
  // shows that the selector did not step.
  EXPECT_EQ(parameter.Index(), 3);
  // The menu lists every item; the chosen one becomes the value.
  menus.shown.clear();
  // The answer is an item index, so choosing 4 selects "Notch".
  menus.answer = 4;
  Send(*selector, YInputEvent::kLeftDown, {50, 10});
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0].size(), 5u);
  EXPECT_EQ(parameter.Index(), 4);
  delete selector;

  // No zones: every click opens the menu and the cursor is never the hand; zones across the height
  // count from the bottom edge.
  ControlNode whole;
  whole.Text("size", "100,20");
  YSkinnedMenuSelector* plain = Read(whole, parameter);
  menus.shown.clear();
  for (const std::int32_t x : {0, 50, 99}) {
    Send(*plain, YInputEvent::kLeftDown, {x, 10});
    EXPECT_EQ(plain->GetCursorShape({x, 10}), 0);
  }
  EXPECT_EQ(menus.shown.size(), 3u);
  delete plain;
  ControlNode tall;
  // Height 100 with zones of 25: y 90 lies in the bottom zone and steps back from 2 to 1, y 5 lies
  // in the top zone and steps forward to 2 again, and y 50 is the middle.
  tall.Text("size", "40,100").Int("arrowheight", 25);
  YSkinnedMenuSelector* column = Read(tall, parameter);
  parameter.value.Assign(2);
  Send(*column, YInputEvent::kLeftDown, {10, 90});
  EXPECT_EQ(parameter.Index(), 1);
  Send(*column, YInputEvent::kLeftDown, {10, 5});
  EXPECT_EQ(parameter.Index(), 2);
  EXPECT_EQ(column->GetCursorShape({10, 90}), 4);
  EXPECT_EQ(column->GetCursorShape({10, 50}), 0);
  delete column;
}

TEST_F(SkinnedMenuSelectorTest, ClickSwitchWheelAndKeys) {
  const char* const three[] = {"A", "B", "C"};
  ListParameter parameter(three, 3, 2);
  ControlNode node;
  // Both modes are switched on to show which one wins. The clicks at x 5 lie in the back zone, yet
  // the left one goes forward from 2 and wraps to 0, so "clickswitch" comes before the zones.
  node.Text("size", "100,20").Int("clickswitch", 1).Int("arrowwidth", 20);
  YSkinnedMenuSelector* selector = Read(node, parameter);
  Send(*selector, YInputEvent::kLeftDown, {5, 10});
  EXPECT_EQ(parameter.Index(), 0) << "a left click after the last item wraps to the first";
  parameter.value.Assign(2);
  Send(*selector, YInputEvent::kRightDown, {5, 10});
  EXPECT_EQ(parameter.Index(), 1);
  // The release is reported as handled too, matching the press that the selector took.
  EXPECT_EQ(Send(*selector, YInputEvent::kRightUp, {5, 10}), 1);
  delete selector;

  ListParameter five(kFive, 5, 0);
  ControlNode plain;
  plain.Text("size", "100,20");
  YSkinnedMenuSelector* wheel = Read(plain, five);
  // A wheel notch is 120. From index 0, 240 moves two items to 2, 30 is less than a notch but
  // still moves one to 3, -120 goes back to 2, and 0 changes nothing.
  for (const auto& [delta, index] : {std::pair{240, 2}, std::pair{30, 3}, std::pair{-120, 2}, std::pair{0, 2}}) {
    Send(*wheel, YInputEvent::kWheel, {50, 10}, 0, 0, delta);
    EXPECT_EQ(five.Index(), index) << delta;
  }
  // With Control held the wheel leaves the value alone, even for two full notches.
  Send(*wheel, YInputEvent::kWheel, {50, 10}, YInputEvent::kControl, 0, 240);
  EXPECT_EQ(five.Index(), 2);
  using namespace virtual_keys;
  EXPECT_EQ(Send(*wheel, YInputEvent::kKeyDown, {}, 0, kUp), 1);
  EXPECT_EQ(five.Index(), 3);
  EXPECT_EQ(Send(*wheel, YInputEvent::kKeyDown, {}, 0, kDown), 1);
  EXPECT_EQ(five.Index(), 2);
  // The release of a handled key counts as handled as well, but does not step a second time.
  EXPECT_EQ(Send(*wheel, YInputEvent::kKeyUp, {}, 0, kDown), 1);
  // Return opens the menu only for a value with the menu flag.
  menus.shown.clear();
  EXPECT_EQ(Send(*wheel, YInputEvent::kKeyDown, {}, 0, kEnter), 1);
  EXPECT_EQ(Send(*wheel, YInputEvent::kKeyUp, {}, 0, kEnter), 1);
  // One menu for the press and release together: the release of Return does not open another.
  EXPECT_EQ(menus.shown.size(), 1u);
  // After Discrete is cleared, Return no longer opens a menu, so the count stays at the earlier 1.
  five.value.Discrete = false;
  Send(*wheel, YInputEvent::kKeyDown, {}, 0, kEnter);
  EXPECT_EQ(menus.shown.size(), 1u);
  delete wheel;
}

TEST_F(SkinnedMenuSelectorTest, PaintsTheItemTextWithoutItsCategoryAndTheArrows) {
  ListParameter parameter(kFive, 5, 1);
  ControlNode node;
  node.Text("image", "field").Int("hidecategory", 1).Text("font", "DejaVu Sans").Double("fontheight", 12);
  node.Text("colorbg", "10203040").Int("showarrows", 1).Text("arrowfillcolor", "FFFFFFFF").Text("arrowcolor", "000000FF");
  node.Int("arrowx", 2).Int("arroww", 6).Int("arrowh", 4).Text("contentcorner", "10,0");
  YSkinnedMenuSelector* selector = Read(node, parameter);
  EXPECT_EQ(selector->GetSize().width, 120) << "the image's size, not \"size\"";
  EXPECT_EQ(Narrow(selector->GetShownText()), "High cut");
  parameter.value.Assign(2);
  EXPECT_EQ(Narrow(selector->GetShownText()), "Bell");
  const std::vector<std::string> calls = Paint(*selector);
  // Template colours put alpha last and the drawer's value puts it first, so "10203040" becomes
  // 0x40102030. The background is the first call, as everything else is painted over it.
  EXPECT_EQ(calls.front(), "FillRectangle (0,0,119,23) 0x40102030 1");
  // "contentcorner" insets the text by 10 on the left and the right: 0 to 119 becomes 10 to 109.
  EXPECT_EQ(Count(calls, "AlignedTextOut (10,0,109,23) \"Bell\""), 1);
  // Centre line 11: the left arrow from (2, 11) to x 8 four rows up and down, the right mirrored.
  const std::vector<std::string> arrows(std::find_if(calls.begin(), calls.end(),
                                                     [](const std::string& c) { return c.rfind("FillTriangle", 0) == 0; }),
                                        calls.end());
  // The list runs from the first triangle to the last call, so it also proves that nothing is
  // painted after the arrows. The right tip is 119 - 2 = 117 and its base 117 - 6 = 111; the rows
  // are 11 - 4 = 7 and 11 + 4 = 15.
  EXPECT_EQ(arrows, (std::vector<std::string>{
                        "FillTriangle (2,11) (8,7) (8,15) 0xffffffff 1", "Line (2,11) (8,7) pen(ff000000,1,1)",
                        "Line (8,7) (8,15) pen(ff000000,1,1)", "Line (8,15) (2,11) pen(ff000000,1,1)",
                        "FillTriangle (117,11) (111,7) (111,15) 0xffffffff 1", "Line (117,11) (111,7) pen(ff000000,1,1)",
                        "Line (111,7) (111,15) pen(ff000000,1,1)", "Line (111,15) (117,11) pen(ff000000,1,1)"}));
  delete selector;

  // An empty item text paints the background only; arrows without colours paint nothing.
  const char* const blank[] = {"", "X"};
  ListParameter empty(blank, 2, 0);
  ControlNode bare;
  bare.Text("size", "60,20").Text("colorbg", "FFFFFFFF").Int("showarrows", 1).Int("arroww", 6).Int("arrowh", 4);
  bare.Text("font", "DejaVu Sans").Double("fontheight", 12);
  YSkinnedMenuSelector* quiet = Read(bare, empty);
  // The arrows are switched on with a size but no colours, so the background is the whole list.
  EXPECT_EQ(Paint(*quiet), (std::vector<std::string>{"FillRectangle (0,0,59,19) 0xffffffff 1"}));
  empty.value.Assign(1);
  const std::vector<std::string> noArrows = Paint(*quiet);
  EXPECT_EQ(Count(noArrows, "AlignedTextOut"), 1);
  EXPECT_EQ(Count(noArrows, "FillTriangle") + Count(noArrows, "Line"), 0);
  delete quiet;
}

TEST_F(SkinnedMenuSelectorTest, ANodeWithoutImagesNeedsSizeAndAMissingImageFallsToTheStyle) {
  ListParameter parameter(kFive, 5, 0);
  ControlNode none;
  // Here the selectors are local objects declared after the parameter, so they are destroyed
  // before it, and before TearDown removes the window.
  YSkinnedMenuSelector selector(window, YString("Menu"), &parameter);
  try {
    selector.ReadTemplate(*none, skin.repository);
    ADD_FAILURE() << "no error";
  } catch (const YException& error) {
    EXPECT_EQ(Narrow(error.GetMessage()), "Could not find required attribute (size).");
  }
  ControlNode missing;
  missing.Text("image", "no such image");
  YSkinnedMenuSelector fallback(window, YString("Menu"), &parameter);
  // This node has no "size" either, yet reading succeeds: naming an image is enough, even one the
  // skin lacks, and the size falls back to 32.
  fallback.ReadTemplate(*missing, skin.repository);
  EXPECT_TRUE(fallback.PaintsPlainLook());
  EXPECT_EQ(fallback.GetControlType(), style::kLookSelector);
  EXPECT_EQ(fallback.GetSize().width, 32);
}

}  // namespace
