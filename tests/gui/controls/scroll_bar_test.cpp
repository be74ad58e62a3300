/*
 * Tests the scroll bar's range arithmetic, thumb geometry, input handling and stored state, mostly
 * through tables of cases with a fresh bar per row. Positions run from the minimum to maximum -
 * page + 1, so 0..100 with page 10 ends at 91. Geometry comes from the style: ComputeThumb takes
 * the arrow and least thumb lengths and has to run again after a change before the thumb's ends
 * are read. Each bar made by MakeBar counts its changed events, which lets a test tell a silent
 * change from a reported one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/styles/YStyledScrollBar.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kArrow = 12;
constexpr std::int32_t kMinimalThumb = 8;

// The test style's scroll-bar lengths: arrows of 12 and a least thumb of 8.
class ScrollStyle : public TestStyle {
 public:
  // Replaces the look's own lengths with the test's constants, so events sent through the window
  // meet the same geometry as the direct ComputeThumb and HandleMouse calls.
  void ScrollBarClick(YStyledControl& control, const YInputEvent& event) override {
    StyleScrollBarClick(control, kArrow, kMinimalThumb, event);
  }
  std::int32_t GetScrollBarCursor(const YStyledControl& control, YPoint point) override {
    return StyleScrollBarCursor(control, kArrow, point);
  }
};

// A bar that counts its changed events.
class CountedBar : public YScrollBar {
 public:
  using YScrollBar::YScrollBar;
  // Registers the counter. MakeBar calls it last, so nothing that happens during set-up is
  // counted.
  void Count() { Events().Changed.AddHandler(this, &CountedBar::Changed); }
  std::int32_t Changed(YControlEventArgs&) { return ++changes, 0; }
  std::int32_t changes = 0;
};

class ScrollBarTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&scrollStyle);
    window = MakeWindow({400, 400});
  }
  // A bar placed at (10, 20) of the window, vertical and 200 long unless told otherwise.
  CountedBar* MakeBar(std::int32_t minimum, std::int32_t maximum, std::int32_t page, std::int32_t position,
                      bool horizontal = false, std::int32_t length = 200) {
    // The third argument picks the orientation: 1 is horizontal, 2 vertical.
    auto* bar = new CountedBar(window, YString::Literal("Bar"), horizontal ? 1 : 2, 0, 100, 0, 10);
    // Mind the order: SetRange takes the position before the page, while MakeBar and the tables
    // here give the page first.
    bar->SetRange(minimum, maximum, position, page, false);
    bar->Place({10, 20}, horizontal ? YSize{length, 16} : YSize{16, length});
    bar->Count();
    return bar;
  }
  // Window coordinates of a point c along the bar.
  static YInputEvent At(const YScrollBar& bar, std::int32_t type, std::int32_t c) {
    // The bar sits at (10, 20) and is 16 thick, so 18 and 28 are the middle across it and c is
    // added along it.
    return bar.IsHorizontal() ? MakeInput(type, 10 + c, 28) : MakeInput(type, 18, 20 + c);
  }

  ScrollStyle scrollStyle;
  LogControl* window = nullptr;
};

// Without an orientation argument the bar is vertical, and so it is with 0. The layout ratio is
// 100 along the bar and 0 across it. The constructor already clamps: 95 becomes 91, the last
// position, and 3 becomes the minimum 10.
TEST_F(ScrollBarTest, ConstructionDefaultsAndOrientation) {
  YScrollBar plain(window, YString::Literal("Plain"));
  EXPECT_FALSE(plain.IsHorizontal());
  EXPECT_EQ(plain.GetControlType(), style::kLookVScrollBar);
  EXPECT_EQ(plain.GetLayoutRatioX(), 0);
  EXPECT_EQ(plain.GetLayoutRatioY(), 100);
  EXPECT_EQ(plain.GetMinimum(), 0);
  EXPECT_EQ(plain.GetMaximum(), 100);
  EXPECT_EQ(plain.GetPageSize(), 10);
  EXPECT_EQ(plain.GetScrollPosition(), 0);
  EXPECT_EQ(plain.GetDragAnchor(), -1);
  EXPECT_FALSE(plain.HasFlag(flags::kTabStop));
  EXPECT_TRUE(plain.HasFlag(flags::kUseParentHelp));

  YScrollBar horizontal(window, YString::Literal("H"), 1, 0, 100, 95, 10);
  EXPECT_TRUE(horizontal.IsHorizontal());
  EXPECT_EQ(horizontal.GetLayoutRatioX(), 100);
  EXPECT_EQ(horizontal.GetLayoutRatioY(), 0);
  EXPECT_EQ(horizontal.GetScrollPosition(), 91);
  YScrollBar below(window, YString::Literal("V"), 0, 10, 100, 3, 10);
  EXPECT_FALSE(below.IsHorizontal());
  EXPECT_EQ(below.GetScrollPosition(), 10);
}

TEST_F(ScrollBarTest, TheLineStepIsASixteenthOfThePageAndAtLeastOne) {
  // The division drops the fraction: 31 / 16 gives 1 and 100 / 16 gives 6. Pages below 16 would
  // give 0 and are raised to 1, so that a line step still moves.
  const std::pair<std::int32_t, std::int32_t> rows[] = {{1, 1}, {8, 1}, {16, 1}, {31, 1}, {32, 2}, {40, 2}, {100, 6}};
  for (const auto& [page, step] : rows) {
    CountedBar* bar = MakeBar(0, 1000, page, 0);
    EXPECT_EQ(bar->GetLineStep(), step) << page;
  }
}

TEST_F(ScrollBarTest, ArithmeticTable) {
  struct Row {
    const char* what;
    std::int32_t minimum, maximum, page, position;
    std::function<void(CountedBar&)> operation;
    std::int32_t expectedPosition;
    bool enabled;
    std::int32_t changes;
  };
  // A range counts both ends, so 0..100 has 101 positions: page 100 leaves one step and the bar
  // enabled, while 500 is cut to 101 and disables it. EnsureVisible treats its second number as
  // one past the end: with page 6, showing 10 to 12 needs position 12 - 6 = 6. A span longer than
  // the page is shown from its start. SetRange reports whenever it is told to, SetPosition only
  // when the position really changes.
  const Row rows[] = {
      {"SetRange clamps the position", 0, 100, 10, 0, [](CountedBar& b) { b.SetRange(0, 100, 95, 10, false); }, 91, true, 0},
      {"page 100 on 0..100 stays enabled", 0, 100, 10, 0, [](CountedBar& b) { b.SetRange(0, 100, 0, 100, false); }, 0, true, 0},
      {"a page above the range fills it", 0, 100, 10, 0, [](CountedBar& b) { b.SetRange(0, 100, 50, 500, false); }, 0, false, 0},
      {"SetRange tells even without a change", 0, 100, 10, 0, [](CountedBar& b) { b.SetRange(0, 100, 0, 10, true); }, 0, true, 1},
      {"SetPosition beyond the end", 0, 100, 10, 0, [](CountedBar& b) { EXPECT_TRUE(b.SetPosition(500, true)); }, 91, true, 1},
      {"SetPosition to where it is", 0, 100, 10, 40, [](CountedBar& b) { EXPECT_FALSE(b.SetPosition(40, true)); }, 40, true, 0},
      {"SetPosition without notify", 0, 100, 10, 40, [](CountedBar& b) { b.SetPosition(-5, false); }, 0, true, 0},
      {"Clear", 10, 500, 20, 40, [](CountedBar& b) { b.Clear(true); }, 0, false, 1},
      {"EnsureVisible inside the page", 0, 100, 6, 0, [](CountedBar& b) { b.EnsureVisible(5, 6, true); }, 0, true, 0},
      {"EnsureVisible below the page", 0, 100, 6, 0, [](CountedBar& b) { b.EnsureVisible(10, 12, true); }, 6, true, 1},
      {"EnsureVisible above the page", 0, 100, 6, 50, [](CountedBar& b) { b.EnsureVisible(20, 22, true); }, 20, true, 1},
      {"EnsureVisible of more than a page", 0, 100, 6, 0, [](CountedBar& b) { b.EnsureVisible(30, 60, true); }, 30, true, 1},
      {"PageDown", 0, 100, 10, 0, [](CountedBar& b) { b.PageDown(true); }, 10, true, 1},
      {"PageUp at the start", 0, 100, 10, 5, [](CountedBar& b) { b.PageUp(true); }, 0, true, 1},
      {"ScrollToEnd", 0, 100, 10, 0, [](CountedBar& b) { b.ScrollToEnd(true); }, 91, true, 1},
      {"ScrollToStart", -20, 100, 10, 30, [](CountedBar& b) { b.ScrollToStart(false); }, -20, true, 0},
      {"ScrollToEnd of an inverted range", 0, 100, 10, 30,
       [](CountedBar& b) {
         YXMLItem node;
         YVariant v;
         v.SetInt32(50);
         node.SetAttribute("mmin", v);
         v.SetInt32(10);
         node.SetAttribute("mmax", v);
         // ReadDefinition keeps the numbers as given, which lets an inverted range in. The end
         // would be 10 - 10 + 1 = 1, below the minimum of 50, and the minimum wins.
         b.ReadDefinition(node);
         b.ScrollToEnd(true);
       },
       50, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CountedBar* bar = MakeBar(row.minimum, row.maximum, row.page, row.position);
    row.operation(*bar);
    EXPECT_EQ(bar->GetScrollPosition(), row.expectedPosition);
    EXPECT_EQ(bar->HasFlag(flags::kEnabled), row.enabled);
    EXPECT_EQ(bar->changes, row.changes);
    delete bar;
  }
}

// In this mode the visible flag follows the need to scroll and the enabled flag stays set. Page
// 200 covers all 101 positions, so the bar disappears; page 20 brings it back.
TEST_F(ScrollBarTest, HideWhenNotNeededShowsInsteadOfEnabling) {
  CountedBar* bar = MakeBar(0, 100, 10, 0);
  bar->SetHideWhenNotNeeded(true);
  bar->SetRange(0, 100, 0, 200, false);
  EXPECT_FALSE(bar->HasFlag(flags::kVisible));
  EXPECT_TRUE(bar->HasFlag(flags::kEnabled));
  bar->SetRange(0, 100, 0, 20, false);
  EXPECT_TRUE(bar->HasFlag(flags::kVisible));
}

TEST_F(ScrollBarTest, ComputeThumbTable) {
  struct Row {
    std::int32_t minimum, maximum, page, position;
    std::int32_t start, end;
  };
  // A bar of 200 with two arrows of 12 leaves the track 12..187, both ends included. Page 1 gets
  // the least thumb, 8 pixels, so its start can travel from 12 to 180, and position 50 of 0..100
  // lies halfway, at 12 + 84 = 96. At the last position the thumb ends exactly at 187. A page that
  // covers the range fills the track.
  const Row rows[] = {
      {0, 100, 10, 0, 12, 29},           {0, 100, 10, 91, 170, 187},
      {0, 100, 1, 50, 96, 103},          {0, 100, 1, 100, 180, 187},
      {0, 1073741822, 1, 0, 12, 19},     {0, 100, 101, 0, 12, 187},
      {50, 10, 5, 50, 12, 187},  // an inverted range fills the track
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.minimum) + ".." + std::to_string(row.maximum) + " page " +
                 std::to_string(row.page) + " at " + std::to_string(row.position));
    CountedBar* bar = MakeBar(0, 100, 10, 0);
    YXMLItem node;
    YVariant v;
    for (const auto& [key, value] : {std::pair<const char*, std::int32_t>{"mmin", row.minimum}, {"mmax", row.maximum},
                                     {"pagesize", row.page}, {"position", row.position}}) {
      v.SetInt32(value);
      node.SetAttribute(YHashedName(YString::Literal(key)), v);
    }
    // Goes through the definition because that does not clamp, so the thumb is computed from
    // exactly the numbers in the row.
    bar->ReadDefinition(node);
    bar->ComputeThumb(kArrow, kMinimalThumb);
    EXPECT_EQ(bar->GetThumbStart(), row.start);
    EXPECT_EQ(bar->GetThumbEnd(), row.end);
    delete bar;
  }
}

TEST_F(ScrollBarTest, MouseTableOfArrowsTrackAndThumb) {
  struct Row {
    const char* what;
    std::int32_t position;
    std::int32_t type;
    std::int32_t c;
    std::int32_t expected;
    std::int32_t changes;
  };
  // 0..1000, page 100 (line 6), vertical 200 px: the thumb of position 450 lies at 91..108, of 901
  // at 170..187.
  const Row rows[] = {
      {"leading arrow", 450, YInputEvent::kLeftDown, 5, 444, 1},
      {"trailing arrow", 450, YInputEvent::kLeftDown, 195, 456, 1},
      {"release on an arrow", 450, YInputEvent::kLeftUp, 5, 450, 0},
      {"track above the thumb", 450, YInputEvent::kLeftDown, 40, 350, 1},
      {"track below the thumb", 450, YInputEvent::kLeftDown, 150, 550, 1},
      {"track below at the end", 901, YInputEvent::kLeftDown, 188, 901, 0},
      {"press on the thumb", 450, YInputEvent::kLeftDown, 91, 450, 0},
      {"outside the bar counts as its end", 450, YInputEvent::kLeftDown, 400, 456, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CountedBar* bar = MakeBar(0, 1000, 100, row.position);
    // HandleMouse is given no thumb length, so the thumb has to be placed first for the point to
    // be sorted into arrow, track or thumb.
    bar->ComputeThumb(kArrow, kMinimalThumb);
    bar->HandleMouse(kArrow, At(*bar, row.type, row.c));
    EXPECT_EQ(bar->GetScrollPosition(), row.expected);
    EXPECT_EQ(bar->changes, row.changes);
    delete bar;
  }
}

// Press on the thumb's middle, move by k pixels, and the thumb follows within a pixel.
void ExpectThumbFollows(CountedBar& bar, bool horizontal) {
  // The offsets are chosen to stay on the track: on the 200 pixel bar the smallest thumb starts
  // near 96 in the middle, so + 83 and - 80 still lie within 12 to 180.
  for (const std::int32_t k : {1, 2, 7, 33, 50, 83, -3, -40, -80}) {
    SCOPED_TRACE(k);
    bar.ScrollToStart(false);
    // The sum is formed in 64 bits so that the middle of a range near the 32-bit limits does not
    // overflow.
    bar.SetPosition(std::int32_t((std::int64_t(bar.GetMaximum()) + bar.GetMinimum()) / 2), false);
    bar.ComputeThumb(kArrow, kMinimalThumb);
    const std::int32_t before = bar.GetThumbStart();
    const std::int32_t grab = (bar.GetThumbStart() + bar.GetThumbEnd()) / 2;
    auto event = [&](std::int32_t type, std::int32_t c) {
      return horizontal ? MakeInput(type, 10 + c, 28) : MakeInput(type, 18, 20 + c);
    };
    bar.HandleMouse(kArrow, event(YInputEvent::kLeftDown, grab));
    // In a helper a failed ASSERT returns from the helper only; the calling test carries on.
    ASSERT_TRUE(bar.IsDraggingThumb());
    bar.HandleMouse(kArrow, event(YInputEvent::kMouseMove, grab + k));
    // The move changed the position, so the thumb is computed anew before it is compared. One
    // pixel of difference is allowed because pixel to position and back rounds twice.
    bar.ComputeThumb(kArrow, kMinimalThumb);
    EXPECT_LE(std::abs(bar.GetThumbStart() - (before + k)), 1)
        << "position " << bar.GetScrollPosition() << " thumb " << bar.GetThumbStart() << " from " << before;
    bar.HandleMouse(kArrow, event(YInputEvent::kLeftUp, grab + k));
    EXPECT_FALSE(bar.IsDraggingThumb());
    // -1 is the anchor's value while no drag is going on, as after construction.
    EXPECT_EQ(bar.GetDragAnchor(), -1);
  }
}

TEST_F(ScrollBarTest, TheThumbFollowsADragOnAHugeRangeAndOffZero) {
  CountedBar* huge = MakeBar(0, (1 << 30) - 1, 1, 0);
  ExpectThumbFollows(*huge, false);
  CountedBar* offset = MakeBar(-500, 1500, 100, 0, true, 300);
  ExpectThumbFollows(*offset, true);

  // 50 px on the 2^30 bar from its start: 50 x 2^30 / 175 positions, a product past 32 bits.
  huge->ScrollToStart(false);
  huge->ComputeThumb(kArrow, kMinimalThumb);
  huge->HandleMouse(kArrow, At(*huge, YInputEvent::kLeftDown, huge->GetThumbStart()));
  // The thumb has not been recomputed since the press, so GetThumbStart still gives the grabbed
  // point and the move is exactly 50 pixels.
  huge->HandleMouse(kArrow, At(*huge, YInputEvent::kMouseMove, huge->GetThumbStart() + 50));
  // 53687091200 / 175 is 306783378.28, and the fraction is dropped.
  EXPECT_EQ(huge->GetScrollPosition(), 306783378);
}

TEST_F(ScrollBarTest, ABarNoLongerThanItsArrowsNeitherDividesNorDrags) {
  // At 20 pixels the bar is shorter than its two arrows together, 24, so there is no track. The
  // thumb then starts and ends at the arrow's length.
  CountedBar* bar = MakeBar(0, 100, 10, 40, false, 20);
  bar->ComputeThumb(kArrow, kMinimalThumb);
  EXPECT_EQ(bar->GetThumbStart(), kArrow);
  EXPECT_EQ(bar->GetThumbEnd(), kArrow);
  // Runs from before the bar to beyond its end, with press, move and release at each point.
  // Whatever these do, the position has to stay within 0 to 91.
  for (std::int32_t c = -5; c < 30; ++c) {
    for (const std::int32_t type : {YInputEvent::kLeftDown, YInputEvent::kMouseMove, YInputEvent::kLeftUp}) {
      bar->ComputeThumb(kArrow, kMinimalThumb);
      bar->HandleMouse(kArrow, At(*bar, type, c));
      EXPECT_GE(bar->GetScrollPosition(), 0);
      EXPECT_LE(bar->GetScrollPosition(), 91);
    }
  }
  // Zero and negative lengths, and an arrow longer than everything.
  for (const std::int32_t length : {0, 1, -10}) {
    bar->SetSize({16, length});
    bar->ComputeThumb(1000, 5000);
    EXPECT_EQ(bar->GetThumbStart(), 1000);
    // No value is expected of this move; it must merely get through without a division by a track
    // length of zero or less.
    bar->HandleMouse(1000, At(*bar, YInputEvent::kMouseMove, 3));
  }
}

TEST_F(ScrollBarTest, WheelTable) {
  struct Row {
    bool horizontal;
    std::int32_t delta;
    std::int32_t expected;
  };
  // Page 32: a line of 2, from 50.
  const Row rows[] = {{false, 60, 48},  {false, 240, 46}, {false, 180, 47}, {false, -120, 52}, {false, 0, 50},
                      {true, 60, 52},   {true, 240, 54},  {true, 180, 53},  {true, -360, 44},  {true, -1, 48}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.delta) + (row.horizontal ? " horizontal" : " vertical"));
    CountedBar* bar = MakeBar(0, 1000, 32, 50, row.horizontal);
    YInputEvent wheel = MakeInput(YInputEvent::kWheel);
    wheel.wheelDelta = row.delta;
    // The wheel event counts as handled even when a delta of 0 moves nothing.
    EXPECT_EQ(bar->OnEvent(&wheel), 1);
    EXPECT_EQ(bar->GetScrollPosition(), row.expected);
    EXPECT_EQ(bar->changes, row.expected != 50 ? 1 : 0);
    delete bar;
  }
}

TEST_F(ScrollBarTest, KeyTable) {
  struct Row {
    std::int32_t key;
    std::int32_t expected;
  };
  // From 50 with page 32 (line 2) on 0..1000.
  const Row rows[] = {{33, 18}, {34, 82}, {35, 969}, {36, 0}, {37, 52}, {40, 52}, {38, 48}, {39, 48}};
  for (const bool horizontal : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(row.key) + (horizontal ? " horizontal" : " vertical"));
      CountedBar* bar = MakeBar(0, 1000, 32, 50, horizontal);
      YInputEvent down = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, row.key);
      EXPECT_EQ(bar->OnEvent(&down), 1);
      YInputEvent up = MakeInput(YInputEvent::kKeyUp, 0, 0, 0, row.key);
      EXPECT_EQ(bar->OnEvent(&up), 1);
      EXPECT_EQ(bar->GetScrollPosition(), row.expected);
      // One change for the pair: the key-down moves the bar, while the key-up is taken as handled
      // without moving it again.
      EXPECT_EQ(bar->changes, 1);
      delete bar;
    }
  }
  CountedBar* bar = MakeBar(0, 1000, 32, 50);
  YInputEvent other = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 65);
  // A key the bar does not use returns 0 on the way down and on the way up.
  EXPECT_EQ(bar->OnEvent(&other), 0);
  YInputEvent otherUp = MakeInput(YInputEvent::kKeyUp, 0, 0, 0, 65);
  EXPECT_EQ(bar->OnEvent(&otherUp), 0);
}

// Sends events to the window instead of the bar, so that hit testing, the style's click handler
// and the held button all take part. Events carry window coordinates, while GetCursorShape takes
// points relative to the bar.
TEST_F(ScrollBarTest, TheWindowRoutesPressesDragsAndCursorsThroughTheStyle) {
  CountedBar* bar = MakeBar(0, 1000, 100, 450);
  window->LayoutWindow();
  bar->ComputeThumb(kArrow, kMinimalThumb);
  Send(window, At(*bar, YInputEvent::kLeftDown, 5));
  Send(window, At(*bar, YInputEvent::kLeftUp, 5));
  EXPECT_EQ(bar->GetScrollPosition(), 444);
  bar->ComputeThumb(kArrow, kMinimalThumb);
  const std::int32_t grab = bar->GetThumbStart() + 2;
  Send(window, At(*bar, YInputEvent::kLeftDown, grab));
  EXPECT_TRUE(bar->IsDraggingThumb());
  // Point 150 lies away from the thumb, yet the cursor is the thumb's shape, 9, for as long as the
  // drag lasts.
  EXPECT_EQ(bar->GetCursorShape({8, 150}), 9);
  Send(window, At(*bar, YInputEvent::kMouseMove, grab + 20));
  EXPECT_GT(bar->GetScrollPosition(), 444);
  Send(window, At(*bar, YInputEvent::kLeftUp, grab + 20));
  EXPECT_FALSE(bar->IsDraggingThumb());
  // A move without the button held goes to the control base and moves nothing.
  const std::int32_t kept = bar->GetScrollPosition();
  Send(window, At(*bar, YInputEvent::kMouseMove, 150));
  EXPECT_EQ(bar->GetScrollPosition(), kept);

  // The drag moved the bar, so the thumb is placed anew before its ends serve as cursor points.
  // They show both ends to belong to the thumb: one pixel further on either side is track, shape
  // 0.
  bar->ComputeThumb(kArrow, kMinimalThumb);
  struct CursorRow {
    std::int32_t c;
    std::int32_t shape;
  };
  for (const CursorRow& row : {CursorRow{0, 4}, CursorRow{11, 4}, CursorRow{189, 4}, CursorRow{199, 4},
                               CursorRow{bar->GetThumbStart(), 9}, CursorRow{bar->GetThumbEnd(), 9},
                               CursorRow{bar->GetThumbStart() - 1, 0}, CursorRow{bar->GetThumbEnd() + 1, 0}}) {
    EXPECT_EQ(bar->GetCursorShape({8, row.c}), row.shape) << row.c;
  }
}

TEST_F(ScrollBarTest, TheTexturedStyleHandsItsArrowLengthToTheBarAndIgnoresOtherControls) {
  YTexturedStyle textured;
  CountedBar* bar = MakeBar(0, 1000, 100, 450);
  // Arrows of 16 at scale 1: 14 is on the leading arrow, 17 on the track above the thumb.
  EXPECT_EQ(textured.GetScrollBarCursor(*bar, {8, 14}), 4);
  textured.ScrollBarClick(*bar, At(*bar, YInputEvent::kLeftDown, 14));
  EXPECT_EQ(bar->GetScrollPosition(), 444);
  textured.ScrollBarClick(*bar, At(*bar, YInputEvent::kLeftDown, 17));
  EXPECT_EQ(bar->GetScrollPosition(), 344);
  EXPECT_EQ(textured.GetScrollBarCursor(*bar, {8, 17}), 0);
  // The window is not a scroll bar: the click must pass without harm and the cursor is the plain
  // 0.
  textured.ScrollBarClick(*window, MakeInput(YInputEvent::kLeftDown, 18, 30));
  EXPECT_EQ(textured.GetScrollBarCursor(*window, {8, 14}), 0);
}

// A definition is taken over without clamping, so 999 stays although the last position is 36.
// "vertical" set to 0 turns the vertical bar horizontal, and the layout ratios follow.
TEST_F(ScrollBarTest, DescriptionAttributesAreKeptAsGiven) {
  CountedBar* bar = MakeBar(0, 100, 10, 0);
  YXMLItem node;
  YVariant v;
  v.SetInt32(0);
  node.SetAttribute("vertical", v);
  v.SetInt32(-5);
  node.SetAttribute("mmin", v);
  v.SetInt32(40);
  node.SetAttribute("mmax", v);
  v.SetInt32(5);
  node.SetAttribute("pagesize", v);
  v.SetInt32(999);
  node.SetAttribute("position", v);
  bar->ReadDefinition(node);
  EXPECT_TRUE(bar->IsHorizontal());
  EXPECT_EQ(bar->GetLayoutRatioX(), 100);
  EXPECT_EQ(bar->GetMinimum(), -5);
  EXPECT_EQ(bar->GetMaximum(), 40);
  EXPECT_EQ(bar->GetPageSize(), 5);
  EXPECT_EQ(bar->GetScrollPosition(), 999);
  // The next change clamps.
  bar->PageUp(false);
  EXPECT_EQ(bar->GetScrollPosition(), 36);

  // Absent numbers stay; an absent "vertical" means vertical.
  YXMLItem empty;
  // The orientation is the exception among absent attributes: it goes back to vertical, while the
  // range and page stay.
  bar->ReadDefinition(empty);
  EXPECT_FALSE(bar->IsHorizontal());
  EXPECT_EQ(bar->GetMaximum(), 40);
  EXPECT_EQ(bar->GetPageSize(), 5);
}

TEST_F(ScrollBarTest, StateRoundTripsThroughTheWindowAndLoadingClampsSilently) {
  CountedBar* bar = MakeBar(0, 1000, 50, 300);
  YXMLItem saved("ControlState");
  window->SaveState(saved);
  // The window stores a child's state under the child's name, here the one MakeBar gave.
  YXMLItem* node = saved.FindSubItem(YString::Literal("Bar"));
  ASSERT_NE(node, nullptr);
  std::string keys;
  for (const YXMLAttribute* attribute = node->GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext())
    keys += std::to_string(attribute->GetValue().AsInt32()) + " ";
  // The attributes come out in a fixed order: minimum, maximum, position, page.
  EXPECT_EQ(keys, "0 1000 300 50 ");

  // Moves the bar far from the saved state, so that the values checked after loading can only come
  // from the load.
  bar->SetRange(0, 10, 0, 5, false);
  window->LoadState(saved);
  EXPECT_EQ(bar->GetScrollPosition(), 300);
  EXPECT_EQ(bar->GetPageSize(), 50);
  EXPECT_EQ(bar->GetMaximum(), 1000);
  EXPECT_EQ(bar->changes, 0);

  struct Row {
    std::int32_t minimum, maximum, page, position;
    std::int32_t expectedPage, expectedPosition;
    bool enabled;
  };
  // Unlike a definition, a loaded state is clamped: page 500 becomes 101, page 0 becomes 1 and
  // position 200 becomes 100. An inverted range gives page 1 at the minimum and a disabled bar.
  const Row rows[] = {{0, 100, 500, 30, 101, 0, false}, {0, 100, 0, 200, 1, 100, true},
                      {20, 10, 5, 50, 1, 20, false},    {0, 100, 100, 0, 100, 0, true}};
  for (const Row& row : rows) {
    YXMLItem state;
    YVariant v;
    for (const auto& [key, value] : {std::pair<const char*, std::int32_t>{"mmin", row.minimum}, {"mmax", row.maximum},
                                     {"pagesize", row.page}, {"pos", row.position}}) {
      v.SetInt32(value);
      state.SetAttribute(YHashedName(YString::Literal(key)), v);
    }
    bar->LoadState(state);
    EXPECT_EQ(bar->GetPageSize(), row.expectedPage);
    EXPECT_EQ(bar->GetScrollPosition(), row.expectedPosition);
    EXPECT_EQ(bar->HasFlag(flags::kEnabled), row.enabled);
  }
  // The same bar went through every row, so this covers all the loads: none of them raised a
  // changed event.
  EXPECT_EQ(bar->changes, 0);
}

}  // namespace
