#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YTabSet.h"
#include "storage/tree/YXMLItem.h"

namespace tab_set_test {

namespace {

// Tabs 12 px before and after their captions, overlapping by the given pixels.
class TabStyle : public TestStyle {
 public:
  std::int32_t GetMetric(std::int32_t index) override {
    if (index == YTabSet::kLeftSizeMetric || index == YTabSet::kRightSizeMetric) return 12;
    return index == YTabSet::kOverlapMetric ? overlap : 0;
  }
  std::int32_t overlap = 0;
};

// Counts the posted changed events.
struct ChangeCounter : YTrackedObject {
  std::int32_t Changed(YControlEventArgs&) { return ++changes, 0; }
  std::int32_t changes = 0;
};

class TabSetTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&tabStyle);
    window = MakeWindow({600, 200});
  }
  // Three tabs measured 40, 50 and 60 wide, with a client area clientWidth wide.
  YTabSet* Make(bool fitAll, std::int32_t clientWidth = 300) {
    auto* tabs = new YTabSet(window, YString::Literal("Tabs"), fitAll);
    for (const char* text : {"A", "B", "C"}) tabs->AddTab(YCaptionRef(YString::Literal(text), 0x18));
    const std::int32_t widths[] = {40, 50, 60};
    for (std::int32_t i = 0; i < 3; ++i) tabs->GetTab(i).measuredWidth = widths[i];
    tabs->Events().Changed.AddHandler(&counter, &ChangeCounter::Changed);
    PlaceWithClientWidth(tabs, clientWidth);
    return tabs;
  }
  void PlaceWithClientWidth(YTabSet* tabs, std::int32_t clientWidth) {
    tabs->Place({0, 0}, {clientWidth, 20});
    tabs->UpdatePlacementTree();
    const YRect& client = tabs->GetClientRect();
    const std::int32_t sides = tabs->GetSize().width - (client.right - client.left + 1);
    tabs->Place({0, 0}, {clientWidth + sides, 20});
    tabs->UpdatePlacementTree();
  }
  // Left..right of every tab from the client's left edge.
  static std::string Geometry(const YTabSet& tabs) {
    const std::int32_t cl = tabs.GetClientRect().left;
    std::string text;
    for (std::int32_t i = 0; i < tabs.GetTabCount(); ++i) {
      const YRect rect = tabs.GetTabRect(i);
      text += (text.empty() ? "" : " ") + std::to_string(rect.left - cl) + ".." + std::to_string(rect.right - cl);
    }
    return text;
  }
  std::int32_t Posted() {
    DrainGuiQueue();
    return std::exchange(counter.changes, 0);
  }

  TabStyle tabStyle;
  ChangeCounter counter;
  LogControl* window = nullptr;
};

TEST_F(TabSetTest, GeometryOfBothLayouts) {
  struct Row {
    bool fitAll;
    std::int32_t overlap;
    const char* geometry;
  };
  const Row rows[] = {
      {true, 0, "0..89 89..189 189..299"},
      {true, 4, "0..93 89..193 189..303"},  // the last one ends at Cr + O
      {false, 0, "0..63 64..137 138..221"},
      {false, 4, "0..63 60..133 130..213"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fitAll ? "fit-all" : "scrolling") + " overlap " + std::to_string(row.overlap));
    tabStyle.overlap = row.overlap;
    YTabSet* tabs = Make(row.fitAll);
    ASSERT_EQ(tabs->GetClientRect().right - tabs->GetClientRect().left, 299);
    EXPECT_EQ(Geometry(*tabs), row.geometry);
    EXPECT_EQ(tabs->GetLeftButton()->HasFlag(flags::kVisible), !row.fitAll);
    EXPECT_EQ(tabs->GetCustomGUIFlags(), row.fitAll ? 0 : 3);
    delete tabs;
  }
}

TEST_F(TabSetTest, FitAllSharesTheFreeSpaceWithTheRemaindersLast) {
  struct Row {
    std::int32_t clientWidth;
    const char* geometry;
  };
  // Tabs need 222 px: S = 10 gives shares 3, 3, 4; S = -10 gives -3, -3, -4.
  const Row rows[] = {{233, "0..67 67..144 144..232"}, {213, "0..61 61..132 132..212"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.clientWidth);
    YTabSet* tabs = Make(true, row.clientWidth);
    EXPECT_EQ(Geometry(*tabs), row.geometry);
    delete tabs;
  }
}

TEST_F(TabSetTest, EnsureTabVisibleScrollsAsLittleAsItCanAndNeverBelowZero) {
  YTabSet* tabs = Make(false, 100);
  tabs->EnsureTabVisible(2);
  EXPECT_EQ(tabs->GetScrollOffset(), 122);  // tab 2 ends at Cr
  EXPECT_EQ(tabs->GetRightButton()->HasFlag(flags::kEnabled), false);
  EXPECT_EQ(tabs->GetLeftButton()->HasFlag(flags::kEnabled), true);
  tabs->EnsureTabVisible(0);
  EXPECT_EQ(tabs->GetScrollOffset(), 0);
  EXPECT_EQ(tabs->GetLeftButton()->HasFlag(flags::kEnabled), false);

  // Narrower than a tab: aligned at its left edge.
  PlaceWithClientWidth(tabs, 50);
  tabs->EnsureTabVisible(2);
  EXPECT_EQ(tabs->GetScrollOffset(), 138);
  // Wider again: the row is pulled back so the last tab ends at Cr.
  PlaceWithClientWidth(tabs, 200);
  tabs->EnsureTabVisible(2);
  EXPECT_EQ(tabs->GetScrollOffset(), 22);
  PlaceWithClientWidth(tabs, 400);
  tabs->EnsureTabVisible(2);
  EXPECT_EQ(tabs->GetScrollOffset(), 0);

  // The buttons scroll by a tab.
  PlaceWithClientWidth(tabs, 100);
  tabs->EnsureTabVisible(0);
  tabs->GetRightButton()->Click({0, 0});
  DrainGuiQueue();
  EXPECT_EQ(tabs->GetScrollOffset(), 122);  // past tab 1, cut at Cr, to tab 2
  tabs->GetLeftButton()->Click({0, 0});
  DrainGuiQueue();
  EXPECT_EQ(tabs->GetScrollOffset(), 0);

  auto* single = new YTabSet(window, YString::Literal("One"), false);
  single->AddTab(YCaptionRef(YString::Literal("Only"), 0x18));
  single->GetTab(0).measuredWidth = 500;
  PlaceWithClientWidth(single, 100);
  single->EnsureTabVisible(0);
  EXPECT_EQ(single->GetScrollOffset(), 0);
}

TEST_F(TabSetTest, ClicksAndArrowsPostOnlyOnAChangeAndTheMenuAlwaysPosts) {
  YTabSet* tabs = Make(true);
  const std::int32_t y = 10;
  const std::int32_t cl = tabs->GetClientRect().left;
  struct Step {
    const char* what;
    YInputEvent event;
    std::int32_t handled;
    std::int32_t selected;
    std::int32_t posts;
  };
  const Step steps[] = {
      {"click on the selected tab", MakeInput(YInputEvent::kLeftDown, cl + 10, y), 1, 0, 0},
      {"click on tab 2", MakeInput(YInputEvent::kLeftDown, cl + 250, y), 1, 2, 1},
      {"Right on the last tab", MakeInput(YInputEvent::kKeyDown, 0, 0, 0, virtual_keys::kRight), 1, 2, 0},
      {"Left", MakeInput(YInputEvent::kKeyDown, 0, 0, 0, virtual_keys::kLeft), 1, 1, 1},
      {"Left again", MakeInput(YInputEvent::kKeyDown, 0, 0, 0, virtual_keys::kLeft), 1, 0, 1},
      {"Left on the first tab", MakeInput(YInputEvent::kKeyDown, 0, 0, 0, virtual_keys::kLeft), 1, 0, 0},
      {"Left up", MakeInput(YInputEvent::kKeyUp, 0, 0, 0, virtual_keys::kLeft), 1, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    YInputEvent event = step.event;
    event.x += tabs->GetWindowPosition().x;
    event.y += tabs->GetWindowPosition().y;
    EXPECT_EQ(tabs->OnEvent(&event), step.handled);
    EXPECT_EQ(tabs->GetSelectedTab(), step.selected);
    EXPECT_EQ(Posted(), step.posts);
  }
  EXPECT_EQ(tabs->GetCursorShape({cl + 120, y}), 4);
  EXPECT_NE(tabs->GetCursorShape({cl + 10, y}), 4);

  tabs->OnTabMenuClosed(0);
  EXPECT_EQ(Posted(), 1);
  tabs->OnTabMenuClosed(-1);
  EXPECT_EQ(Posted(), 0);
}

TEST_F(TabSetTest, TheTabMenuListsEveryTab) {
  YTabSet* tabs = Make(false);
  YInputEvent up = MakeInput(YInputEvent::kRightUp, tabs->GetWindowPosition().x + 5, tabs->GetWindowPosition().y + 5);
  EXPECT_EQ(tabs->OnEvent(&up), 1);
  ASSERT_NE(tabs->GetContextMenu(), nullptr);
  EXPECT_EQ(tabs->GetContextMenu()->GetName(), YString::Literal("YTabSetContextMenu"));
  EXPECT_NE(tabs->GetContextMenu()->GetMenuItem(2), nullptr);
  EXPECT_EQ(tabs->GetContextMenu()->GetMenuItem(3), nullptr);
}

TEST_F(TabSetTest, DescriptionStateAndHelp) {
  auto* tabs = new YTabSet(window, YString::Literal("Described"), true);
  YXMLItem node;
  YVariant value;
  value.SetInt32(0);
  node.SetAttribute("fitallbuttons", value);
  YXMLItem* items = node.AddSubItem(YString::Literal("items"));
  for (const char* text : {"One", "Two", "Three"}) {
    value.SetString(YString::Literal(text));
    items->AddSubItem(YString::Literal("item"))->SetAttribute("text", value);
  }
  tabs->ReadDefinition(node);
  EXPECT_FALSE(tabs->IsFitAll());
  ASSERT_EQ(tabs->GetTabCount(), 3);
  EXPECT_EQ(YCaption::GetText(tabs->GetTab(2).caption), YString::Literal("Three"));
  std::int32_t width = 0, height = 0;
  tabs->GetContentSize(width, height);
  // Scrolling: one tab's sides and the widest caption.
  std::int32_t widest = 0;
  for (std::int32_t i = 0; i < 3; ++i) widest = std::max(widest, tabs->GetTab(i).measuredWidth);
  EXPECT_EQ(width, 24 + widest);

  YXMLItem saved;
  value.SetInt32(99);
  saved.SetAttribute("selected", value);
  tabs->Events().Changed.AddHandler(&counter, &ChangeCounter::Changed);
  tabs->LoadState(saved);
  EXPECT_EQ(tabs->GetSelectedTab(), 2);
  EXPECT_EQ(Posted(), 0);
  YXMLItem written;
  tabs->SaveState(written);
  ASSERT_TRUE(written.HasAttribute("selected"));
  EXPECT_EQ(written.GetAttribute().AsInt32(), 2);

  // Without tabs: no size, nothing selected, no buttons; the description gains "items".
  auto* empty = new YTabSet(window, YString::Literal("Empty"), false);
  YXMLItem bare;
  empty->ReadDefinition(bare);
  EXPECT_TRUE(bare.HasSubItem(YString::Literal("items")));
  width = height = 7;
  empty->GetContentSize(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  empty->UpdateScrollButtons();
  EXPECT_FALSE(empty->GetLeftButton()->HasFlag(flags::kVisible));
  YXMLItem emptyState;
  empty->SaveState(emptyState);
  ASSERT_TRUE(emptyState.HasAttribute("selected"));
  EXPECT_EQ(emptyState.GetAttribute().AsInt32(), 0);

  YXMLItem help;
  tabs->ExportHelp(help);
  EXPECT_EQ(help.GetAttributeString("controlname", {}), YString::Literal("Tab-set"));
  EXPECT_EQ(help.GetSubItemCount(), 4);
}

}  // namespace

}  // namespace tab_set_test
