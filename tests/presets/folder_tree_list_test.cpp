/*
 * Drives a folder tree list with mouse and key events and checks, step by step, the rows shown,
 * the selected item and the events posted. Events reach the handlers through the GUI queue, so the
 * log is read only after the queue has been drained. The last test saves the state of one tree,
 * deletes that tree and loads the state into rebuilt trees whose folders match fully, in part or
 * not at all.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "presets/window/YTreeItem.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/EntryLog.h"
#include "tests/gui/controls/TreeFixtures.h"

namespace {

constexpr std::int32_t kEnter = 13, kSpace = 32, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;

// The pointer must have been a YTreeControlItem* when it turned into void*, so it is cast back to
// that type before the step down to YTreeItem; a direct cast could give a wrong address.
std::string NameOf(const void* item) {
  return Printable(static_cast<const YTreeItem*>(static_cast<const YTreeControlItem*>(item))->GetName());
}

// What the folder tree posts, as "select", "open A", "check B".
struct FolderEvents : EntryLog {
  void Attach(YTreeItemList& tree) {
    tree.SelectionEvent.AddHandler(this, &FolderEvents::Selected);
    tree.ItemOpenEvent.AddHandler(this, &FolderEvents::Opened);
    tree.ItemCheckEvent.AddHandler(this, &FolderEvents::Checked);
  }
  std::int32_t Selected(YListEventArgs&) { return entries.push_back("select"), 0; }
  std::int32_t Opened(YListEventArgs& args) { return entries.push_back("open " + NameOf(args.item)), 0; }
  std::int32_t Checked(YListEventArgs& args) { return entries.push_back("check " + NameOf(args.item)), 0; }
  // Draining runs the handlers that fill the log. The step table expects only what came since the
  // previous call.
  std::string Text() {
    DrainGuiQueue();
    return Joined();
  }
};

// The names of the rows, "Root A A1 A2 B".
std::string RowNames(const YTreeItemList& tree) {
  std::string text;
  for (const YTreeControlItem* row : tree.GetRows()) text += (text.empty() ? "" : " ") + NameOf(row);
  return text;
}

struct FolderTreeList : TreeWindowTest {
  // Root → A {A1, A2}, B as the presets window makes them: enabled, open, with check boxes and
  // with captions other than their names; the list shows check boxes.
  YTreeItemList* MakeTree(const char* a = "A", const char* a2 = "A2", bool withB = true) {
    auto* tree = new YTreeItemList(window, YString("Folders"));
    tree->SetListFlags(YScrollList::kItemChecks);
    auto* root = new YTreeItem(YString("Root"));
    YTreeItem* folder = root->AddFolder(YString::FromLatin1(a));
    folder->AddFolder(YString("A1"));
    folder->AddFolder(YString::FromLatin1(a2));
    if (withB) root->AddFolder(YString("B"));
    WalkPreOrder(*root, false, [](YTreeControlItem& item) { item.EditCaption().SetText(Text("folder")); });
    tree->SetRoot(root, true);
    tree->Place({10, 20}, {200, 200});
    window->LayoutWindow();
    return tree;
  }
  // x and y count from inside the list's frame. The 10 and 20 repeat the position given to Place
  // in MakeTree and must change with it. With rows 20 high, y 25 hits row 1 and y 65 hits row 3.
  std::int32_t Press(YTreeItemList* tree, std::int32_t x, std::int32_t y, std::int32_t type = YInputEvent::kLeftDown) {
    return Send(window, MakeInput(type, 10 + tree->GetFrameRect().left + x, 20 + tree->GetFrameRect().top + y));
  }
  static std::int32_t Key(YTreeItemList* tree, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    return tree->OnEvent(&event);
  }
  static std::string Selected(const YTreeItemList* tree) {
    return tree->GetSelectedItem() == nullptr ? "none" : NameOf(tree->GetSelectedItem());
  }
};

TEST_F(FolderTreeList, NewFoldersAreEnabledOpenAndChecked) {
  const YTreeItem item(YString("x"));
  // The whole value is compared, so an extra flag fails as well as a missing one.
  EXPECT_EQ(item.GetFlags(), 0x34);
  EXPECT_EQ(item.GetCollectionItem(), nullptr);
}

TEST_F(FolderTreeList, KeysAndClicksWithThePostedEvents) {
  YTreeItemList* tree = MakeTree();
  FolderEvents events;
  events.Attach(*tree);
  ASSERT_EQ(RowNames(*tree), "Root A A1 A2 B");
  // Rows 20 high. A (depth 1): expander x 16 to 30, check box 30 to 38. A2 (depth 2): check box
  // 44 to 52.
  struct Step {
    const char* name;
    std::function<std::int32_t()> act;
    const char* rows;
    const char* selected;
    const char* events;
  };
  // The steps share one tree and each starts from what the one before left, so their order
  // matters: Space checks B because Down has just moved there. Toggling A posts a select event
  // even while Root stays selected, as in the first two steps.
  const Step steps[] = {
      {"A's expander closes A", [&] { return Press(tree, 20, 25); }, "Root A B", "Root", "open A, select"},
      {"and opens it", [&] { return Press(tree, 20, 25); }, "Root A A1 A2 B", "Root", "open A, select"},
      {"A2's check box", [&] { return Press(tree, 48, 65); }, "Root A A1 A2 B", "Root", "check A2"},
      {"A2's caption selects it", [&] { return Press(tree, 90, 65); }, "Root A A1 A2 B", "A2", "select"},
      {"closing A moves the selection to A", [&] { return Press(tree, 16, 25); }, "Root A B", "A", "open A, select"},
      {"Down", [&] { return Key(tree, kDown); }, "Root A B", "B", "select"},
      {"Space on B checks it", [&] { return Key(tree, kSpace); }, "Root A B", "B", "check B"},
      {"Enter on B, without children, does nothing", [&] { return Key(tree, kEnter); }, "Root A B", "B", ""},
      {"Down on the last row", [&] { return Key(tree, kDown); }, "Root A B", "B", ""},
      {"Home", [&] { return Key(tree, kHome); }, "Root A B", "Root", "select"},
      {"Up on the first row", [&] { return Key(tree, kUp); }, "Root A B", "Root", ""},
      {"End", [&] { return Key(tree, kEnd); }, "Root A B", "B", "select"},
      {"Up", [&] { return Key(tree, kUp); }, "Root A B", "A", "select"},
      {"a double click on A's caption opens it", [&] { return Press(tree, 90, 25, YInputEvent::kLeftDoubleClick); },
       "Root A A1 A2 B", "A", "open A, select"},
      {"a click below the rows", [&] { return Press(tree, 90, 150); }, "Root A A1 A2 B", "A", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The result is 1 even where nothing changes, as for Up on the first row.
    EXPECT_EQ(step.act(), 1);
    EXPECT_EQ(RowNames(*tree), step.rows);
    EXPECT_EQ(Selected(tree), step.selected);
    EXPECT_EQ(events.Text(), step.events);
  }
  for (const std::int32_t key : {kEnter, kSpace, kEnd, kHome, kUp, kDown}) {
    YInputEvent up = MakeInput(YInputEvent::kKeyUp, 0, 0, 0, key);
    EXPECT_EQ(tree->OnEvent(&up), 1) << key;
  }
}

// The state goes by folder names, case and accents folded: a tree rebuilt without a folder takes
// what still fits.
TEST_F(FolderTreeList, StateRoundTripWithARemovedFolder) {
  YTreeItemList* tree = MakeTree("\xC9t\xE9");
  YTreeItem* a = tree->GetRootItem()->GetFolder(0);
  tree->ToggleItemCheck(*a->GetFolder(1));
  // B has no children, so closing it leaves the rows as they are.
  tree->ToggleItemOpen(*tree->GetRootItem()->GetFolder(1));
  // The rows are Root, the accented folder, A1, A2 and B, so row 3 is A2.
  tree->SelectRow(3, false);
  ASSERT_EQ(Selected(tree), "A2");
  YXMLItem state("state");
  tree->SaveState(state);
  // Posted events are delivered while the list still exists.
  DrainGuiQueue();
  delete tree;

  struct Row {
    const char* a;
    const char* a2;
    bool withB;
    const char* selected;
    const char* rows;
  };
  // Row one matches in full. In row two A2 is gone, so the selection falls back to its parent. In
  // row three no folder below Root matches, so Root is selected and "other" stays closed, hiding
  // its children.
  const Row rows[] = {
      {"ETE", "a2", true, "a2", "Root ETE A1 a2 B"},
      {"ete", "gone", true, "ete", "Root ete A1 gone B"},
      {"other", "A2", false, "Root", "Root other"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a);
    YTreeItemList* again = MakeTree(row.a, row.a2, row.withB);
    // Everything closed and unchecked first: the state decides.
    WalkPreOrder(*again->GetRootItem(), false, [](YTreeControlItem& item) { item.SetOpen(false); });
    again->LoadState(state);
    again->Actualise();
    EXPECT_EQ(Selected(again), row.selected);
    EXPECT_EQ(RowNames(*again), row.rows);
    YTreeItem* folder = again->GetRootItem()->GetFolder(0);
    // A check belongs to the whole path: in row three A2 keeps its saved name but sits under
    // another folder, so it must stay unchecked. The letter g picks out "gone".
    const bool sameFolder = folder->GetName().CompareNoCase(YString::FromLatin1("\xC9t\xE9")) == 0;
    EXPECT_EQ(folder->GetFolder(1)->GetCheckState(), sameFolder && row.a2[0] != 'g' ? 1 : 0);
    DrainGuiQueue();
    delete again;
  }
}

}  // namespace
