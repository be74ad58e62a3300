/*
 * Drives a YPianoKeyboard in a test window and checks its key geometry, hit testing, clicks,
 * hover, zoom, scrolling, sizes, colours and repainting. The fixture lays a keyboard out, but the
 * key rectangles come only with a paint, so tests that aim at keys paint first. Input goes
 * straight to OnEvent, and the GUI queue is drained before the effects of clicks and buttons are
 * checked. Scroll positions count pixels at zoom one, where an octave is 112 wide and the 128 keys
 * take 112 * 128 / 12 = 1194.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YPianoKeyboard.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace {

// The right edge is inclusive: left 10 and right 19 give "10-19", ten pixels. An empty rectangle
// gives "-", which is how the missing lower part of a black key appears in the tables.
std::string Span(const YRect& r) {
  return r.IsEmpty() ? std::string("-") : std::to_string(r.left) + "-" + std::to_string(r.right);
}

// Counts the posts of one event.
struct EventCounter : YTrackedObject {
  explicit EventCounter(YControlEvent& event) { event.AddHandler(this, &EventCounter::Count); }
  // The comma expression counts first and then returns 0, whatever the count is.
  std::int32_t Count(YControlEventArgs&) { return ++count, 0; }
  std::int32_t count = 0;
};

class PianoTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 120});
  }
  // Lays the keyboard out without painting it: the frame rectangle can be used afterwards, while
  // the key lists stay empty until Paint() has run.
  YPianoKeyboard* MakePiano(std::int32_t kind, YSize size = {300, 80}) {
    auto* piano = new YPianoKeyboard(window, YString::Literal("Piano"), kind);
    piano->Place({0, 0}, size);
    window->LayoutWindow();
    return piano;
  }
  // What the GUI tick does: the window paints its dirty controls, which builds the key rectangles.
  void Paint() {
    YBitmap shot;
    // A failed ASSERT leaves only this helper and the calling test runs on, so the geometry test
    // asserts the 128 rectangles itself before it indexes them.
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  }
  // Calls the handler directly, without the GUI queue. The wheel tests expect 1 back for an event
  // the keyboard has used.
  static std::int32_t Send(YPianoKeyboard& piano, YInputEvent event) { return piano.OnEvent(&event); }
  // A delta of 120 is one notch; a positive one zooms in or scrolls to the right.
  static YInputEvent Wheel(std::int32_t delta, std::uint8_t modifiers = 0) {
    YInputEvent event = MakeInput(YInputEvent::kWheel, 5, 5, modifiers);
    event.wheelDelta = delta;
    return event;
  }

  LogControl* window = nullptr;
};

// Upper and lower rectangles have separate tables because a white key has both, the upper one
// narrowed by its black neighbours, while a black key has only the upper one.
TEST_F(PianoTest, KeyRectanglesOfAnOctaveAtZoomOneLeaveTheBorderColumnsUnpainted) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kZoomer);
  EXPECT_TRUE(piano->GetUpperRects().empty()) << "nothing before the first paint";
  Paint();
  ASSERT_EQ(piano->GetUpperRects().size(), 128u);
  // The columns missing here belong to no key: 46, 110 and 111 in the upper row; 15, 31, 46, 62,
  // 78, 94, 110 and 111 in the lower one.
  const std::vector<std::string> upper = {"0-9",   "10-19", "20-27", "28-37", "38-45",  "47-55",
                                          "56-65", "66-73", "74-83", "84-91", "92-101", "102-109"};
  const std::vector<std::string> lower = {"0-14", "-", "16-30", "-", "32-45", "47-61",
                                          "-",    "63-77", "-",   "79-93", "-", "95-109"};
  // Octave 1 must repeat octave 0 shifted by 112 pixels: the upper part of key 13 lies at 122-131
  // and is compared as 10-19.
  for (const std::int32_t octave : {0, 1}) {
    SCOPED_TRACE(octave);
    for (std::int32_t j = 0; j < 12; ++j) {
      YRect u = piano->GetUpperRects()[std::size_t(octave * 12 + j)];
      YRect l = piano->GetLowerRects()[std::size_t(octave * 12 + j)];
      // The empty rectangle of a black key is not shifted, so that it stays recognisable as empty.
      if (!l.IsEmpty()) l = {l.left - 112 * octave, l.top, l.right - 112 * octave, l.bottom};
      u = {u.left - 112 * octave, u.top, u.right - 112 * octave, u.bottom};
      EXPECT_EQ(Span(u), upper[std::size_t(j)]) << j;
      EXPECT_EQ(Span(l), lower[std::size_t(j)]) << j;
    }
  }
  // The bands: black keys take two thirds of the keys above the label strip.
  const YRect& frame = piano->GetFrameRect();
  // The label strip takes the lowest 14 rows. With a frame bottom of 79, keysBottom is 65, the
  // black keys end at 2 * 65 / 3 = 43 and the lower parts run from 44 to 65.
  const std::int32_t keysBottom = frame.bottom - 14;
  EXPECT_EQ(piano->GetUpperRects()[0].bottom, 2 * keysBottom / 3);
  EXPECT_EQ(piano->GetLowerRects()[0].top, 2 * keysBottom / 3 + 1);
  EXPECT_EQ(piano->GetLowerRects()[0].bottom, keysBottom);

  struct Hit {
    YPoint at;
    std::int32_t key;
  };
  const std::int32_t lowerY = keysBottom - 1;
  // The points lie close to edges: in the lower row 15 is a gap and 16 starts key 2; 110 and 111
  // are the gap before the second octave, whose key 12 starts at 112. The last point is in the
  // label strip, below the keys.
  for (const Hit hit : {Hit{{46, 5}, -1}, Hit{{10, 5}, 1}, Hit{{15, lowerY}, -1}, Hit{{16, lowerY}, 2},
                        Hit{{110, 5}, -1}, Hit{{111, lowerY}, -1}, Hit{{112, 5}, 12}, Hit{{5, frame.bottom}, -1}}) {
    SCOPED_TRACE(testing::Message() << hit.at.x << "," << hit.at.y);
    EXPECT_EQ(piano->HitTest(hit.at), hit.key);
  }
}

TEST_F(PianoTest, ClicksSelectOrToggleMarksAndAlwaysPostTheKeyClick) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kZoomer);
  // Every press counts as a key click, but a change is counted only when the selection or a mark
  // really changes, so the two counters drift apart.
  EventCounter changes(piano->Events().Changed);
  EventCounter clicks(piano->KeyClickEvent());
  const auto click = [&](YPoint at) {
    Send(*piano, MakeInput(YInputEvent::kLeftDown, at.x, at.y));
    DrainGuiQueue();
  };
  click({20, 60});
  EXPECT_EQ(clicks.count, 1) << "before the first paint nothing is hit, but the click is told";
  EXPECT_EQ(changes.count, 0);
  Paint();
  click({5, 5});
  EXPECT_EQ(piano->GetSelectedKey(), 0);
  EXPECT_EQ(changes.count, 0) << "the selected key again";
  click({22, 60});
  EXPECT_EQ(piano->GetSelectedKey(), 2);
  EXPECT_EQ(changes.count, 1);
  // Three presses so far: the miss, the repeated key 0 and key 2.
  EXPECT_EQ(clicks.count, 3);

  // The test keeps this pointer and looks into the array after the clicks, so the keyboard has to
  // change the array in place and not a copy. With these marks set, a click toggles a mark and
  // leaves the selection alone.
  auto* marks = new std::uint8_t[128]();
  marks[5] = 7;
  piano->SetMarks(marks, true);
  click({12, 5});
  EXPECT_EQ(marks[1], 1);
  click({12, 5});
  EXPECT_EQ(marks[1], 0);
  click({50, 5});
  EXPECT_EQ(marks[5], 0) << "any non-zero mark unmarks";
  // One change came from selecting key 2 and one from each of the three toggles.
  EXPECT_EQ(changes.count, 4);
  EXPECT_EQ(piano->GetSelectedKey(), 2);
}

TEST_F(PianoTest, HoverFollowsTheKeysOfTheLastPaint) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kZoomer);
  Paint();
  Send(*piano, MakeInput(YInputEvent::kMouseMove, 12, 5));
  EXPECT_EQ(piano->GetHoveredKey(), 1);
  Send(*piano, MakeInput(YInputEvent::kMouseMove, 46, 5));
  EXPECT_EQ(piano->GetHoveredKey(), -1);
  // Hovers key 1 again, because the gap has already reset the hover to -1 and the leave would then
  // prove nothing.
  Send(*piano, MakeInput(YInputEvent::kMouseMove, 12, 5));
  Send(*piano, MakeInput(YInputEvent::kMouseLeave));
  EXPECT_EQ(piano->GetHoveredKey(), -1);
}

TEST_F(PianoTest, ControlWheelZoomsWithinOneToSixteen) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kZoomer);
  // Eleven steps from zoom 1 give 12, near enough to the upper limit for the table to reach it and
  // come back.
  for (std::int32_t i = 1; i < 12; ++i) piano->OnZoomIn();
  ASSERT_EQ(piano->GetZoom(), 12);
  struct Step {
    std::int32_t delta;
    std::int32_t zoom;
  };
  // Only the sign of the delta counts, not its size: 1 and 240 are both a single step in. Zero is
  // a step out, from 14 to 13, and at 16 further steps in change nothing.
  const Step steps[] = {{120, 13}, {120, 14}, {60, 15}, {1, 16}, {240, 16}, {120, 16}, {-120, 15}, {-1, 14}, {0, 13}};
  // The page is compared after a division in whole numbers: a frame of 300 at zoom 13 gives 23.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.delta);
    EXPECT_EQ(Send(*piano, Wheel(step.delta, YInputEvent::kControl)), 1);
    EXPECT_EQ(piano->GetZoom(), step.zoom);
    // The zoomer's page is the frame at the zoom.
    EXPECT_DOUBLE_EQ(piano->GetZoomer()->GetPage(), double((piano->GetFrameRect().right + 1) / step.zoom));
  }
  // From 13, twelve steps reach 1 and the thirteenth already has to stop there.
  for (std::int32_t i = 0; i < 13; ++i) piano->OnZoomOut();
  EXPECT_EQ(piano->GetZoom(), 1);
  piano->OnZoomOut();
  EXPECT_EQ(piano->GetZoom(), 1);
  piano->OnZoomIn();
  EXPECT_EQ(piano->GetZoom(), 2);
}

TEST_F(PianoTest, TheWheelScrollsTwentyPixelsANotchWithinTheKeys) {
  for (const std::int32_t kind : {YPianoKeyboard::kBorderButtons, YPianoKeyboard::kZoomer}) {
    SCOPED_TRACE(kind);
    YPianoKeyboard* piano = MakePiano(kind);
    // Taken from the frame and not from the placed size, because the last position depends on the
    // visible part: a frame of 300 gives 1194 - 300 = 894.
    const std::int32_t width = piano->GetFrameRect().right - piano->GetFrameRect().left + 1;
    piano->ScrollTo(100);
    ASSERT_EQ(piano->GetScrollPosition(), 100);
    struct Step {
      std::int32_t delta;
      std::int32_t position;
    };
    const std::int32_t last = 1194 - width;
    // A started notch counts as a whole one: 240 moves by 40, while -30, 1 and -119 move by 20
    // each. -1200 would go back 200 from 120 and stops at 0; 120000 stops at the last position.
    const Step steps[] = {{240, 140}, {-30, 120}, {1, 140}, {-119, 120}, {-1200, 0}, {-120, 0}, {120000, last}};
    for (const Step& step : steps) {
      SCOPED_TRACE(step.delta);
      EXPECT_EQ(Send(*piano, Wheel(step.delta)), 1);
      EXPECT_EQ(piano->GetScrollPosition(), step.position);
    }
    // Alt leaves the wheel to the control base.
    Send(*piano, Wheel(-120, YInputEvent::kAlt));
    // The view is at the right end here, so only a negative delta could show an unwanted scroll.
    EXPECT_EQ(piano->GetScrollPosition(), last);
    // Removed before the next kind takes the same place in the window.
    delete piano;
  }
}

TEST_F(PianoTest, EachBorderButtonSitsAtItsSideAndScrollsOneStepTowardsIt) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kBorderButtons);
  struct Side {
    const char* what;
    YRepeaterButton* button;
    std::int32_t direction;
    std::int32_t position;
  };
  piano->ScrollTo(100);
  ASSERT_EQ(piano->GetScrollPosition(), 100);
  // The order of the rows matters, as both share one scroll position: left goes from 100 to 45,
  // and right brings it back to 100.
  const Side sides[] = {{"left", piano->GetLeftButton(), YSideLayout::kLeft, 45},
                        {"right", piano->GetRightButton(), YSideLayout::kRight, 100}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.what);
    ASSERT_NE(side.button, nullptr);
    EXPECT_TRUE(side.button->HasFlag(flags::kUseParentHelp));
    // The cast gives null for a button that is placed by another kind of layout.
    auto* layout = dynamic_cast<YSideLayout*>(side.button->GetPlacingLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetDirection(), side.direction);
    side.button->OnPress({1, 1});
    side.button->OnRelease({1, 1});
    DrainGuiQueue();
    EXPECT_EQ(piano->GetScrollPosition(), side.position);
  }
  delete piano;
}

TEST_F(PianoTest, SelectingAKeyOutOfViewCentresItsLeftEdge) {
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kZoomer);
  const std::int32_t width = piano->GetFrameRect().right + 1;
  ASSERT_EQ(width, 300);
  // The position is the key's left edge less half the frame, divided by the zoom and kept in
  // range. At zoom 2, 1866 - 150 = 1716 gives 858. Key 10 starts at 93, already in view, so
  // nothing moves. Key 127 starts at 1185 and would want 1035, but 894 is the last position.
  struct Case {
    std::int32_t key;
    std::int32_t zoom;
    std::int32_t position;
  };
  // Key 100 starts at 112 * 100 / 12 = 933; at zoom 2 at 1866.
  const Case cases[] = {{100, 1, 933 - 150}, {10, 1, 0}, {100, 2, (1866 - 150) / 2}, {127, 1, 1194 - 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    while (piano->GetZoom() < c.zoom) piano->OnZoomIn();
    while (piano->GetZoom() > c.zoom) piano->OnZoomOut();
    piano->ScrollTo(0);
    // Selects another key first, without scrolling, so that the next call is a real change of
    // selection.
    piano->SelectKey(c.key == 0 ? 1 : 0, false);
    piano->SelectKey(c.key, true);
    EXPECT_EQ(piano->GetSelectedKey(), c.key);
    EXPECT_EQ(piano->GetScrollPosition(), c.position);
  }
  // A key already in view does not move it.
  piano->OnZoomOut();
  // The view now covers 500 to 799, and key 60 starts at 112 * 60 / 12 = 560.
  piano->ScrollTo(500);
  piano->SelectKey(60, true);
  EXPECT_EQ(piano->GetScrollPosition(), 500);
}

TEST_F(PianoTest, ContentSizeAndBorderButtons) {
  struct Case {
    std::int32_t kind;
    std::int32_t width;
  };
  // The kinds with a zoomer ask for a width of only 1, the other two for all keys at zoom one.
  for (const Case c : {Case{YPianoKeyboard::kFit, 1194}, Case{YPianoKeyboard::kBorderButtons, 1194},
                       Case{YPianoKeyboard::kZoomer, 1}, Case{YPianoKeyboard::kZoomerWithButtons, 1}}) {
    SCOPED_TRACE(c.kind);
    YPianoKeyboard piano(window, YString::Literal("Piano"), c.kind);
    std::int32_t width = 0, height = 0;
    piano.GetContentSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, 56);
    // Relies on the order of the kinds: those with a zoomer have the values from kZoomer upwards.
    EXPECT_EQ(piano.GetZoomer() != nullptr, c.kind >= YPianoKeyboard::kZoomer);
    // kZoomerWithButtons gives null here too, in spite of its buttons.
    EXPECT_EQ(piano.GetLeftButton() != nullptr, c.kind == YPianoKeyboard::kBorderButtons);
  }
  YPianoKeyboard* piano = MakePiano(YPianoKeyboard::kBorderButtons);
  ASSERT_NE(piano->GetRightButton(), nullptr);
  EXPECT_EQ(piano->GetRightButton()->GetCaption(nullptr, {}).Get().IconId, 8u);
  EXPECT_EQ(piano->GetLeftButton()->GetCaption(nullptr, {}).Get().IconId, 9u);
  // A press repeats the button's action: each one scrolls by 55.
  piano->GetRightButton()->OnPress({1, 1});
  // Drained while the button is still down, whereas the side test releases it first; both ways one
  // press gives a single step.
  DrainGuiQueue();
  piano->GetRightButton()->OnRelease({1, 1});
  EXPECT_EQ(piano->GetScrollPosition(), 55);
  piano->GetLeftButton()->OnPress({1, 1});
  DrainGuiQueue();
  piano->GetLeftButton()->OnRelease({1, 1});
  EXPECT_EQ(piano->GetScrollPosition(), 0);
  YXMLItem help;
  piano->ExportHelp(help);
  EXPECT_EQ(help.CountSubItems(YString::Literal("controlitem")), 2);
}

TEST(PianoColors, LightAndDarkKeyColors) {
  struct Case {
    std::uint32_t color;
    std::uint32_t light;
    std::uint32_t dark;
  };
  // The brightest channel goes up by 20 or down by 40, within 0 to 255, and the others keep their
  // ratio to it: 100 and 50 become 120 and 60, or 60 and 30. Lightening also adds 20 to the alpha,
  // up to 255; darkening leaves the alpha as it is.
  const Case cases[] = {
      {0xFFF0F0F0u, 0xFFFFFFFFu, 0xFFC8C8C8u},  // 240: 255 and 200, alpha 235 + 20
      {0x80141414u, 0x94282828u, 0x80000000u},  // 20: 40; darker than 40 is black
      {0x10000000u, 0x24141414u, 0x10000000u},  // black lightens to grey 20
      {0xFF643200u, 0xFF783C00u, 0xFF3C1E00u},  // 100, 50: x 120 / 100 and x 60 / 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color);
    EXPECT_EQ(YPianoKeyboard::LightColor(c.color), c.light);
    EXPECT_EQ(YPianoKeyboard::DarkColor(c.color), c.dark);
  }
}

// Counts its paints.
struct CountingPiano : YPianoKeyboard {
  explicit CountingPiano(YControl* parent) : YPianoKeyboard(parent, YString::Literal("Piano"), kZoomer) {}
  void Paint(YDrawer& drawer) override {
    ++paints;
    YPianoKeyboard::Paint(drawer);
  }
  std::int32_t paints = 0;
};

TEST_F(PianoTest, AShownKeyboardPaintsOncePerWindowUpdate) {
  auto* piano = new CountingPiano(window);
  piano->Place({0, 0}, {300, 80});
  window->LayoutWindow();
  window->UpdateWindowNow();
  // The number of paints up to here is not fixed beyond being at least one, so the later counts
  // are relative to it.
  const std::int32_t first = piano->paints;
  EXPECT_GE(first, 1);
  // Its own invalidation at the end of the paint marks the next update, not the running one.
  for (std::int32_t update = 1; update <= 3; ++update) {
    window->UpdateWindowNow();
    // An invalidation that reached the running update would add more than one paint, and a missing
    // one would add none.
    EXPECT_EQ(piano->paints, first + update);
  }
}

}  // namespace
