/*
 * Checks how three layouts measure their controls, place them and hand back the area that is left.
 * Each test makes controls under one owner, gives them to a layout, and calls Arrange or
 * MeasureMinimal directly, so no window layout pass is involved. Rectangles have inclusive edges:
 * {5, 5, 104, 54} is 100 x 50, and {0, 0, -1, -1} is empty.
 */
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YOverlayLayout.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/Trees.h"

namespace {

class OverlayCornerLayoutTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300}, false);
    owner = new YControl(window, YString("owner"));
  }
  // The control is only made under the owner here; each test decides which layout gets it.
  YControl* Child(YSize minimal) {
    auto* control = new YControl(owner, YString("c"));
    control->SetSize(minimal);
    control->SetMinimalSize(minimal);
    control->SetLayoutPlacement(16);
    return control;
  }
  static void SetTarget(YXMLItem& node, const char* target) {
    // A null target leaves the attribute out altogether, which the missing-attribute case needs.
    if (target != nullptr) node.SetAttribute("target", TextValue(YString::Literal(target)));
  }
  LogControl* window = nullptr;
  YControl* owner = nullptr;
};

TEST_F(OverlayCornerLayoutTest, AnOverlayShowsItsFirstVisibleControlAndMeasuresAsMade) {
  auto* overlay = new YOverlayLayout(owner, true);
  YControl* a = Child({40, 10});
  YControl* b = Child({20, 30});
  YControl* c = Child({10, 10});
  for (YControl* control : {a, b, c}) overlay->AddControl(*control);
  a->SetVisible(false);
  c->SetVisible(false);
  // Measured over all three whichever shows; the visible-only form sees b alone.
  YLayoutMeasure all;
  overlay->MeasureMinimal(*owner, all);
  // The width comes from a and the height from b: each direction takes its own maximum, and a
  // counts although it is hidden.
  EXPECT_EQ(all.need.width, 40);
  EXPECT_EQ(all.need.height, 30);
  // The visible control takes the whole area, beyond its minimal 20 x 30, and an empty rectangle
  // is left over.
  EXPECT_EQ(overlay->Arrange(*owner, {5, 5, 104, 54}), (YRect{0, 0, -1, -1}));
  EXPECT_EQ(PlacedRect(b), "5,5 100x50");
  auto* visibleOnly = new YOverlayLayout(owner, false);
  visibleOnly->AddControl(*Child({7, 8}));
  YControl* hidden = Child({70, 80});
  hidden->SetVisible(false);
  visibleOnly->AddControl(*hidden);
  YLayoutMeasure visible;
  visibleOnly->MeasureMinimal(*owner, visible);
  EXPECT_EQ(visible.need.width, 7);
  EXPECT_EQ(visible.need.height, 8);

  b->SetVisible(false);
  // With no visible control nothing is placed, and the area comes back unchanged.
  EXPECT_EQ(overlay->Arrange(*owner, {5, 5, 104, 54}), (YRect{5, 5, 104, 54}));
}

TEST_F(OverlayCornerLayoutTest, AnOccupyBorderTakesItsBordersAndNeverInverts) {
  // The second area is too small for its borders: the right edge would be 5 - 4 = 1, left of 0 + 4
  // = 4, so it is held at 4. The bottom is held at 2 in the same way, which leaves one pixel.
  struct Case {
    YRect area;
    YRect expected;
  } cases[] = {{{0, 0, 99, 49}, {4, 2, 95, 47}}, {{0, 0, 5, 3}, {4, 2, 4, 2}}};
  auto* border = new YOccupyBorderLayout(owner, 0, 0, 0, 0);
  YXMLItem definition("occupyborder");
  for (const char* key : {"x1", "x2"}) definition.SetAttribute(YString::Literal(key), Int32Value(4));
  for (const char* key : {"y1", "y2"}) definition.SetAttribute(YString::Literal(key), Int32Value(2));
  border->ReadDefinition(definition);
  for (const Case& c : cases) EXPECT_EQ(border->Arrange(*owner, c.area), c.expected);
  border->AddControl(*Child({10, 10}));
  // This layout takes no controls: adding one leaves its list empty.
  EXPECT_TRUE(border->GetControls().empty());
  YLayoutMeasure measure;
  measure.need.width = 3;
  border->MeasureMinimal(*owner, measure);
  EXPECT_EQ(measure.used.width, 8);
  EXPECT_EQ(measure.used.height, 4);
  // The width it needs is taken back by the width it uses.
  EXPECT_EQ(measure.need.width, 0);
  EXPECT_EQ(measure.need.height, 4);
}

TEST_F(OverlayCornerLayoutTest, CornersAndEdgesComeByTargetAndLeaveEmptySlots) {
  auto* corners = new YCornerLayout(owner);
  YControl* piece = Child({16, 16});
  YXMLItem bottomRight("c");
  SetTarget(bottomRight, "corner3");
  corners->ReadControlDefinition(*piece, bottomRight);
  // The 16 x 16 piece starts at 99 - 16 + 1 = 84 and 79 - 16 + 1 = 64. What is left ends just
  // before it in both directions.
  EXPECT_EQ(corners->Arrange(*owner, {0, 0, 99, 79}), (YRect{0, 0, 83, 63}));
  EXPECT_EQ(PlacedRect(piece), "84,64 16x16");

  // A second control for the corner detaches the first; destroying one empties its slot.
  YControl* second = Child({8, 8});
  YXMLItem again("c");
  // Upper case must find the same corner as "corner3" did.
  SetTarget(again, "CORNER3");
  corners->ReadControlDefinition(*second, again);
  EXPECT_EQ(corners->GetCorner(YCornerLayout::kBottomRight), second);
  EXPECT_EQ(piece->GetPlacingLayout(), nullptr);
  delete second;
  EXPECT_EQ(corners->GetCorner(YCornerLayout::kBottomRight), nullptr);

  // "Left" selects the left line: a column along the left edge.
  YControl* bar = Child({12, 30});
  YXMLItem left("c");
  SetTarget(left, "Left");
  corners->ReadControlDefinition(*bar, left);
  // Only the bar's 12 columns are gone. The bottom right corner is empty by now and takes nothing.
  EXPECT_EQ(corners->Arrange(*owner, {0, 0, 99, 79}), (YRect{12, 0, 99, 79}));

  // The second pair spells out its types because nullptr would be deduced as std::nullptr_t, and
  // the list needs one type throughout.
  for (const auto& [target, message] : {std::pair{"middle", "Invalid target for corner layout."},
                                        std::pair<const char*, const char*>{nullptr,
                                                                            "Could not find required attribute (target)."}}) {
    YXMLItem node("c");
    SetTarget(node, target);
    try {
      corners->ReadControlDefinition(*Child({1, 1}), node);
      // Reached only when the call did not throw; it ends the whole test, not just this round.
      FAIL() << "no exception";
    } catch (const YException& e) {
      EXPECT_EQ(Printable(e.GetMessage()), message);
    }
  }
}

TEST_F(OverlayCornerLayoutTest, EveryTargetWordPlacesByItsIndex) {
  auto* corners = new YCornerLayout(owner);
  const char* words[] = {"corner0", "corner1", "corner2", "corner3", "left", "top", "right", "bottom"};
  for (std::int32_t i = 0; i < 8; ++i) {
    YControl* control = Child({4, 4});
    YXMLItem node("c");
    SetTarget(node, words[i]);
    corners->ReadControlDefinition(*control, node);
    if (i < 4) {
      // The first four words match the Corner values 0 to 3, so the index can be cast directly.
      EXPECT_EQ(corners->GetCorner(static_cast<YCornerLayout::Corner>(i)), control) << words[i];
    } else {
      EXPECT_NE(control->GetPlacingLayout(), nullptr) << words[i];
      // An edge control is placed by a separate layout for its line, not by the corner layout
      // itself.
      EXPECT_NE(control->GetPlacingLayout(), corners) << words[i];
    }
  }
}

}  // namespace
