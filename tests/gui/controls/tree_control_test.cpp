/*
 * Drives a YTreeControl with items, styles and input events and checks its rows, scrolling, click
 * zones, keys, events and saved state. Tests that change items directly call Actualise to bring
 * the rows up to date, while clicks and keys sent to the tree do that themselves. Notifications
 * are posted to the GUI queue, so EventLog::Text drains it before reading. Many expected numbers
 * follow from rows 20 pixels high in a frame of 100.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntryLog.h"
#include "TreeFixtures.h"
#include "gui/controls/standard/YScrollBar.h"
#include "storage/tree/YXMLItem.h"
#include "support/TreeText.h"

namespace {

constexpr std::int32_t kEnter = 13, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38,
                       kDown = 40;

// Records what the tree posts, as "select", "open A", "check B".
struct EventLog : EntryLog {
  void Attach(YTreeControl& tree) {
    tree.SelectionEvent.AddHandler(this, &EventLog::Selected);
    tree.ItemOpenEvent.AddHandler(this, &EventLog::Opened);
    tree.ItemCheckEvent.AddHandler(this, &EventLog::Checked);
  }
  static std::string Caption(void* item) {
    const YString text = YCaption::GetText(static_cast<YTreeControlItem*>(item)->GetCaption());
    std::string out;
    for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
    return out;
  }
  // The comma operator records the entry and then yields 0 as the handler's result.
  std::int32_t Selected(YListEventArgs&) { return entries.push_back("select"), 0; }
  std::int32_t Opened(YListEventArgs& args) { return entries.push_back("open " + Caption(args.item)), 0; }
  std::int32_t Checked(YListEventArgs& args) { return entries.push_back("check " + Caption(args.item)), 0; }
  // Without the drain, posted events would still be waiting. Tests that call this repeatedly
  // expect only what arrived since the last call, so reading must also use up the entries.
  std::string Text() {
    DrainGuiQueue();
    return Joined();
  }
};

struct TreeControlTest : TreeWindowTest {
  // Root { A { A1, A2 }, B (check box), C }, placed at (10, 20) in the window, 200 x 100.
  YTreeControl* MakeTree(std::uint8_t treeFlags = 0x0B, bool itemChecks = true) {
    auto* tree = new YTreeControl(window, YString("Tree"));
    // Trees with 0x0B show their root and those with 0x09 hide it, a difference of bit 0x02. The
    // tree made with 0x0F adds 0x04, with which a click on a row opens its branch.
    tree->SetTreeFlags(treeFlags);
    tree->SetListFlags(itemChecks ? YScrollList::kItemChecks : 0);
    auto root = Item("Root");
    YTreeControlItem* a = root->AddChild(Item("A"));
    a->AddChild(Item("A1"));
    a->AddChild(Item("A2"));
    root->AddChild(Item("B", YTreeControlItem::kEnabled | YTreeControlItem::kHasCheckBox));
    root->AddChild(Item("C"));
    root->SetOpen(true);
    // The helper gives up ownership here, so the items live on after it returns and tests can look
    // them up from the tree's root.
    tree->SetRoot(root.release(), true);
    tree->Place({10, 20}, {200, 100});
    window->LayoutWindow();
    return tree;
  }
  // Takes a point inside the tree's frame and adds the tree's place (10, 20) and the frame's
  // offset to get window coordinates. The event goes through the window, which has to route it to
  // the tree, whereas Key calls the tree directly.
  std::int32_t Press(YTreeControl* tree, std::int32_t x, std::int32_t y, std::int32_t type = 0) {
    return Send(window, MakeInput(type, 10 + tree->GetFrameRect().left + x, 20 + tree->GetFrameRect().top + y));
  }
  std::int32_t Key(YTreeControl* tree, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    return tree->OnEvent(&event);
  }
  static std::string Current(const YTreeControl* tree) {
    return tree->GetCurrentItem() == nullptr ? "none" : EventLog::Caption(tree->GetCurrentItem());
  }

};

// The walk starts at the root if it is shown, otherwise at the root's first child, and never
// leaves that item's subtree. With a hidden root the start is A, so B and C get no rows even
// though the root is open.
TEST_F(TreeControlTest, RowsWalkOnlyOpenItemsOfTheStartItemsSubtree) {
  struct Case {
    const char* name;
    std::uint8_t treeFlags;
    std::function<void(YTreeControlItem&)> open;
    const char* rows;
  };
  const Case cases[] = {
      {"hidden root, nothing open: the first child only", 0x09, [](YTreeControlItem& root) { root.SetOpen(false); },
       "A"},
      {"shown root, closed: the root alone", 0x0B, [](YTreeControlItem& root) { root.SetOpen(false); }, "Root"},
      {"shown root, open", 0x0B, [](YTreeControlItem&) {}, "Root A B C"},
      {"an open item's children come right after it", 0x0B,
       [](YTreeControlItem& root) { Find(&root, "A")->SetOpen(true); }, "Root A A1 A2 B C"},
      {"hidden root: later children's branches get no rows", 0x09,
       [](YTreeControlItem& root) { Find(&root, "A")->SetOpen(true); }, "A A1 A2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YTreeControl* tree = MakeTree(c.treeFlags);
    c.open(*tree->GetRoot());
    tree->Actualise();
    EXPECT_EQ(RowTexts(*tree), c.rows);
    // Each case adds a tree at the same place in the same window, so the old one has to go first.
    delete tree;
  }
}

// Root, A, B, C and six children of C make 10 rows or 200 pixels, so the bar runs from 0 to 199
// and the furthest scroll position is 200 - 100 = 100.
TEST_F(TreeControlTest, RowGeometryBarRangeAndContentSize) {
  YTreeControl* tree = MakeTree();
  const YRect frame = tree->GetFrameRect();
  ASSERT_EQ(frame.bottom - frame.top + 1, 100);
  // Ten rows of 20 in a frame 100 high.
  YTreeControlItem* c = Find(tree->GetRoot(), "C");
  for (std::int32_t i = 0; i < 6; ++i) c->AddChild(Item("c" + std::to_string(i)));
  c->SetOpen(true);
  tree->Actualise();
  ASSERT_EQ(tree->GetRowCount(), 10);
  const YScrollBar& bar = tree->GetVerticalBar();
  EXPECT_EQ(bar.GetMinimum(), 0);
  EXPECT_EQ(bar.GetMaximum(), 199);
  EXPECT_EQ(bar.GetPageSize(), 100);

  struct Scroll {
    std::int32_t row;
    std::int32_t position;
  };
  // A row below the view is scrolled just far enough to show its bottom edge: row 6 ends at 7 * 20
  // = 140, and 140 - 100 = 40. Numbers out of range act as the first or last row. The order
  // counts, since the outcome depends on where the view already is.
  for (const Scroll s : {Scroll{-5, 0}, Scroll{6, 40}, Scroll{1000, 100}, Scroll{0, 0}}) {
    SCOPED_TRACE(s.row);
    tree->ScrollToRow(s.row);
    EXPECT_EQ(bar.GetScrollPosition(), s.position);
  }
  tree->ScrollToRow(9);
  EXPECT_EQ(tree->GetRowRect(9).top, frame.top + 9 * 20 - 100);

  std::int32_t width = -1, height = -1;
  tree->SetMinimalVisibleRows(5);
  // The content height follows the style's current value, not the 20 of the rows already built: 5
  // * 18 = 90.
  treeStyle.rowHeight = 18;
  tree->GetContentSize(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 90);
}

// An item height of 30 becomes 30 * 1.5 = 45, or stays 30 with the unscaled flag. In the last part
// the style's 40 scales to 60 and wins over 45, because the larger of the two is used.
TEST_F(TreeControlTest, ItemHeightIsScaledUnlessMarkedUnscaled) {
  TreeStyle scaled(1.5, 0);
  struct Case {
    bool unscaled;
    std::int32_t rowHeight;
  };
  for (const Case c : {Case{false, 45}, Case{true, 30}}) {
    auto tree = std::make_unique<YTreeControl>(window, YString("T"));
    tree->SetStyle(&scaled);
    tree->SetItemHeight(30);
    tree->SetListFlags(c.unscaled ? YScrollList::kItemHeightUnscaled : 0);
    tree->UpdateRowHeight();
    EXPECT_EQ(tree->GetRowHeight(), c.rowHeight);
  }
  // The style's default row height is a floor, scaled as well.
  TreeStyle floor(1.5, 40);
  auto tree = std::make_unique<YTreeControl>(window, YString("T"));
  tree->SetStyle(&floor);
  tree->SetItemHeight(30);
  tree->UpdateRowHeight();
  EXPECT_EQ(tree->GetRowHeight(), 60);
  EXPECT_EQ(tree->GetCheckBoxSize(), 12);
}

// The 14 rows put c9 at the bottom with the view scrolled to 14 * 20 - 100 = 180. Closing C on the
// item itself leaves the current item without a row, and Actualise falls back to the first row.
// Closing a branch through the tree differs: there the closed item becomes current.
TEST_F(TreeControlTest, LostCurrentItemIsReplacedByTheFirstRowAndScrolledTo) {
  YTreeControl* tree = MakeTree();
  YTreeControlItem* c = Find(tree->GetRoot(), "C");
  for (std::int32_t i = 0; i < 10; ++i) c->AddChild(Item("c" + std::to_string(i)));
  c->SetOpen(true);
  tree->Actualise();
  tree->SelectRow(tree->GetRowCount() - 1, false);
  ASSERT_EQ(Current(tree), "c9");
  ASSERT_GT(tree->GetVerticalBar().GetScrollPosition(), 0);
  // The control has been placed; the current item now lies in a closed subtree.
  c->SetOpen(false);
  tree->Actualise();
  EXPECT_EQ(Current(tree), "Root");
  EXPECT_EQ(tree->GetVerticalBar().GetScrollPosition(), 0);
}

// With a row height of 0 no scroll position can be worked out, so ScrollToItem only remembers the
// item as pending. Once a style with 20-pixel rows is set, the rebuild carries the scroll out and
// forgets the item; c9 is the last of 14 rows.
TEST_F(TreeControlTest, ScrollingBeforeTheRowHeightIsKnownWaitsForTheNextRebuild) {
  TreeStyle noHeight(1.0, 0);
  YTreeControl* tree = MakeTree();
  tree->SetStyle(&noHeight);
  YTreeControlItem* c = Find(tree->GetRoot(), "C");
  for (std::int32_t i = 0; i < 10; ++i) c->AddChild(Item("c" + std::to_string(i)));
  c->SetOpen(true);
  tree->Actualise();
  ASSERT_EQ(tree->GetRowHeight(), 0);
  YTreeControlItem* last = Find(tree->GetRoot(), "C/c9");
  tree->ScrollToItem(last);
  EXPECT_EQ(tree->GetPendingItem(), last);
  // Page keys do nothing while there is no row height.
  EXPECT_EQ(Key(tree, kPageDown), 1);
  EXPECT_EQ(Current(tree), "Root");

  tree->SetStyle(&treeStyle);
  tree->RebuildRows();
  EXPECT_EQ(tree->GetPendingItem(), nullptr);
  EXPECT_EQ(tree->GetVerticalBar().GetScrollPosition(), 14 * 20 - 100);
}

// The steps share one tree, and each starts from the rows, current item and scroll position the
// previous one left, so inserting or moving a step changes those after it. The event "open A" is
// posted for closing as well as opening, and a select follows it even if A was current already.
TEST_F(TreeControlTest, ClickZonesKeysAndEvents) {
  YTreeControl* tree = MakeTree();
  EventLog events;
  events.Attach(*tree);
  // Rows: Root (depth 0), A, B, C (depth 1), 20 high. A's expander zone is x 16 to 30, B's
  // check box 30 to 38.
  struct Step {
    const char* name;
    // Returns 1 if the input was consumed. Steps with two inputs add both results and subtract 1,
    // so 1 still means that both were consumed.
    std::function<std::int32_t()> act;
    const char* rows;
    const char* current;
    const char* events;
  };
  // Both ends of a zone count: 16 and 30 hit A's expander, 30 and 38 hit B's check box, and 15
  // merely selects. Page keys move 100 / 20 = 5 rows, from C in row 5 to Root in row 0 and back;
  // the second Page Down is already on the last row and posts nothing.
  const Step steps[] = {
      {"a click left of A's expander selects A", [&] { return Press(tree, 15, 25); }, "Root A B C", "A", "select"},
      {"A's expander opens A", [&] { return Press(tree, 16, 25); }, "Root A A1 A2 B C", "A", "open A, select"},
      {"Down twice reaches A2", [&] { return Key(tree, kDown) + Key(tree, kDown) - 1; }, "Root A A1 A2 B C", "A2",
       "select, select"},
      {"closing A while A2 is current makes A current", [&] { return Press(tree, 30, 25); }, "Root A B C", "A",
       "open A, select"},
      {"B's check box, at its left edge + size", [&] { return Press(tree, 38, 45); }, "Root A B C", "A", "check B"},
      {"B's check box, at its left edge", [&] { return Press(tree, 30, 45); }, "Root A B C", "A", "check B"},
      {"a click below the last row is consumed and changes nothing", [&] { return Press(tree, 50, 95); },
       "Root A B C", "A", ""},
      {"a double click on A toggles it", [&] { return Press(tree, 60, 25, YInputEvent::kLeftDoubleClick); },
       "Root A A1 A2 B C", "A", "open A, select"},
      {"End", [&] { return Key(tree, kEnd); }, "Root A A1 A2 B C", "C", "select"},
      {"Down on the last row keeps it", [&] { return Key(tree, kDown); }, "Root A A1 A2 B C", "C", ""},
      {"Page Up moves by page / row height", [&] { return Key(tree, kPageUp); }, "Root A A1 A2 B C", "Root",
       "select"},
      {"Up on the first row keeps it", [&] { return Key(tree, kUp); }, "Root A A1 A2 B C", "Root", ""},
      {"Page Down stops at the last row", [&] { return Key(tree, kPageDown) + Key(tree, kPageDown) - 1; },
       "Root A A1 A2 B C", "C", "select"},
      {"Up, then Space on B checks it", [&] { return Key(tree, kUp) + Key(tree, kSpace) - 1; }, "Root A A1 A2 B C",
       "B", "select, check B"},
      {"Home", [&] { return Key(tree, kHome); }, "Root A A1 A2 B C", "Root", "select"},
      {"Down, then Space on A (no check box) closes it like Enter", [&] { return Key(tree, kDown) + Key(tree, kSpace) - 1; },
       "Root A B C", "A", "select, open A, select"},
      {"Enter opens it again", [&] { return Key(tree, kEnter); }, "Root A A1 A2 B C", "A", "open A, select"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.act(), 1);
    EXPECT_EQ(RowTexts(*tree), s.rows);
    EXPECT_EQ(Current(tree), s.current);
    // Read in every step, even where nothing is expected, so that a stray event is reported by the
    // step that posted it.
    EXPECT_EQ(events.Text(), s.events);
  }
  EXPECT_EQ(Find(tree->GetRoot(), "B")->GetCheckState(), 1) << "toggled three times";
  // Key-ups of the tree's keys are consumed, others are not.
  YInputEvent up = MakeInput(YInputEvent::kKeyUp, 0, 0, 0, kPageDown);
  EXPECT_EQ(tree->OnEvent(&up), 1);
}

// Each level shifts the zones by 14: the root's expander spans 2 to 16, the next level's 16 to 30.
// The end belongs to the zone, so 16 shows the link and 17 does not. In C's row x 20 lies where an
// expander would be, but without children there is none.
TEST_F(TreeControlTest, CursorShowsALinkOnBoxesAndExpandersOnly) {
  YTreeControl* tree = MakeTree();
  const YRect f = tree->GetFrameRect();
  struct Case {
    YPoint at;
    std::int32_t cursor;
  };
  // The root's expander (x 2 to 16), B's check box (30 to 38), C has no children.
  for (const Case c : {Case{{f.left + 2, 5}, 4}, Case{{f.left + 16, 5}, 4}, Case{{f.left + 17, 5}, 0},
                       Case{{f.left + 34, 45}, 4}, Case{{f.left + 39, 45}, 0}, Case{{f.left + 20, 65}, 0},
                       Case{{f.left + 20, 95}, 0}}) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(tree->GetCursorShape(c.at), c.cursor);
  }
}

TEST_F(TreeControlTest, DisabledItemsIgnoreChecksAndShownRootMovesTheZones) {
  YTreeControl* tree = MakeTree(0x09);
  EventLog events;
  events.Attach(*tree);
  tree->GetRoot()->SetOpen(true);
  tree->Actualise();
  // Hidden root: A is level 0, its expander zone starts at the indent start.
  ASSERT_EQ(RowTexts(*tree), "A");
  EXPECT_EQ(Press(tree, 2, 5), 1);
  EXPECT_EQ(RowTexts(*tree), "A A1 A2");
  YTreeControlItem* a1 = Find(tree->GetRoot(), "A/A1");
  // SetFlags replaces the whole set, so leaving out kEnabled disables A1 while giving it a check
  // box. The toggle must then change neither the state nor the log.
  a1->SetFlags(YTreeControlItem::kHasCheckBox);
  tree->ToggleItemCheck(*a1);
  EXPECT_EQ(a1->GetCheckState(), 0);
  EXPECT_EQ(events.Text(), "open A, select");
}

// Clicking C closes A's branch and opens C's own, while Root stays open because C lies beneath it.
TEST_F(TreeControlTest, OpenOnClickOpensTheRowsBranchAndClosesTheOthersFirst) {
  YTreeControl* tree = MakeTree(0x0F);
  YTreeControlItem* c = Find(tree->GetRoot(), "C");
  c->AddChild(Item("C1"));
  Find(tree->GetRoot(), "A")->SetOpen(true);
  tree->Actualise();
  ASSERT_EQ(RowTexts(*tree), "Root A A1 A2 B C");
  tree->ScrollToRow(5);
  // The view has scrolled by 6 * 20 - 100 = 20, so the click's y is taken from the row's rectangle
  // instead of being a fixed number.
  EXPECT_EQ(Press(tree, 60, tree->GetRowRect(5).top - tree->GetFrameRect().top + 5), 1);
  EXPECT_EQ(RowTexts(*tree), "Root A B C C1");
  EXPECT_EQ(Current(tree), "C");
}

// Saves a tree with lower-case captions and loads the result into one with upper-case captions.
// The root has no item entry: its open state sits on the node itself, and paths begin at its
// children.
TEST_F(TreeControlTest, StateRoundTripsByCaptionTextsWithoutRegardToCase) {
  auto build = [&](bool upper, bool itemChecks) {
    auto* tree = new YTreeControl(window, YString("Tree"));
    tree->SetListFlags(itemChecks ? YScrollList::kItemChecks : 0);
    auto root = Item(upper ? "ROOT" : "Root");
    YTreeControlItem* a = root->AddChild(Item(upper ? "A" : "a"));
    YTreeControlItem* a2 = a->AddChild(Item(upper ? "A2" : "a2"));
    a2->AddChild(Item(upper ? "DEEP" : "deep", YTreeControlItem::kEnabled | YTreeControlItem::kHasCheckBox));
    YTreeControlItem* b = root->AddChild(Item(upper ? "B" : "b"));
    YTreeControlItem* b1 = b->AddChild(Item(upper ? "B1" : "b1"));
    b1->AddChild(Item("x"));
    tree->SetRoot(root.release(), true);
    return tree;
  };
  struct Case {
    const char* name;
    bool itemChecks;
    const char* saved;
  };
  // Here b is closed while b1 beneath it is open. With item checks on, saving looks under b for
  // check marks and so records b1 as well; with them off it stops at b, and b1 stays closed after
  // loading.
  const Case cases[] = {
      {"item checks on: closed items are visited for their checks", true,
       "s{open=1}(selected(item{id=a},item{id=a2},item{id=deep}),item{open=1;id=a}(item{open=1;id=a2}"
       "(item{check=1;id=deep})),item{id=b}(item{open=1;id=b1}))"},
      {"item checks off: an open item under a closed one is not saved", false,
       "s{open=1}(selected(item{id=a},item{id=a2},item{id=deep}),item{open=1;id=a}(item{open=1;id=a2}))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<YTreeControl> source(build(false, c.itemChecks));
    YTreeControlItem* root = source->GetRoot();
    root->SetOpen(true);
    Find(root, "a")->SetOpen(true);
    Find(root, "a/a2")->SetOpen(true);
    Find(root, "b/b1")->SetOpen(true);
    // Any state other than 0 is saved as checked.
    Find(root, "a/a2/deep")->SetCheckState(2);
    source->Actualise();
    source->SelectRow(source->FindRow(Find(root, "a/a2/deep")), false);
    YXMLItem node(YString("s"));
    EXPECT_TRUE(source->SaveState(node));
    // The scroll bar keeps its own state as a named child.
    ASSERT_NE(node.FindSubItem(YString("VScrollBar")), nullptr);
    // Taken out so that the text compared below holds the tree's own entries only.
    node.RemoveSubItem(node.FindSubItem(YString("VScrollBar")), false);
    EXPECT_EQ(TreeText(node), c.saved);

    std::unique_ptr<YTreeControl> target(build(true, c.itemChecks));
    EventLog events;
    events.Attach(*target);
    target->LoadState(node);
    YTreeControlItem* loaded = target->GetRoot();
    EXPECT_TRUE(Find(loaded, "A")->IsOpen());
    EXPECT_TRUE(Find(loaded, "A/A2")->IsOpen());
    EXPECT_EQ(Find(loaded, "B/B1")->IsOpen(), c.itemChecks);
    EXPECT_EQ(Find(loaded, "A/A2/DEEP")->GetCheckState(), c.itemChecks ? 1 : 0);
    EXPECT_EQ(Current(target.get()), "DEEP");
    // Loading posts one select for the restored current item and nothing for the restored open and
    // check states.
    EXPECT_EQ(events.Text(), "select");
  }
}

// The selected path is followed as far as it matches: "a" finds A, "gone" finds no child, and the
// walk ends there without trying A1, so A becomes current. Z matches no item and is passed over
// without disturbing the rest.
TEST_F(TreeControlTest, SavedPathsAndIdsThatMatchNothingRestoreWhatTheyFind) {
  std::unique_ptr<YTreeControl> tree(MakeTree());
  YXMLItem node(YString("s"));
  YXMLItem* selected = node.AddSubItem(YString("selected"));
  for (const char* id : {"a", "gone", "A1"}) {
    YVariant text;
    text.SetString(YString::FromLatin1(id));
    selected->AddSubItem(YString("item"))->SetAttribute(YHashedName(YString("id")), text);
  }
  YXMLItem* unknown = node.AddSubItem(YString("item"));
  YVariant text;
  text.SetString(YString("Z"));
  unknown->SetAttribute(YHashedName(YString("id")), text);
  YVariant one;
  one.SetInt8(1);
  unknown->SetAttribute(YHashedName(YString("open")), one);
  node.SetAttribute(YHashedName(YString("open")), one);
  tree->LoadState(node);
  EXPECT_EQ(Current(tree.get()), "A");
  EXPECT_TRUE(tree->GetRoot()->IsOpen());
}

TEST_F(TreeControlTest, OperationsThatFindNothingToDoChangeNothingAndPostNothing) {
  YTreeControl* tree = MakeTree();
  EventLog events;
  events.Attach(*tree);
  tree->SelectRow(1, true);
  ASSERT_EQ(events.Text(), "select");
  YTreeControlItem* b = Find(tree->GetRoot(), "B");
  YTreeControlItem* c = Find(tree->GetRoot(), "C");
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* current;
    const char* events;
  };
  // The last two steps do change something, for contrast. A check state of 2 counts as checked, so
  // a toggle gives 0 and posts an event; SelectRow with false moves the current item without
  // posting one.
  const Step steps[] = {
      {"a row before the first", [&] { tree->SelectRow(-1, true); }, "A", ""},
      {"a row at the count", [&] { tree->SelectRow(tree->GetRowCount(), true); }, "A", ""},
      {"the row already selected", [&] { tree->SelectRow(1, true); }, "A", ""},
      {"opening an item without children", [&] { tree->ToggleItemOpen(*c); }, "A", ""},
      {"a check read from a definition turns off", [&] {
         b->SetCheckState(2);
         tree->ToggleItemCheck(*b);
       }, "A", "check B"},
      {"another row without notifying", [&] { tree->SelectRow(2, false); }, "B", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(Current(tree), step.current);
    EXPECT_EQ(events.Text(), step.events);
    EXPECT_EQ(RowTexts(*tree), "Root A B C");
  }
  EXPECT_EQ(b->GetCheckState(), 0);

  // The root's own path names nothing; an item without caption text is left out of a path.
  YXMLItem node(YString("s"));
  // The result is false because the path is empty, yet the named sub item is still created, with
  // nothing in it.
  EXPECT_FALSE(tree->SaveSelectedPath(tree->GetRoot(), node, YString("root")));
  EXPECT_EQ(node.FindSubItem(YString("root"))->GetSubItemCount(), 0);
  YTreeControlItem* unnamed = Find(tree->GetRoot(), "A")->AddChild(Item(""));
  YTreeControlItem* leaf = unnamed->AddChild(Item("L"));
  // The way down to L is A, the item with no caption, then L, and the saved path must read A, L.
  EXPECT_TRUE(tree->SaveSelectedPath(leaf, node, YString("leaf")));
  std::vector<std::string> ids;
  for (YXMLItem* item = node.FindSubItem(YString("leaf"))->GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    const YString id = item->GetAttributeString(YHashedName(YString("id")), YString());
    std::string text;
    for (std::int32_t i = 0; i < id.GetLength(); ++i) text += char(id[i]);
    ids.push_back(text);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"A", "L"}));
}

// After End the view stands at 100001 * 20 - 100 = 1999920. A click at y 5 therefore falls on
// 1999925 / 20, row 99996, and as Root takes row 0, that row is i99995. The x of 60 lies right of
// the expander zone, so the click only selects.
TEST_F(TreeControlTest, AHundredThousandItemFlatTreeRebuildsScrollsAndTakesClicks) {
  auto* tree = new YTreeControl(window, YString("Tree"));
  auto root = Item("Root");
  for (std::int32_t i = 0; i < 100000; ++i) root->AddChild(Item("i" + std::to_string(i)));
  root->SetOpen(true);
  tree->SetRoot(root.release(), true);
  tree->Place({10, 20}, {200, 100});
  window->LayoutWindow();
  ASSERT_EQ(tree->GetRowCount(), 100001);
  EXPECT_EQ(Key(tree, kEnd), 1);
  EXPECT_EQ(Current(tree), "i99999");
  EXPECT_EQ(tree->GetVerticalBar().GetScrollPosition(), 100001 * 20 - 100);
  EXPECT_EQ(Press(tree, 60, 5), 1);
  EXPECT_EQ(Current(tree), "i99995");
  // Closing the root removes the current item's row, so the root itself has to become current.
  tree->ToggleItemOpen(*tree->GetRoot());
  EXPECT_EQ(tree->GetRowCount(), 1);
  EXPECT_EQ(Current(tree), "Root");
  // A null item stands for the whole tree, so this opens the root again and all rows return.
  tree->SetBranchOpen(nullptr, true, true);
  EXPECT_EQ(tree->GetRowCount(), 100001);
}

}  // namespace
