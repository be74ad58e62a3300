/*
 * Checks a switch whose states are the frames of a vertical image strip, and the same switch drawn
 * as rectangles. Tests describe the control as template attributes in a ControlNode, and Make
 * reads that node against the fixture's skin and places the control. Press then hands an event
 * straight to OnEvent, and Index turns the normalized value back into a frame number. SetUp adds
 * the strips before a template that names one is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/windows/CursorKinds.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

namespace {

// Switches over strips of 2, 3 and 4 frames of 90 x 20; "holes" has a transparent left half in
// its second frame.
class SkinnedSwitchTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("two", 90, 40);
    skin.Add("three", 90, 60);
    skin.Add("four", 90, 80);
    skin.Add("holes", 90, 40, [](std::int32_t x, std::int32_t y) { return y >= 20 && x < 45 ? 0x00000000u : 0xFF808080u; });
  }

  YSkinnedSwitch* Make(ControlNode& node, std::int32_t states, double index, YPoint at = {0, 0}) {
    // A count the test has already put in the node wins; otherwise the number of states is filled
    // in here.
    if (!(*node).HasAttribute("count")) node.Int("count", states);
    auto* value = new RecordingIntValue(states);
    value->SetIndex(std::int32_t(index));
    auto* control = new YSkinnedSwitch(window, YString("Switch"), value, true);
    control->ReadTemplate(*node, skin.repository);
    control->Place(at, control->GetSize());
    return control;
  }
  // Maps the normalized value 0..1 to a frame: with 4 frames, 2/3 * 3 gives 2. Rounding to the
  // nearest keeps a product that lands just under a whole number from being cut to the frame
  // below.
  std::int32_t Index(YSkinnedSwitch& control) {
    return std::int32_t(std::nearbyint(control.GetValue()->GetNormalized() * (control.GetFrameCount() - 1)));
  }
  // Takes a point inside the control and adds the control's position, because events carry window
  // coordinates. The direct call to OnEvent reaches the switch even where its hit test would
  // refuse the point.
  static std::int32_t Press(YSkinnedSwitch& control, std::int32_t type, YPoint at, std::uint8_t modifiers = 0) {
    YInputEvent event;
    event.type = type;
    event.x = control.GetWindowPosition().x + at.x;
    event.y = control.GetWindowPosition().y + at.y;
    event.modifiers = modifiers;
    return control.OnEvent(&event);
  }

  FakeSkin skin;
  LogControl* window = nullptr;
};

TEST_F(SkinnedSwitchTest, EventTable) {
  struct Row {
    const char* name;
    const char* image;
    std::function<void(ControlNode&)> attributes;
    std::int32_t start;
    std::int32_t type;
    YPoint at;
    std::uint8_t modifiers;
    std::int32_t expected;
    // Expected calls of the SwitchedOn handler. A left press that lands on the last frame gives
    // one; the right release from 0 to 3 lands there too but gives none.
    std::int32_t switchedOn;
  };
  const auto none = [](ControlNode&) {};
  // With clickswitch 0 the x of the press picks the frame. Three frames over 90 pixels get 30
  // each: 29 / 30 is 0, 30 and 59 give 1, 60 and 89 give 2.
  const auto byPosition = [](ControlNode& n) { n.Int("clickswitch", 0); };
  // A press near the left edge steps back and one near the right edge steps forward; back from
  // frame 0 wraps to frame 3.
  const auto withArrows = [](ControlNode& n) { n.Int("arrows", 1); };
  const std::vector<Row> rows = {
      {"two: press toggles on", "two", none, 0, YInputEvent::kLeftDown, {5, 5}, 0, 1, 1},
      {"two: press toggles off", "two", none, 1, YInputEvent::kLeftDown, {5, 5}, 0, 0, 0},
      {"three by position 29", "three", byPosition, 2, YInputEvent::kLeftDown, {29, 5}, 0, 0, 0},
      {"three by position 30", "three", byPosition, 0, YInputEvent::kLeftDown, {30, 5}, 0, 1, 0},
      {"three by position 59", "three", byPosition, 0, YInputEvent::kLeftDown, {59, 5}, 0, 1, 0},
      {"three by position 60", "three", byPosition, 0, YInputEvent::kLeftDown, {60, 5}, 0, 2, 1},
      {"three by position 89", "three", byPosition, 0, YInputEvent::kLeftDown, {89, 5}, 0, 2, 1},
      {"four arrows left", "four", withArrows, 0, YInputEvent::kLeftDown, {10, 5}, 0, 3, 1},
      {"four arrows right", "four", withArrows, 0, YInputEvent::kLeftDown, {80, 5}, 0, 1, 0},
      {"four right release steps back", "four", none, 0, YInputEvent::kRightUp, {10, 5}, 0, 3, 0},
      {"four cycles", "four", none, 3, YInputEvent::kLeftDown, {10, 5}, 0, 0, 0},
      {"wheel leaves it", "four", none, 2, YInputEvent::kWheel, {10, 5}, 0, 2, 0},
      {"double click leaves it", "four", none, 2, YInputEvent::kLeftDoubleClick, {10, 5}, 0, 2, 0},
      {"key leaves it", "four", none, 2, YInputEvent::kKeyDown, {10, 5}, 0, 2, 0},
      {"right press leaves it", "four", none, 2, YInputEvent::kRightDown, {10, 5}, 0, 2, 0},
  };
  for (const Row& row : rows) {
    ControlNode node;
    node.Text("image", row.image);
    row.attributes(node);
    const std::int32_t states = row.image == std::string("two") ? 2 : row.image == std::string("three") ? 3 : 4;
    YSkinnedSwitch* control = Make(node, states, row.start);
    ChangeCounter changes(*control);
    std::int32_t switchedOn = 0;
    struct Counter : YTrackedObject {
      std::int32_t* count;
      std::int32_t On(YControlEventArgs&) { return ++*count, 0; }
    } counter;
    counter.count = &switchedOn;
    control->SwitchedOn().AddHandler(&counter, &Counter::On);
    Press(*control, row.type, row.at, row.modifiers);
    EXPECT_EQ(Index(*control), row.expected) << row.name;
    EXPECT_EQ(switchedOn, row.switchedOn) << row.name;
    // A change is reported once when the frame moves and not at all when the event leaves it.
    EXPECT_EQ(changes.count, row.expected != row.start ? 1 : 0) << row.name;
    delete control;
  }
}

TEST_F(SkinnedSwitchTest, ToggleAndClickAreas) {
  // One state: a toggle; exactly one half counts as on.
  ControlNode toggleNode;
  toggleNode.Text("image", "two").Int("count", 1);
  auto* half = new YDoubleValue();
  half->SetNormalized(0.5);
  auto* toggle = new YSkinnedSwitch(window, YString("Toggle"), half, true);
  toggle->ReadTemplate(*toggleNode, skin.repository);
  toggle->Place({0, 0}, toggle->GetSize());
  Press(*toggle, YInputEvent::kLeftDown, {3, 3});
  EXPECT_EQ(toggle->GetValue()->GetNormalized(), 0.0);
  Press(*toggle, YInputEvent::kLeftDown, {3, 3});
  EXPECT_EQ(toggle->GetValue()->GetNormalized(), 1.0);
  // The event table shows a plain right press leaving a four-frame switch alone; with Control
  // held, the value here goes from 1 to 0.
  Press(*toggle, YInputEvent::kRightDown, {3, 3}, YInputEvent::kControl);
  EXPECT_EQ(toggle->GetValue()->GetNormalized(), 0.0);

  // Areas: an area value beyond the last state holds at the end; a press outside all changes nothing.
  ControlNode node;
  node.Text("image", "three");
  YXMLItem* first = (*node).AddSubItem(YString("item"));
  YXMLItem* second = (*node).AddSubItem(YString("item"));
  const auto set = [](YXMLItem* item, const char* key, const char* text) {
    YVariant value;
    value.SetString(YString::FromLatin1(text));
    item->SetAttribute(YHashedName(YString::FromLatin1(key)), value);
  };
  set(first, "value", "1"), set(first, "pos", "0,0"), set(first, "size", "10,10");
  set(second, "value", "9"), set(second, "pos", "50;0"), set(second, "size", "10,10");
  YSkinnedSwitch* areas = Make(node, 3, 0);
  ASSERT_EQ(areas->GetClickAreas().size(), 2u);
  ChangeCounter changes(*areas);
  // x 30 falls in the gap between the areas, which cover x 0 to 9 and 50 to 59.
  Press(*areas, YInputEvent::kLeftDown, {30, 5});
  EXPECT_EQ(Index(*areas), 0);
  EXPECT_EQ(changes.count, 0);
  Press(*areas, YInputEvent::kLeftDown, {9, 9});
  EXPECT_EQ(Index(*areas), 1);
  // x 55 lies in the second area, 50 to 59, so a semicolon in pos separates the numbers as a comma
  // does. The area's value 9 is held to index 2, the last of three.
  Press(*areas, YInputEvent::kLeftDown, {55, 5});
  EXPECT_EQ(Index(*areas), 2);
  EXPECT_EQ(areas->GetCursorShape({55, 5}), kCursorHand);

  ControlNode broken;
  broken.Text("image", "three");
  set((*broken).AddSubItem(YString("item")), "value", "1");
  auto* value = new RecordingIntValue(3);
  YSkinnedSwitch bad(window, YString("Bad"), value, true);
  try {
    bad.ReadTemplate(*broken, skin.repository);
    // Reached only when no exception came; without it a template read without error would pass the
    // test.
    ADD_FAILURE() << "an item without pos was read";
  } catch (const YException& error) {
    EXPECT_EQ(Narrow(error.GetMessage()), "Could not find required attribute (pos).");
  }
}

TEST_F(SkinnedSwitchTest, TransparentPressGoesToTheSiblingBeneath) {
  std::vector<std::string> beneathLog;
  LogControl* beneath = Add(window, "B", {0, 0}, {90, 20}, &beneathLog);
  beneath->logged.insert(YInputEvent::kLeftDown);
  ControlNode node;
  node.Text("image", "holes").Int("minclickalpha", 128);
  YSkinnedSwitch* control = Make(node, 2, 0);
  // The clear pixels are in rows 20 to 39 of the strip. The switch stands at index 0 and still
  // refuses x 10, so the opaque upper frame does not decide the hit alone.
  EXPECT_FALSE(control->HitTest({10, 5}));
  EXPECT_TRUE(control->HitTest({80, 5}));
  EXPECT_EQ(control->GetCursorShape({10, 5}), -1);
  // Press goes to the switch itself, so it is the switch that hands the event on to the sibling
  // and keeps its own index.
  Press(*control, YInputEvent::kLeftDown, {10, 5});
  EXPECT_EQ(Index(*control), 0);
  EXPECT_EQ(beneathLog, std::vector<std::string>{"B:0"});
  Press(*control, YInputEvent::kLeftDown, {80, 5});
  EXPECT_EQ(Index(*control), 1);
  // No size: never a hit.
  control->SetSize({0, 0});
  EXPECT_FALSE(control->HitTest({0, 0}));
}

TEST_F(SkinnedSwitchTest, RectangleModeSegments) {
  ControlNode node;
  // No image is named; rectenable selects the drawn look. Three segments and two gaps of 2 pixels
  // share the width of 100: (100 - 4) / 3 = 32 each, starting at 0, 34 and 68.
  node.Int("rectenable", 1).Int("count", 3).Text("size", "100,20").Int("spacing", 2).Int("rectfilled1", 255);
  // The colour text ends in its alpha, so FF000080 is red at alpha 0x80 and reaches the drawer as
  // 0x80ff0000. Dimming by 255 leaves the alpha as it is: 129 * 255 / 256 is 128 in whole numbers.
  node.Int("rectfilled0", 0).Text("rectcolor1", "FF000080").Int("unitsinside", 1);
  YSkinnedSwitch* control = Make(node, 3, 1);
  ASSERT_TRUE(control->IsRectangleMode());
  RecordingDrawer drawer;
  control->PaintBackground(drawer);
  // Unlit outlines opaque black (0xFF000000), the lit one filled at ((0x80 + 1) * 255 / 256 + 1) * 255 / 256.
  EXPECT_EQ(drawer.calls, (std::vector<std::string>{"RoundRectangle (0,0,31,19) 0 0xff000000 1",
                                                    "FillRoundRectangle (34,0,65,19) 0 0x80ff0000 1",
                                                    "RoundRectangle (68,0,99,19) 0 0xff000000 1"}));
}

}  // namespace
