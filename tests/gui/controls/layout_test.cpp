/*
 * Checks where controls end up when placement and layouts are driven by hand instead of through a
 * full window pass. Each test gets a fresh 400 x 300 window, hangs controls and layouts on it,
 * calls PlaceInRect, Measure or Arrange and compares the results. Rectangles include their right
 * and bottom edges, so {0, 0, 99, 49} is 100 x 50. Arrange returns the area left for the next
 * layout.
 */
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// A plastic control whose content area is always 1200 pixels: the length across follows from the
// length given.
class PlasticControl : public YControl {
 public:
  using YControl::YControl;
  // Logs the question before answering, so a test can check the axis and length asked for. A
  // length of 0 or less gives 0, which avoids the division.
  std::int32_t ComputePlasticSize(std::int32_t direction, std::int32_t length) override {
    asked.push_back({direction, length});
    return length > 0 ? 1200 / length : 0;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
};

class LayoutTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300}, false);
  }
  // The parent is the window, even for controls a test adds to another control's layout. Those are
  // siblings of the layout's owner and outlive it when it is deleted.
  YControl* Child(YSize size) {
    auto* control = new YControl(window, YString("c"));
    control->SetSize(size);
    return control;
  }
  LogControl* window = nullptr;
};

TEST_F(LayoutTest, PlaceInRectTable) {
  struct Case {
    const char* name;
    void (*prepare)(YControl&);
    YRect rect;
    const char* expected;
  };
  const Case cases[] = {
      {"aspect, wide room",
       [](YControl& c) {
         // The 2:1 shape of the minimal size grows to the full height: 300 x 100 of room gives 200
         // x 100, and x is 319 / 2 - 201 / 2 = 159 - 100 = 59.
         c.SetFlag(flags::kKeepRatioX, true);
         c.SetFlag(flags::kKeepRatioY, true);
         c.SetMinimalSize({100, 50});
       },
       // Centred by (left + right) / 2 - (width + 1) / 2.
       {10, 0, 309, 99}, "59,0 200x100"},
      {"aspect, tall room",
       [](YControl& c) {
         c.SetFlag(flags::kKeepRatioX, true);
         c.SetFlag(flags::kKeepRatioY, true);
         c.SetMinimalSize({100, 50});
       },
       {0, 0, 99, 299}, "0,124 100x50"},
      {"aspect without minimal size fills",
       [](YControl& c) {
         c.SetFlag(flags::kKeepRatioX, true);
         c.SetFlag(flags::kKeepRatioY, true);
       },
       {0, 0, 99, 49}, "0,0 100x50"},
      {"one save-ratio flag fills inside the borders",
       [](YControl& c) {
         // One flag alone does not keep the shape. The border comes off both sides: 100 - 2 x 3 =
         // 94 and 50 - 2 x 2 = 46.
         c.SetFlag(flags::kKeepRatioY, true);
         c.SetLayoutBorder({3, 2});
         c.ComputeBorder();
       },
       {0, 0, 99, 49}, "3,2 94x46"},
      {"placement 16 fills", [](YControl& c) { c.SetLayoutPlacement(16); }, {5, 5, 54, 24}, "5,5 50x20"},
      {"right, bottom inside the borders",
       [](YControl& c) {
         // The control ends one border short of the edges: x = 100 - 4 - 40 = 56, y = 100 - 3 - 20
         // = 77.
         c.SetLayoutPlacement(0x02 | 0x08);
         c.SetLayoutBorder({4, 3});
         c.ComputeBorder();
       },
       {0, 0, 99, 99}, "56,77 40x20"},
      {"left, top", [](YControl& c) { c.SetLayoutPlacement(0x01 | 0x04); }, {10, 10, 109, 109}, "10,10 40x20"},
      {"centred", [](YControl&) {}, {0, 0, 100, 100}, "30,40 40x20"},
      {"plastic fills whatever the placement",
       [](YControl& c) {
         c.SetFlag(flags::kPlastic, true);
         c.SetLayoutPlacement(0x02);
       },
       {0, 0, 99, 59}, "0,0 100x60"},
      {"ratio fills its axis only", [](YControl& c) { c.SetLayoutRatio(1, 0); }, {0, 0, 99, 99}, "0,40 100x20"},
      {"collapsed keeps its stored height",
       [](YControl& c) {
         // The vertical ratio puts it at the top, but the height stays 20 instead of growing to
         // 100. Across, it is centred by half the free room, (100 - 40) / 2 = 30; the aspect
         // formula above would give 29.
         c.SetCollapsedSize({10, 8});
         c.ToggleCollapsed();
         c.SetLayoutRatio(0, 1);
       },
       {0, 0, 99, 99}, "30,0 40x20"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    YControl* control = Child({40, 20});
    test.prepare(*control);
    control->PlaceInRect(test.rect);
    EXPECT_EQ(PlacedRect(control), test.expected);
    delete control;
  }
}

TEST_F(LayoutTest, PlaceInRectSetsTheWindowPosition) {
  YControl* panel = Child({100, 100});
  panel->PlaceInRect({20, 30, 119, 129});
  YControl* inner = new YControl(panel, YString("i"));
  inner->SetSize({10, 10});
  inner->SetLayoutPlacement(0x01 | 0x04);
  // The panel has to be placed first: the inner control's window position is the panel's (20, 30)
  // plus its own (5, 6).
  inner->PlaceInRect({5, 6, 50, 50});
  EXPECT_EQ(inner->GetWindowPosition(), (YPoint{25, 36}));
  // A control without parent is at the window's origin.
  window->PlaceInRect({7, 7, 100, 100});
  EXPECT_EQ(window->GetWindowPosition(), (YPoint{0, 0}));
}

TEST_F(LayoutTest, ColumnsShareByRatioAndTheLastTakesTheRest) {
  struct Case {
    const char* name;
    bool reverse;
    std::int32_t space;
    bool aspect;
    std::vector<std::string> expected;
  };
  // Without spacing, 110 - 10 = 100 is shared as 33, 33 and 34, the last one placed taking the
  // rounding rest. In reverse, placing starts at the bottom, so the rest goes to the first control
  // added, while the order from top to bottom stays.
  const Case cases[] = {
      {"three ratio controls", false, 0, false, {"0,0 50x33", "0,33 50x33", "0,66 50x34", "0,100 50x10"}},
      {"reverse from the bottom", true, 0, false, {"0,0 50x34", "0,34 50x33", "0,67 50x33", "0,100 50x10"}},
      // With spacing 2 the ratio controls share 110 - 10 - 4 x 2 + 2 = 94.
      {"spacing", false, 2, false, {"0,0 50x31", "0,33 50x31", "0,66 50x32", "0,100 50x10"}},
      // An aspect control (placed as a fixed one here) makes the ratio controls share all but one
      // spacing, whatever the fixed control takes.
      {"aspect column", false, 2, true, {"0,0 50x36", "0,38 50x36", "0,76 50x36", "0,114 50x10"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    YControl* owner = Child({50, 110});
    auto* line = new YLineLayout(owner, YLineLayout::kVertical);
    line->SetReverse(test.reverse);
    line->SetLayoutSpace(test.space);
    std::vector<YControl*> controls;
    for (int i = 0; i < 4; ++i) {
      auto* control = new YControl(owner, YString("c"));
      control->SetSize({50, 10});
      if (i < 3) control->SetLayoutRatio(0, 1);
      line->AddControl(*control);
      controls.push_back(control);
    }
    // Now the shares are (110 - 2) / 3 = 36, which pushes the fixed control down to 114, past the
    // area's last row at 109.
    if (test.aspect) controls[3]->SetFlag(flags::kKeepRatioX, true);
    // The line uses up the whole area: a right edge one less than the left means an empty
    // rectangle.
    EXPECT_EQ(line->Arrange(*owner, {0, 0, 49, 109}), (YRect{0, 0, -1, -1}));
    for (std::size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(PlacedRect(controls[i]), test.expected[i]) << i;
    delete owner;
  }
}

TEST_F(LayoutTest, SideLayoutsTakeTheirSideAndMeasureIt) {
  YControl* owner = Child({300, 200});
  auto* left = new YSideLayout(owner, YSideLayout::kLeft);
  left->SetLayoutSpace(4);
  YControl* a = Child({30, 20});
  // Wider but lower than the current 30 x 20, so the test can tell that the larger value counts on
  // each axis: 50 across and 20 down.
  a->SetMinimalSize({50, 10});
  YControl* hidden = Child({90, 20});
  hidden->SetVisible(false);
  left->AddControl(*a);
  left->AddControl(*hidden);

  YLayoutMeasure measure;
  left->MeasureMinimal(*owner, measure);
  // This is 50 plus 4 of spacing. The hidden control, though 90 wide, adds nothing.
  EXPECT_EQ(measure.used.width, 54);
  EXPECT_EQ(measure.need.width, 0);
  EXPECT_EQ(measure.spare.left, 4);
  EXPECT_EQ(measure.need.height, 20);

  // One visible control: placed in the whole slot as wide as the larger of its minimal and
  // current width, and centred in it by its own placement.
  EXPECT_EQ(left->Arrange(*owner, {10, 10, 209, 109}), (YRect{64, 10, 209, 109}));
  EXPECT_EQ(PlacedRect(a), "20,50 30x20");
  a->SetLayoutRatio(1, 1);
  left->Arrange(*owner, {10, 10, 209, 109});
  EXPECT_EQ(PlacedRect(a), "10,10 50x100");

  auto* bottom = new YSideLayout(owner, YSideLayout::kBottom);
  YControl* b = Child({60, 16});
  bottom->AddControl(*b);
  EXPECT_EQ(bottom->Arrange(*owner, {64, 10, 209, 109}), (YRect{64, 10, 209, 93}));
  EXPECT_EQ(PlacedRect(b), "107,94 60x16");

  // All hidden: nothing measured, the area passed on as it is.
  b->SetVisible(false);
  YLayoutMeasure untouched;
  bottom->MeasureMinimal(*owner, untouched);
  EXPECT_EQ(untouched.used.height, 0);
  EXPECT_EQ(bottom->Arrange(*owner, {1, 2, 3, 4}), (YRect{1, 2, 3, 4}));

  // 4 is not a direction the layout accepts. The 7 stored below shows that a failing measure
  // leaves the caller's values alone.
  auto* wrong = new YSideLayout(owner, 4);
  wrong->AddControl(*Child({5, 5}));
  YLayoutMeasure kept;
  kept.used.width = 7;
  try {
    wrong->Measure(*owner, kept, YControlSizeGetter::Minimal());
    ADD_FAILURE() << "no exception";
  } catch (const YException& failure) {
    EXPECT_EQ(failure.GetMessage(), YString("Invalid side-layout direction."));
  }
  EXPECT_EQ(kept.used.width, 7);
  EXPECT_THROW(wrong->Arrange(*owner, {0, 0, 9, 9}), YException);
}

TEST_F(LayoutTest, ASinglePlasticControlOfATopLayoutTakesItsHeightFromTheWidth) {
  YControl* owner = Child({300, 200});
  // Measuring takes the width from here, so the plastic control is asked for its height at 40:
  // 1200 / 40 = 30.
  owner->SetMinimalClientSize({40, 0});
  auto* top = new YSideLayout(owner, YSideLayout::kTop);
  auto* plastic = new PlasticControl(window, YString("p"));
  plastic->SetFlag(flags::kPlastic, true);
  top->AddControl(*plastic);
  YLayoutMeasure measure;
  top->MeasureMinimal(*owner, measure);
  EXPECT_EQ(plastic->GetMinimalSize().height, 30);
  EXPECT_EQ(plastic->asked.front(), (std::pair<std::int32_t, std::int32_t>{0, 40}));
  // Arranging asks again with the real width and replaces the measured height: 1200 / 120 = 10.
  top->Arrange(*owner, {0, 0, 119, 99});
  EXPECT_EQ(plastic->GetMinimalSize().height, 10);
  EXPECT_EQ(PlacedRect(plastic), "0,0 120x10");
}

TEST_F(LayoutTest, AFlippedLineOfCollapsedOrHiddenControlsTurnsAround) {
  YControl* owner = Child({100, 100});
  auto* line = new YLineLayout(owner, YLineLayout::kHorizontal);
  line->SetFlip(true);
  YControl* a = Child({30, 10});
  YControl* b = Child({20, 10});
  // No relayout of the window, which would take the style's collapsed size.
  window->SetFlag(flags::kLaidOut, false);
  a->SetCollapsedSize({30, 12});
  a->ToggleCollapsed();
  b->SetVisible(false);
  line->AddControl(*a);
  line->AddControl(*b);
  YLayoutMeasure measure;
  line->MeasureMinimal(*owner, measure);
  // Measured as a column: the width is used.
  EXPECT_EQ(measure.used.width, 30);
  EXPECT_EQ(measure.used.height, 0);
  b->SetVisible(true);
  // A fresh measure, so the column's 30 cannot linger. One visible control that is not collapsed
  // makes this a row again, needing 30 + 20 = 50 across.
  YLayoutMeasure row;
  line->MeasureMinimal(*owner, row);
  EXPECT_EQ(row.used.width, 0);
  EXPECT_EQ(row.need.width, 50);
}

TEST_F(LayoutTest, LayoutsForgetTheirControlsAndControlsTheirLayouts) {
  YControl* owner = Child({100, 100});
  auto* line = new YLineLayout(owner, YLineLayout::kVertical);
  YControl* a = Child({10, 10});
  YControl* b = Child({10, 10});
  line->AddControl(*a);
  line->AddControl(*b);
  EXPECT_TRUE(a->HasFlag(flags::kPlacedByLayout));
  EXPECT_EQ(a->GetPlacingLayout(), line);
  delete a;
  EXPECT_EQ(line->GetControls(), (std::vector<YControl*>{b}));
  // The line must not be used after this call, so the checks that follow ask only the owner and
  // the remaining control.
  owner->DeleteLayouts();
  EXPECT_TRUE(owner->GetLayouts().empty());
  EXPECT_FALSE(b->HasFlag(flags::kPlacedByLayout));
  EXPECT_EQ(b->GetPlacingLayout(), nullptr);
  // A layout with its owner goes with it; the controls it placed stay.
  auto* again = new YSideLayout(owner, YSideLayout::kRight);
  again->AddControl(*b);
  delete owner;
  EXPECT_EQ(b->GetPlacingLayout(), nullptr);
}

}  // namespace
