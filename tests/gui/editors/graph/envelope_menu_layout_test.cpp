#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/editors/graph/EnvelopeMenuItems.h"
#include "gui/editors/graph/GraphGoldenTest.h"
#include "gui/editors/graph/GraphViewFixtures.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "support/StringPrinting.h"

// The envelope menu's items laid out in the golden style, whose looks add no padding: the items of
// a row stand as far apart as a menu bar's items (4 pixels on each side), rows apart as a pop-up
// menu's (a pixel above and below), and no caption runs into its neighbour.
namespace envelope_menu_layout_test {
namespace {

using GraphView = YGraphEditor::GraphView;

constexpr std::int32_t kRowGap = 8;
constexpr std::int32_t kLineGap = 2;

// Where a control sits in its parent: the items of a row share one.
YRect Placed(const YControl& control) {
  const YPoint p = control.GetPosition();
  const YSize s = control.GetSize();
  return {p.x, p.y, p.x + s.width - 1, p.y + s.height - 1};
}

// A control's name and place, as "name at x,y".
std::string Named(const YControl& control) {
  const YPoint p = control.GetPosition();
  return Printable(control.GetName()) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
}

std::int32_t CaptionWidth(YControl& control, const YCaptionRef& caption) {
  YMeasuringDrawer measuring(control);
  return YCaption::GetSize(caption, measuring.Get()).width;
}

class EnvelopeMenuLayout : public GraphGoldenTest {
 protected:
  void SetUp() override {
    GraphGoldenTest::SetUp();
    YRichTextCaptionMaker::Install();
    LogControl* opener = MakeWindow({400, 300});
    editor = new YGraphEditor(opener, YString::Literal("Graph"));
    Place(*editor, {400, 300});
    AddFivePoints(*view->GetEnvelope());
    editor->AddGraph(*view, true);
    view->UpdateMapping(*editor);
  }
  void TearDown() override {
    editor->RemoveElement(*view);
    // Gone before the window that holds the editor.
    view.reset();
    YRichTextCaptionMaker::Remove();
    GraphGoldenTest::TearDown();
  }
  // Measured, laid out and shown as the golden test shows it.
  static void Show(YEnvelopeGraphMenu& menu) {
    menu.ComputeMinimalSizes();
    menu.LayoutWindow();
    menu.ShowWindow();
  }
  // Every row of the menu and of its panels with two or more visible items.
  static void CollectRows(const YControl& owner, std::vector<std::vector<YControl*>>& rows) {
    for (YLayout* layout : owner.GetLayouts()) {
      auto* side = dynamic_cast<YSideLayout*>(layout);
      if (side == nullptr || side->GetDirection() < YSideLayout::kTop) continue;
      std::vector<YControl*> row;
      for (YControl* control : side->GetControls())
        if (control->HasFlag(flags::kVisible)) row.push_back(control);
      if (row.size() >= 2) rows.push_back(row);
    }
    for (YControl* child : owner.GetChildren()) CollectRows(*child, rows);
  }
  YGraphEditor* editor = nullptr;
  std::unique_ptr<GraphView> view = std::make_unique<GraphView>();
};

TEST_F(EnvelopeMenuLayout, ItemsInARowStandApartAndRowsDoNotTouch) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> targets;
    bool offerInsert;
    std::size_t rows;
  };
  const Case cases[] = {{"all points", {0, 1, 2, 3, 4}, true, 4}, {"one point", {3}, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YEnvelopeGraphMenu menu(*editor, *view, {20, 20}, c.targets, c.offerInsert);
    Show(menu);
    std::vector<std::vector<YControl*>> rows;
    CollectRows(menu, rows);
    EXPECT_EQ(rows.size(), c.rows);
    for (const std::vector<YControl*>& row : rows)
      for (std::size_t i = 1; i < row.size(); ++i) {
        const YRect left = Placed(*row[i - 1]);
        const YRect right = Placed(*row[i]);
        EXPECT_GE(right.left - left.right - 1, kRowGap) << Named(*row[i - 1]) << " | " << Named(*row[i]);
      }
    // The menu's own rows, top to bottom, each below the last.
    const YControl* above = nullptr;
    for (YLayout* layout : menu.GetLayouts()) {
      auto* side = dynamic_cast<YSideLayout*>(layout);
      if (side == nullptr || side->GetDirection() != YSideLayout::kTop || side->GetControls().empty()) continue;
      const YControl* first = side->GetControls().front();
      if (above != nullptr) {
        EXPECT_GE(Placed(*first).top - Placed(*above).bottom - 1, kLineGap) << Named(*above) << " / " << Named(*first);
      }
      above = first;
    }
  }
}

TEST_F(EnvelopeMenuLayout, CaptionsKeepClearOfTheirNeighbours) {
  YEnvelopeGraphMenu menu(*editor, *view, {20, 20}, {0, 1, 2, 3, 4}, true);
  Show(menu);
  // A snap box's grid button sits after the box's own caption, not over it.
  for (YDescribedCheckBox* box : {menu.SnapXBox, menu.SnapYBox}) {
    ASSERT_EQ(box->GetChildren().size(), 1u);
    const YControl& grid = *box->GetChildren().front();
    EXPECT_GE(grid.GetPosition().x - CaptionWidth(*box, *box->GetCaptionRef()), kRowGap) << Named(*box);
  }
  // The curve types' names, centred in their cells, keep a row's gap between them.
  const YSelector& selector = *menu.CurvatureSelector;
  for (std::int32_t k = 1; k < selector.GetItemCount(); ++k) {
    const YSelectorItem& left = selector.GetItem(k - 1);
    const YSelectorItem& right = selector.GetItem(k);
    const std::int32_t leftSpare = left.rect.right - left.rect.left + 1 - CaptionWidth(menu, left.caption);
    const std::int32_t rightSpare = right.rect.right - right.rect.left + 1 - CaptionWidth(menu, right.caption);
    EXPECT_GE(leftSpare / 2 + rightSpare / 2, kRowGap) << "curve types " << k - 1 << " and " << k;
  }
}

}  // namespace
}  // namespace envelope_menu_layout_test
