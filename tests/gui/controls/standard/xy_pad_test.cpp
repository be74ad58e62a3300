/*
 * Drives a two-axis pad with simulated pointer, wheel and key input and checks both values, the
 * handle, the drag anchor and the layout. The fixture keeps the pad, its window and its two
 * values; SendAt places the backend pointer and sends the matching event through the window, and
 * Drag builds a press and a move on it. Three coordinate systems meet here: a pad point lies 20
 * pixels further in the window and another 100 on the screen. A drag needs a press before its
 * moves and lasts until the release.
 */
#include "gui/controls/standard/YXYPad.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/drawing/fonts/YFontFace.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "values/XYBankWeights.h"
#include "values/YDoubleValue.h"

namespace xy_pad_test {

namespace {

constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kAlt = YInputEvent::kAlt;

// A pad at (20, 20) of a window at (100, 100) of the screen, both values at 0.5.
class XYPadTest : public ControlTest {
 protected:
  // The pad takes over x and y through the two true arguments, so the fixture's pointers to them
  // are valid as long as the pad is. Calling Build again makes the fixture point to the new
  // window, pad and values.
  YXYPad* Build(std::int32_t side, std::int32_t banks = 4) {
    window = MakeWindow({500, 500});
    x = new YDoubleValue();
    y = new YDoubleValue();
    x->SetNormalized(0.5);
    y->SetNormalized(0.5);
    pad = new YXYPad(window, YString("Pad"), YString("X"), x, YString("Y"), y, true, true, banks);
    pad->Place({20, 20}, {side, side});
    window->LayoutWindow();
    return pad;
  }
  // Takes window coordinates. The pointer is moved before the event is sent, so the position asked
  // of the backend agrees with the one in the event.
  std::int32_t SendAt(std::int32_t type, std::int32_t px, std::int32_t py, std::uint8_t modifiers = 0,
                      std::int32_t slot = 0) {
    backend->SetPointerPosition({100 + px, 100 + py});
    YInputEvent event = MakeInput(type, px, py, modifiers);
    event.touchSlot = slot;
    return Send(window, event);
  }
  // Press at a pad point, move by (dx, dy); no release.
  void Drag(YPoint from, std::int32_t dx, std::int32_t dy, std::uint8_t modifiers = 0, std::int32_t slot = 0) {
    // The move carries the left button in its modifiers, as a move with the button held does.
    SendAt(YInputEvent::kLeftDown, 20 + from.x, 20 + from.y, modifiers, slot);
    SendAt(YInputEvent::kMouseMove, 20 + from.x + dx, 20 + from.y + dy,
           std::uint8_t(modifiers | YInputEvent::kLeftButton), slot);
  }

  LogControl* window = nullptr;
  YDoubleValue* x = nullptr;
  YDoubleValue* y = nullptr;
  YXYPad* pad = nullptr;
};

TEST_F(XYPadTest, DragsMoveRelativeToThePadSize) {
  struct Case {
    const char* name;
    std::int32_t side;
    YPoint from;
    std::int32_t dx, dy;
    std::uint8_t modifiers;
    double x, y;
  };
  // Right grows X; up grows Y, since Y is inverted by default. A pad below 201 pixels counts 200.
  const Case cases[] = {
      {"small right", 100, {70, 80}, 10, 0, 0, 0.55, 0.5},
      {"small right fine", 100, {70, 80}, 10, 0, kCtrl, 0.51, 0.5},
      {"small up", 100, {70, 80}, 0, -10, 0, 0.5, 0.55},
      {"large", 400, {300, 350}, 40, 20, 0, 0.6, 0.45},
      // Alt in the upper/left half locks X, in the lower/right half Y.
      {"alt upper left", 100, {10, 10}, 10, -10, kAlt, 0.5, 0.55},
      {"alt lower right", 100, {90, 90}, 10, -10, kAlt, 0.55, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.side);
    Drag(c.from, c.dx, c.dy, c.modifiers);
    EXPECT_TRUE(pad->IsDragging());
    EXPECT_NEAR(x->GetNormalized(), c.x, 1e-12);
    EXPECT_NEAR(y->GetNormalized(), c.y, 1e-12);
    // Released at the press point, where the drag has put the pointer back.
    SendAt(YInputEvent::kLeftUp, 20 + c.from.x, 20 + c.from.y);
    EXPECT_FALSE(pad->IsDragging());
  }
}

// After each mouse move the pointer jumps back to the anchor, so the screen edge never stops a
// drag. A pen cannot be moved by the program, so there the anchor follows it instead.
TEST_F(XYPadTest, TheDragIsEndlessUnlessAPenDrives) {
  Build(100);
  backend->ClearLog();
  Drag({70, 80}, 10, -10);
  EXPECT_EQ(pad->GetDragAnchor(), (YPoint{70, 80}));
  // The anchor (70, 80) of the pad on the screen: 100 + 20 + 70 = 190 and 100 + 20 + 80 = 200.
  EXPECT_EQ(backend->GetPointerPosition(), (platform::NativePoint{190, 200}));
  EXPECT_NE(std::find(backend->GetLog().begin(), backend->GetLog().end(), "warp 190,200"), backend->GetLog().end());
  // A second move counts from the anchor again.
  SendAt(YInputEvent::kMouseMove, 100, 100, YInputEvent::kLeftButton);
  EXPECT_NEAR(x->GetNormalized(), 0.5 + 0.05 + 0.05, 1e-12);
  SendAt(YInputEvent::kLeftUp, 90, 100);

  backend->ClearLog();
  // Slot 1 marks the input as a pen's.
  Drag({70, 80}, 10, 0, 0, 1);
  EXPECT_EQ(pad->GetDragAnchor(), (YPoint{80, 80}));
  for (const std::string& entry : backend->GetLog()) EXPECT_EQ(entry.rfind("warp", 0), std::string::npos) << entry;
}

// Escape undoes the movement without ending the drag: 20 / 200 takes X to 0.6, the key takes it
// back to 0.5, and the button still counts as held.
TEST_F(XYPadTest, EscapeRestoresTheStartAndTheDragGoesOn) {
  Build(100);
  Drag({70, 80}, 20, 0);
  ASSERT_NEAR(x->GetNormalized(), 0.6, 1e-12);
  YInputEvent escape = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 27);
  escape.target = pad;
  EXPECT_EQ(pad->OnEvent(&escape), 1);
  EXPECT_NEAR(x->GetNormalized(), 0.5, 1e-12);
  EXPECT_TRUE(pad->IsDragging());
}

TEST_F(XYPadTest, WheelKeysAndResetsPickTheValueByHalf) {
  Build(100);
  // Calls the pad's handler directly with the pad as target, though the position is still in
  // window coordinates.
  const auto wheel = [&](std::int32_t px, std::int32_t py, std::int32_t delta, std::uint8_t modifiers = 0) {
    YInputEvent event = MakeInput(YInputEvent::kWheel, 20 + px, 20 + py, modifiers);
    event.wheelDelta = delta;
    event.target = pad;
    return pad->OnEvent(&event);
  };
  // The upper/left half steers Y and the lower/right half X.
  wheel(10, 10, 120);
  EXPECT_NEAR(y->GetNormalized(), 0.5 + 4 * 0.00025, 1e-12);
  EXPECT_EQ(x->GetNormalized(), 0.5);
  // A delta of -30 moves the value as far as 120 did, by 0.001, so here the sign sets the
  // direction and the size has no effect.
  wheel(90, 90, -30);
  EXPECT_NEAR(x->GetNormalized(), 0.5 - 4 * 0.00025, 1e-12);
  const auto rightClick = [&](std::int32_t px, std::int32_t py, std::uint8_t modifiers) {
    SendAt(YInputEvent::kRightDown, px, py, modifiers);
    SendAt(YInputEvent::kRightUp, px, py, modifiers);
  };
  // Ctrl + Alt + right click in the upper/left half resets only Y.
  rightClick(30, 30, kCtrl | kAlt);
  EXPECT_EQ(y->GetNormalized(), 0.0);
  EXPECT_NE(x->GetNormalized(), 0.0);
  // Without Ctrl nothing resets, and the pad opens no menu.
  rightClick(110, 110, kAlt);
  EXPECT_NE(x->GetNormalized(), 0.0);
  // Y is already 0 from the first click, so the reset shows in X.
  rightClick(110, 110, kCtrl);
  EXPECT_EQ(x->GetNormalized(), 0.0);
}

// With six banks the handle is limited to the circle inscribed in the pad. A point outside is
// drawn in along its line to the centre, which keeps its direction.
TEST_F(XYPadTest, ACircularPadKeepsTheHandleInTheCircle) {
  Build(101, 6);
  EXPECT_NE(pad->GetLookFlags() & YXYPad::kCircular, 0);
  x->SetNormalized(1.0);
  y->SetNormalized(1.0);
  // Both values at 1 lie sqrt(2) radii from the centre and are scaled to one: X becomes about
  // 0.854 and the inverted Y about 0.146. Cut to whole pixels of 101, that is (86, 14).
  const YPointF at = pad->GetNormalizedHandle();
  EXPECT_NEAR(at.x, 0.5 + 0.5 * std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(at.y, 0.5 - 0.5 * std::sqrt(0.5), 1e-12);
  const YPointF pixel = pad->GetHandlePosition();
  EXPECT_EQ(pixel.x, std::trunc(101 * at.x));
  EXPECT_EQ(pixel.y, std::trunc(101 * at.y));
  // Dragging out to the corner stays on the circle.
  x->SetNormalized(0.5);
  y->SetNormalized(0.5);
  // Adds 200 / 200 = 1 to X, far past the edge; with Y at the centre the circle ends at exactly
  // 1.0.
  Drag({50, 50}, 200, 0);
  EXPECT_NEAR(x->GetNormalized(), 1.0, 1e-12);
  Drag({50, 50}, 0, -200);
  // Maps 0..1 to -1..1, where the circle has radius 1. The check asks for a point on the circle,
  // not for a particular one.
  const double ux = 2 * x->GetNormalized() - 1;
  const double uy = 2 * y->GetNormalized() - 1;
  EXPECT_NEAR(ux * ux + uy * uy, 1.0, 1e-12);
  // Four banks make it square again.
  pad->SetBankCount(4);
  EXPECT_EQ(pad->GetLookFlags() & YXYPad::kCircular, 0);
}

TEST_F(XYPadTest, WithoutBothValuesThePadIsInert) {
  window = MakeWindow({300, 300});
  auto* only = new YDoubleValue();
  only->SetNormalized(0.5);
  // Without a Y value there is nothing to own, hence the false flag. The handle then reports (-1,
  // -1), outside the pad, and presses start no drag.
  auto* inert = new YXYPad(window, YString("Pad"), YString("X"), only, YString("Y"), nullptr, true, false, 4);
  inert->Place({20, 20}, {100, 100});
  window->LayoutWindow();
  EXPECT_EQ(inert->GetHandlePosition(), (YPointF{-1, -1}));
  SendAt(YInputEvent::kLeftDown, 70, 70);
  SendAt(YInputEvent::kMouseMove, 90, 70, YInputEvent::kLeftButton);
  EXPECT_FALSE(inert->IsDragging());
  EXPECT_EQ(only->GetNormalized(), 0.5);
}

TEST_F(XYPadTest, ShowBanksTurnsOnTheCornerCaptionsAndHelpNamesTheHalves) {
  Build(100, 4);
  pad->ShowBanks(8);
  EXPECT_EQ(pad->GetBankCount(), 8);
  // An exact comparison: showing banks leaves the corner captions as the sole pad flag.
  EXPECT_EQ(pad->GetPadFlags(), YXYPad::kCornerCaptions);
  EXPECT_EQ(pad->GetLookFlags() & YXYPad::kShowsAxes, 0);
  // Hues spread around the circle: no two banks alike.
  for (std::int32_t i = 1; i < 8; ++i) EXPECT_NE(pad->GetBankColor(i), pad->GetBankColor(i - 1));
  // The top byte is alpha, so the bank colour is fully opaque.
  EXPECT_EQ(pad->GetBankColor(0) >> 24, 0xFFu);
  EXPECT_EQ(pad->GetExponent(), kDefaultXYRatioPower);
  YXMLItem help;
  pad->ExportHelp(help);
  ASSERT_TRUE(help.HasAttribute("control"));
  std::int32_t items = 0;
  for (YXMLItem* item = help.GetFirstSubItem(); item != nullptr; item = item->GetNext())
    items += item->GetName() == YString("controlitem");
  EXPECT_EQ(items, 8);
}

TEST_F(XYPadTest, OutsideLabelsTakeAStripOnlyForANamedAxis) {
  TextStyle text;
  ASSERT_TRUE(text.loaded);
  desktop->SetDefaultStyle(&text);
  window = MakeWindow({300, 300});
  // An outside label takes one line of text and a pixel of space. Rectangles include their last
  // pixel, so a 100 pixel control ends at 99; a line height of 14 would give a strip of 15 and a
  // pad from 15 to 99 across and 0 to 84 down.
  const std::int32_t strip = text.font.GetFace()->LineHeight + 1;
  struct Case {
    const char* xName;
    const char* yName;
    std::uint8_t flags;
    YRect rect;
  };
  const Case cases[] = {
      {"X", "Y", YXYPad::kShowsLabels | YXYPad::kLabelsOutside, {strip, 0, 99, 99 - strip}},
      {"", "Y", YXYPad::kShowsLabels | YXYPad::kLabelsOutside, {strip, 0, 99, 99}},
      {"X", "", YXYPad::kShowsLabels | YXYPad::kLabelsOutside, {0, 0, 99, 99 - strip}},
      // Labels inside the pad, or none, leave the whole control to the pad.
      {"X", "Y", YXYPad::kShowsLabels, {0, 0, 99, 99}},
      {"X", "Y", YXYPad::kLabelsOutside, {0, 0, 99, 99}},
  };
  for (const Case& c : cases) {
    auto* made = new YXYPad(window, YString("Pad"), YString::FromLatin1(c.xName), new YDoubleValue(),
                            YString::FromLatin1(c.yName), new YDoubleValue(), true, true, 4);
    made->Place({0, 0}, {100, 100});
    window->LayoutWindow();
    // Set after the layout, so the pad rectangle has to follow the flags without another layout
    // pass.
    made->SetPadFlags(c.flags);
    EXPECT_EQ(made->GetPadRect(), c.rect) << c.xName << "/" << c.yName << " " << int(c.flags);
  }
  // The local text style ends with this test, so the desktop must stop pointing to it first.
  desktop->SetDefaultStyle(&style);
}

}  // namespace

}  // namespace xy_pad_test
