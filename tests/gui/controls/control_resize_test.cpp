/*
 * Checks how a window is resized by its border and moved by its caption, which cursor shape a
 * point gives, and how a requested size is held to the work area. A test builds a window and its
 * children, then either asks the control directly or feeds it events through Send, where type 0 is
 * a press, 9 a move and 3 a release. Flags, capabilities and pointer state stay as one step left
 * them, so the order of steps within a test matters.
 */
#include "ControlTestSupport.h"

namespace {

using ResizeTest = ControlTest;

// The border is 24 wide at scale 1, so in a 400 x 300 window a corner reaches 24 pixels in and a
// plain edge only 6. The point (390, 100) is 10 from the right and gets nothing, while (390, 290)
// is 10 from both sides and gets the corner. In the embedded rows only the bottom right corner
// answers. At scale 2 the point (360, 260) is 40 from both sides, within 48, but (340, 260) is 60
// from the right and misses.
TEST_F(ResizeTest, ResizeBorderTableAtScaleOneAndTwo) {
  struct Case {
    double scale;
    YPoint at;
    bool embedded;
    std::uint8_t edges;
    std::int32_t cursor;
  };
  const std::uint8_t right = YControl::kEdgeRight, bottom = YControl::kEdgeBottom, left = YControl::kEdgeLeft,
                     top = YControl::kEdgeTop;
  const Case cases[] = {
      // Outside the corner zones the band is a quarter of the border width: 6 at scale 1.
      {1.0, {390, 100}, false, 0, 0},
      {1.0, {395, 100}, false, right, 12},
      {1.0, {390, 290}, false, std::uint8_t(right | bottom), 10},
      {1.0, {5, 5}, false, std::uint8_t(left | top), 10},
      {1.0, {200, 3}, false, top, 11},
      {1.0, {5, 5}, true, 0, 0},
      {1.0, {3, 100}, true, 0, 0},
      {1.0, {390, 290}, true, std::uint8_t(right | bottom), 10},
      // At scale 2 the band is 48 in the corners and 12 along the edges.
      {2.0, {390, 100}, false, right, 12},
      {2.0, {380, 100}, false, 0, 0},
      {2.0, {360, 260}, false, std::uint8_t(right | bottom), 10},
      {2.0, {340, 260}, false, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.scale) + " at " + std::to_string(test.at.x) + "," + std::to_string(test.at.y) +
                 (test.embedded ? " embedded" : ""));
    TestStyle scaled(test.scale);
    desktop->SetDefaultStyle(&scaled);
    LogControl* window = MakeWindow({400, 300});
    window->SetFlag(flags::kEmbedded, test.embedded);
    EXPECT_EQ(window->HitTestResizeBorder(test.at), test.edges);
    EXPECT_EQ(window->GetCursorShape(test.at), test.cursor);
    // The window goes first and the desktop returns to the fixture's style second, because scaled
    // dies at the end of this iteration and nothing may refer to it by then.
    windows.clear();
    desktop->SetDefaultStyle(&style);
  }
}

// Answers with the point it was asked about, so a test sees where a question landed.
class PointCursorControl : public LogControl {
 public:
  using LogControl::LogControl;
  // Packs both coordinates into one number, so (85, 67) reads as 85067 and a wrong offset on
  // either axis shows.
  std::int32_t GetCursorShape(YPoint point) override { return 1000 * point.x + point.y; }
};

// A control that takes its parent's cursor passes the question up with the point moved by its own
// position. The chain ends at the first control that does not take part or that is clickable: a
// clickable panel answers 4 even when it is told to take its parent's cursor.
TEST_F(ResizeTest, AControlThatTakesItsParentsCursorAsksItsParentAtTheSamePoint) {
  LogControl* window = MakeWindow({400, 300});
  auto* outer = new PointCursorControl(window, "Outer", &log);
  outer->Place({100, 100}, {200, 150});
  auto* panel = Add(outer, "Panel", {30, 20}, {100, 100});
  auto* inner = Add(panel, "Inner", {50, 40}, {40, 40});
  window->LayoutWindow();
  struct Case {
    bool panelTakes, innerTakes, panelClickable;
    std::int32_t cursor;
  };
  const YPoint at{5, 7};
  const Case cases[] = {
      {false, false, false, 0},
      {false, true, false, 0},
      // Through the panel to the outer control, at the same point in its coordinates.
      {true, true, false, 1000 * (5 + 50 + 30) + (7 + 40 + 20)},
      {true, false, false, 0},
      {false, true, true, 4},
      {true, true, true, 4},
  };
  // All rows reuse the same controls, so each row sets all three flags, including the ones that
  // are false.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    panel->SetFlag(flags::kTakesParentCursor, c.panelTakes);
    inner->SetFlag(flags::kTakesParentCursor, c.innerTakes);
    panel->SetFlag(flags::kClickable, c.panelClickable);
    EXPECT_EQ(inner->GetCursorShape(at), c.cursor);
  }
}

TEST_F(ResizeTest, NoBordersWhenMaximisedCollapsedNotResizableOrOverAChild) {
  LogControl* window = MakeWindow({400, 300});
  const YPoint corner{395, 295};
  ASSERT_NE(window->HitTestResizeBorder(corner), 0);
  // The child covers 380 to 399 by 280 to 299, so the corner point (395, 295) now lies on it and
  // the border gives way.
  auto* child = Add(window, "A", {380, 280}, {20, 20});
  window->LayoutWindow();
  EXPECT_EQ(window->HitTestResizeBorder(corner), 0);
  child->SetEnabled(false);
  EXPECT_NE(window->HitTestResizeBorder(corner), 0) << "a disabled child takes no input";
  window->SetFlag(flags::kResizableX, false);
  window->SetFlag(flags::kResizableY, false);
  EXPECT_EQ(window->HitTestResizeBorder(corner), 0);
  // Both directions are switched on again before maximising, so that the zero below comes from the
  // maximised state and not from the flags.
  window->SetFlag(flags::kResizableX, true);
  window->SetFlag(flags::kResizableY, true);
  window->MaximizeWindow();
  EXPECT_EQ(window->HitTestResizeBorder({1915, 1075}), 0);
}

// Points are relative to the window, which starts at (100, 100) with its last column at 499.
// Narrowing from the left to 200 puts the left side at 499 - 200 + 1 = 300. From the right edge
// the width grows by the pointer's way, 400 + (498 - 398) = 500, and 400 + 600 = 1000 is cut to
// the maximum of 800.
TEST_F(ResizeTest, ComputeResizeRectKeepsTheRightEdgeAndTheMinimalWidth) {
  LogControl* window = MakeWindow({400, 300});
  window->SetMinimalSize({200, 100});
  window->SetMaximalSize({800, 600});
  struct Case {
    YPoint start;
    YPoint pointer;
    bool resizableX;
    YPoint position;
    YSize size;
  };
  const Case cases[] = {
      // From the left edge, 50 pixels in: the window narrows by 50 and moves right.
      {{2, 150}, {50, 150}, true, {150, 100}, {350, 300}},
      // Past the minimal width the right edge stays at 499.
      {{2, 150}, {350, 150}, true, {300, 100}, {200, 300}},
      // From the right edge the grab offset keeps the pointer where it took the edge.
      {{398, 150}, {498, 150}, true, {100, 100}, {500, 300}},
      {{398, 150}, {998, 150}, true, {100, 100}, {800, 300}},
      // Resizable in y only: the width is the minimal width whatever the pointer does.
      {{398, 298}, {498, 348}, false, {100, 100}, {200, 350}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.pointer.x));
    window->SetFlag(flags::kResizableX, test.resizableX);
    // The previous row's drag left the window at another place and size, so each row puts both
    // back before it starts.
    window->SetScreenPosition({100, 100});
    window->SetSize({400, 300});
    window->ApplyWindowRect();
    // With x not resizable the hit test has no reason to report the right edge. It is added by
    // hand so that the last row really runs the width calculation and gets the minimal 200.
    window->StartResize(test.start, window->HitTestResizeBorder(test.start) | (test.resizableX ? 0 : YControl::kEdgeRight));
    window->ComputeResizeRect(test.pointer);
    EXPECT_EQ(window->GetNewPosition(), test.position);
    EXPECT_EQ(window->GetNewSize(), test.size);
    // Up to here only the computed rectangle was read. Ending the drag must leave the window with
    // just that rectangle and no edges held.
    window->EndWindowDrag(test.pointer);
    EXPECT_EQ(window->GetSize(), test.size);
    EXPECT_EQ(window->GetScreenPosition(), test.position);
    EXPECT_EQ(window->GetResizeEdges(), 0);
  }
}

// The corner is taken at (398, 298), 2 pixels inside. The move to (448, 318) adds 50 and 20,
// giving 450 x 320, and the release at (498, 338) adds 100 and 40 to the first size. With
// capabilities 0 the size stays 400 x 300 until that release.
TEST_F(ResizeTest, PressOnTheBorderResizesThroughMovesAndReleaseAndTheFrameIsLeftToTheEnd) {
  for (std::int32_t capabilities : {3, 0}) {
    SCOPED_TRACE(capabilities);
    system->SetCapabilities(capabilities);
    LogControl* window = MakeWindow({400, 300});
    EXPECT_EQ(Send(window, MakeInput(0, 398, 298)), 1);
    EXPECT_EQ(window->GetResizeEdges(), YControl::kEdgeRight | YControl::kEdgeBottom);
    // The capture is needed because the next points lie outside the 400 x 300 window and must
    // still reach it.
    EXPECT_NE(backend->GetCaptureWindow(), 0u);
    backend->ClearLog();
    Send(window, MakeInput(9, 448, 318));
    // Following the pointer the window takes each new size; an outline frame waits for the release.
    EXPECT_EQ(window->GetSize(), (capabilities == 3 ? YSize{450, 320} : YSize{400, 300}));
    Send(window, MakeInput(3, 498, 338));
    EXPECT_EQ(window->GetSize(), (YSize{500, 340}));
    EXPECT_EQ(window->GetResizeEdges(), 0);
    EXPECT_EQ(backend->GetCaptureWindow(), 0u);
    EXPECT_FALSE(window->HasFlag(flags::kWindowDragRunning));
    windows.clear();
  }
}

// The events keep the same window point (50, 10) throughout, so the motion can only come from the
// backend's screen pointer. It goes from (150, 110) to (250, 160), and the window moves by 100 and
// 50 to (200, 150).
TEST_F(ResizeTest, MovingByTheCaptionFollowsTheScreenPointer) {
  style.captionHeight = 20;
  LogControl* window = MakeWindow({400, 300});
  backend->SetPointerPosition({150, 110});
  EXPECT_EQ(Send(window, MakeInput(0, 50, 10)), 1);
  EXPECT_TRUE(window->HasFlag(flags::kBeingMoved));
  backend->SetPointerPosition({250, 160});
  Send(window, MakeInput(9, 50, 10));
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{200, 150}));
  Send(window, MakeInput(3, 50, 10));
  EXPECT_FALSE(window->HasFlag(flags::kBeingMoved));
  EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  // Below the caption, or in a host's window, a press moves nothing.
  YInputEvent below = MakeInput(0, 50, 100);
  EXPECT_EQ(window->OnUnhandledEvent(&below), 0);
  window->SetFlag(flags::kEmbedded, true);
  YInputEvent inCaption = MakeInput(0, 50, 10);
  EXPECT_EQ(window->OnUnhandledEvent(&inCaption), 0);
}

TEST_F(ResizeTest, CursorFollowsTheControlUnderThePointerTheBusyStateAndActivation) {
  LogControl* window = MakeWindow({400, 300});
  auto* link = Add(window, "L", {10, 10}, {50, 20});
  link->SetFlag(flags::kClickable, true);
  window->LayoutWindow();
  // Reads the log anew at each call, so it gives only the cursor entries since the last ClearLog.
  auto cursors = [&] { return backend->LogEntries("cursor"); };
  backend->ClearLog();
  Send(window, MakeInput(9, 20, 15));
  Send(window, MakeInput(9, 398, 298));
  Send(window, MakeInput(9, 200, 150));
  const std::string id = std::to_string(YWindowSystem::GetWindowRecord(*window)->window.id);
  EXPECT_EQ(cursors(), (std::vector<std::string>{"cursor " + id + " hand", "cursor " + id + " sizenwse",
                                                 "cursor " + id + " arrow"}));
  backend->ClearLog();
  YWindows::Get()->BeginBusyCursor();
  Send(window, MakeInput(9, 20, 15));
  // The busy state ends before the window is made inactive, so the arrow that follows is due to
  // the inactive window alone.
  YWindows::Get()->EndBusyCursor();
  window->SetFlag(flags::kActive, false);
  Send(window, MakeInput(9, 20, 15));
  // The busy cursor wins over the control's; an inactive window shows the arrow.
  EXPECT_EQ(cursors(), (std::vector<std::string>{"cursor " + id + " wait", "cursor " + id + " arrow"}));
}

// The call returns the requested point when the pointer was moved and the fallback otherwise.
// Point (20, 20) in a child at (10, 10) of a window at (100, 100) is 130 on the screen.
TEST_F(ResizeTest, SetCursorPositionFallsBackWhenKeptInTabletModeOrWithoutANativeWindow) {
  LogControl* window = MakeWindow({400, 300});
  auto* knob = Add(window, "K", {10, 10}, {50, 50});
  window->LayoutWindow();
  const YPoint fallback{7, 7};
  EXPECT_EQ(knob->SetCursorPosition({20, 20}, fallback, false), (YPoint{20, 20}));
  EXPECT_EQ(backend->GetPointerPosition().x, 100 + 30);
  EXPECT_EQ(knob->SetCursorPosition({25, 25}, fallback, true), fallback);
  YControl::SetTabletMode(true);
  EXPECT_EQ(knob->SetCursorPosition({25, 25}, fallback, false), fallback);
  // Tablet mode is set on the class and not on one control, so it must be off again before the
  // next check and the next test.
  YControl::SetTabletMode(false);
  system->SetPointerWarping(false);
  EXPECT_EQ(knob->SetCursorPosition({30, 30}, fallback, false), fallback) << "a refused warp";
  system->SetPointerWarping(true);
  LogControl* plain = MakeWindow({100, 100}, false);
  EXPECT_EQ(plain->SetCursorPosition({5, 5}, fallback, false), fallback);
}

// A size larger than the monitor's work area is held to it, and the window is laid out for the size
// it got: a fresh layout places nothing differently.
TEST_F(ResizeTest, SetSizeLaysTheWindowOutForTheSizeHeldToTheWorkArea) {
  backend->SetWorkArea({0, 0, 800, 600});
  LogControl* window = MakeWindow({400, 300});
  // The child is larger than any size tried, so its visible part is bounded by the window and
  // shows which size the layout used.
  LogControl* child = Add(window, "Child", {0, 0}, {5000, 4000});
  window->LayoutWindow();
  const YRect area = system->GetWindowWorkArea(*window);
  ASSERT_FALSE(area.IsEmpty());
  // The rectangle's right and bottom are the last pixels inside, hence the + 1: 0 to 799 is a
  // width of 800.
  const YSize held{area.right - area.left + 1, area.bottom - area.top + 1};
  for (const YSize requested : {YSize{5000, 200}, YSize{300, 4000}, YSize{5000, 4000}, YSize{350, 250}}) {
    SCOPED_TRACE(std::to_string(requested.width) + "x" + std::to_string(requested.height));
    window->SetSize(requested);
    const YSize expected{std::min(requested.width, held.width), std::min(requested.height, held.height)};
    EXPECT_EQ(window->GetSize(), expected);
    // Both rectangles must be taken before the second layout, which would otherwise hide a layout
    // made for the requested size.
    const YRect client = window->GetClientRect();
    const YRect visible = child->GetVisibleRect();
    window->LayoutWindow();
    EXPECT_EQ(window->GetClientRect(), client);
    EXPECT_EQ(child->GetVisibleRect(), visible);
    EXPECT_LE(visible.right - visible.left + 1, expected.width);
    EXPECT_LE(visible.bottom - visible.top + 1, expected.height);
  }
}

}  // namespace
