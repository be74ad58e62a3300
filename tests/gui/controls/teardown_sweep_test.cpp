/*
 * Tears down control trees, layouts, display elements and a file mapping, and checks that nothing
 * dead is called and nothing foreign is deleted. The main sweep builds a large tree with BuildAll,
 * wires handlers into and out of it, opens pop-ups, posts events and deletes the root before the
 * queue is drained. The other tests take single rules apart: posted events of dead controls,
 * objects their holders do not own, layouts that are deleted before their controls. The values and
 * records that controls refer to without owning are fixture members, so they outlive each tree.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/binding/YOrderEditor.h"
#include "gui/controls/base/YPopupWindow.h"
#include "gui/controls/colors/ColorElements.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/display/YLevelBarRecord.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "gui/controls/entryaids/YPianoNoteChooser.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/lists/YTreeControl.h"
#include "gui/controls/menus/YMenuBar.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/controls/standard/YPianoKeyboard.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YTabSet.h"
#include "gui/controls/standard/YXYPad.h"
#include "gui/controls/standard/YZoomer.h"
#include "storage/files/YMappedFile.h"
#include "tests/gui/controls/ColorFixtures.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/OneShot.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/gui/controls/display/DisplayFixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "values/YDoubleValue.h"

// The whole-piece teardown sweep: every control of the standard and further controls in one
// window, their events wired to other controls and to outside objects both ways, their pop-ups
// opened and closed (and some left open), then the root destroyed. The sanitizers of the build
// (address, leak, undefined) are the judges; the test itself checks what stays observable.
namespace {

// One element per kind that has a creator: each reads its own description.
constexpr const char* kDescriptions[] = {
    "<tracker id='Tracker' value='0.25'/>",
    "<vtracker id='VTracker'/>",
    "<knob id='Knob'/>",
    "<rotator id='Rotator'/>",
    "<valuebutton id='ValueButton'/>",
    "<switcher id='Switcher'/>",
    "<coloreditor id='ColorEditor' color='336699FF'/>",
    "<colorselectbutton id='ColorSelect' color='FF0000'/>",
    "<vector2deditor id='Vector' value='1;1'/>",
    "<panel id='Panel'><left><tracker id='Inner'/><button id='Plain'/></left></panel>",
    "<edit id='Edit1' text='one'/>",
    "<multilineedit id='Lines' text='a&#10;b' wraplines='0'/>",
    "<comboedit id='Combo1' text='c'><items><item text='first'/><item text='second'/></items></comboedit>",
};

// The creators are installed after the base set-up and removed in reverse order before the base
// teardown. Without them the elements in kDescriptions could not be made from their XML.
struct TeardownSweep : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    GUIElementCreators::Install();
    ColorElements::Install();
  }
  void TearDown() override {
    ColorElements::Uninstall();
    GUIElementCreators::Uninstall();
    ControlTest::TearDown();
  }

  // Every control of the piece under root; returns the controls whose events are wired.
  std::vector<YControl*> BuildAll(YControl* root) {
    new YSideLayout(root, YSideLayout::kTop);
    for (const char* xml : kDescriptions) {
      // The outer panel is the definition of root itself, so the element inside it becomes part of
      // root.
      auto description = Description(std::string("<panel>") + xml + "</panel>");
      root->ReadDefinition(*description);
    }
    new YScrollBar(root, YString("ScrollBar"));
    new YZoomer(root, YString("Zoomer"), true, 20, 20000, 0x0F, 10);
    auto* splitter = new YSplitter(root, YString("Splitter"), true);
    new YControl(splitter, YString("Cell"));
    splitter->SetGrid({1, 1});
    // The grid has to exist before a control can be given a place in it.
    splitter->SetCell({0, 0}, splitter->GetChildren().front());
    tabs = new YTabSet(root, YString("Tabs"), false);
    for (const char* text : {"One", "Two", "Three"}) tabs->AddTab(YCaptionRef(text, 0x18));
    // The two values are handed over on the spot and no other pointer to them is kept, so
    // releasing them is not up to the test.
    new YXYPad(root, YString("Pad"), YString("X"), new YDoubleValue, YString("Y"), new YDoubleValue, true, true, 4);
    // The editor refers to a value of the fixture, which is still there after the root has gone.
    auto* order = new YOrderEditor(root, YString("Order"), &orderValue);
    order->AddItem(YCaptionRef("a", 0x18), 0xFFFF0000u);
    order->AddItem(YCaptionRef("b", 0x18), 0xFF00FF00u);
    auto* selector = new YSelector(root, YString("Selector"), new YDoubleValue, true, false);
    selector->AddItem(YCaptionRef("first", 0x18));
    auto* list = new YListBox(root, YString("List"));
    auto* model = new YItemArrayModel(true);
    for (const char* text : {"a", "b", "c"}) {
      auto* item = new YCaptionListItem;
      item->GetSharedCaption().SetText(YString::FromLatin1(text));
      model->Append(item);
    }
    list->SetItemSource(model, true);
    // Adds the owning flag and keeps the other bits, so that the list takes the model and its
    // items with it.
    list->SetFlagByte(std::uint8_t(list->GetFlagByte() | YListBox::kOwnsSource));
    auto* tree = new YTreeControl(root, YString("Tree"));
    auto rootItem = std::make_unique<YTreeControlItem>(YCaptionRef("root", 0x18), YTreeControlItem::kEnabled);
    rootItem->AddChild(std::make_unique<YTreeControlItem>(YCaptionRef("leaf", 0x18), YTreeControlItem::kEnabled));
    // release() gives the whole item tree to the control; the unique_ptr no longer deletes it.
    tree->SetRoot(rootItem.release(), true);
    auto* bar = new YMenuBar(root, YString("MenuBar"));
    auto* fileMenu = new YPopupMenu(*root, YString("File"));
    fileMenu->AddItem(YString("Open"), YString(), -1, 1);
    bar->AddItem(YCaptionRef("File", 0x18), fileMenu, true, true);
    auto* meter = new YLevelBar(root, YString("Meter"));
    // The bar only points at the record. As a fixture member it serves both passes of the sweep
    // and outlives each bar.
    meter->Records.push_back(&barRecord);
    new YEdit(root, YString("Edit"), YString("text"), false);
    noteEdit = new YEdit(root, YString("NoteEdit"), YString("60 (C4)"), true);
    // Selects the 60 of the text, the part in front of the bracketed note name.
    noteEdit->SetSelection(0, 2);
    new YPianoNoteChooser(root, noteEdit);
    combo = new YComboEdit(root, YString("Combo"), YString("x"));
    YStringList texts;
    for (const char* text : {"a", "b", "c"}) texts.Add(YString::FromLatin1(text));
    combo->SetItems(texts);
    new YPianoKeyboard(root, YString("Piano"), 0);
    new YCheckBox(root, YString("Check"), YCaptionRef("check", 0x18), YBoolRef::Own());
    root->LayoutWindow();

    // Gathered after everything is built, parents before their children, and including the inner
    // parts that controls made for themselves.
    std::vector<YControl*> all;
    CollectDescendants(root, all);
    return all;
  }
  static void CollectDescendants(YControl* control, std::vector<YControl*>& out) {
    for (YControl* child : control->GetChildren()) {
      out.push_back(child);
      CollectDescendants(child, out);
    }
  }

  // These three point into the tree built last; each BuildAll sets them anew, and they must not be
  // used once the root is deleted.
  YTabSet* tabs = nullptr;
  YEdit* noteEdit = nullptr;
  YComboEdit* combo = nullptr;
  YDoubleValue orderValue;
  YTwoColorBarRecord barRecord;
};

TEST_F(TeardownSweep, EveryControlDiesCleanlyWithItsHandlersWiredBothWaysAndItsPopupsOpened) {
  // The second pass leaves the pop-ups open, so the root is destroyed while their windows are
  // still showing.
  for (const bool closePopups : {true, false}) {
    SCOPED_TRACE(closePopups ? "pop-ups closed first" : "pop-ups still open");
    auto* root = new LogControl(desktop, "Root", &log);
    root->SetSize({1200, 900});
    // The rectangle names the last pixel, so 0..1199 by 0..899 is the 1200 x 900 set above.
    ASSERT_TRUE(root->CreateNativeWindow({0, 0, 1199, 899}, false));
    root->ShowNativeWindow();
    std::vector<YControl*> all = BuildAll(root);
    // Guards against a sweep over next to nothing, for instance if the descriptions yielded no
    // controls.
    ASSERT_GT(all.size(), 60u);

    // Outside observers of every control, and every control an observer of the next one's
    // events, so handlers point out of and into the tree.
    auto outside = std::make_unique<ChangeSenders>();
    // Lives until the end of the pass, so here the controls go before their observer, the opposite
    // of outside.
    auto survivor = std::make_unique<ChangeSenders>();
    std::vector<std::string> watcherLog;
    for (std::size_t i = 0; i < all.size(); ++i) {
      outside->Watch(all[i]->Events().Changed);
      survivor->Watch(all[i]->Events().Click);
      // The watcher is a child of the control whose event it handles, so sender and handler go in
      // the same teardown. It is added after the list was gathered and is not itself in all.
      auto* watcher = new LogControl(all[i], "w", &watcherLog);
      all[i]->Events().Changed.AddHandler(watcher, &LogControl::Clicked);
      survivor->Watch(watcher->Events().Changed);
    }
    // An observer that goes before the controls it watches.
    outside.reset();

    // Pop-ups: a menu, the tab menu, a keyboard window and the colour editor's window.
    auto* menu = new YPopupMenu(*root, YString("Context"));
    menu->AddItem(YString("Cut"), YString(), -1, 1);
    menu->Show();
    tabs->ShowContextMenu();
    auto* keyboardWindow = new YPopupWindow(*root, YString("Keyboard"));
    new YOnScreenKeyboard(keyboardWindow, YString("Keys"), nullptr, false);
    keyboardWindow->LayoutWindow();
    keyboardWindow->ShowWindow();
    auto* select = dynamic_cast<YColorSelectButton*>(
        *std::find_if(all.begin(), all.end(), [](YControl* c) { return dynamic_cast<YColorSelectButton*>(c); }));
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(system->IsWindowVisible(*menu));
    ASSERT_NE(tabs->GetContextMenu(), nullptr);
    EXPECT_TRUE(system->IsWindowVisible(*tabs->GetContextMenu()));
    EXPECT_TRUE(system->IsWindowVisible(*keyboardWindow));
    bool editorOpened = false;
    // Must be started before the click. The open editor is inspected and closed while Click is
    // still running, which is why editorOpened can be checked right after it.
    OneShot cancel([&] {
      editorOpened = select->GetOpenEditor() != nullptr && system->IsWindowVisible(*select->GetOpenEditor());
      select->GetOpenEditor()->CloseWindow();
    });
    cancel.Start(5);
    select->Click({});
    EXPECT_TRUE(editorOpened);
    // The edit's context menu and keyboard, and the combo-edit's list.
    noteEdit->OpenContextMenu();
    noteEdit->OpenKeyboard();
    combo->OpenDropDown();
    ASSERT_NE(noteEdit->GetContextMenu(), nullptr);
    EXPECT_TRUE(system->IsWindowVisible(*noteEdit->GetContextMenu()));
    EXPECT_TRUE(system->IsWindowVisible(*noteEdit->GetKeyboardWindow()));
    EXPECT_TRUE(system->IsWindowVisible(combo->GetDropDown()));
    if (closePopups) {
      YPopupMenu::CloseChain(*noteEdit->GetContextMenu());
      noteEdit->GetContextMenu()->CloseWindow();
      noteEdit->GetKeyboardWindow()->CloseWindow();
      YPopupMenu::CloseChain(*menu);
      if (YPopupMenu* tabMenu = tabs->GetContextMenu()) YPopupMenu::CloseChain(*tabMenu);
      // Only hidden: the object is still needed, and the test deletes it after the root.
      keyboardWindow->HideWindow();
    }

    // Posted events of controls about to go; what ran before does not count.
    DrainGuiQueue();
    // Opening and closing the pop-ups may have raised events; from here on, any entry is a call
    // made during or after the teardown.
    watcherLog.clear();
    survivor->senders.clear();
    // Posted but not yet run: the root goes before the queue is drained, so each of these events
    // has lost its sender when its turn comes.
    for (YControl* control : all) control->Events().Changed.Post(&GlobalEventQueue(), *std::make_unique<YControlEventArgs>());
    delete root;
    // The root does not delete these two, so the test does, once in each pass. Pop-ups left open
    // go before the drain, so the queue also runs without them; closed ones go after it.
    if (!closePopups) {
      delete keyboardWindow;
      delete menu;
    }
    DrainGuiQueue();
    // The survivor watches the clicks of the controls and the changes of their watchers. A count
    // above 0 would mean that a destroyed control still sent something.
    EXPECT_EQ(survivor->Count(), 0);
    EXPECT_TRUE(watcherLog.empty());
    if (closePopups) {
      delete keyboardWindow;
      delete menu;
    }
  }
}

TEST_F(TeardownSweep, AnEventPostedForAControlThatIsThenDestroyedNeverRuns) {
  LogControl* window = MakeWindow({200, 100});
  // Both ways: the control's own event with an outside handler, and an outside event whose
  // handler is the control.
  auto* control = new LogControl(window, "C", &log);
  ChangeSenders outside;
  outside.Watch(control->Events().Changed);
  // First way: the sender is destroyed while its event waits, though its handler lives on.
  control->Events().Changed.Post(&GlobalEventQueue(), *std::make_unique<YControlEventArgs>());
  auto* source = new YButton(window, YString("Source"), YCaptionRef("s", 0x18));
  source->Events().Changed.AddHandler(control, &LogControl::Clicked);
  // Second way: the button lives on and its event waits, but the control that should handle it is
  // destroyed.
  source->Events().Changed.Post(&GlobalEventQueue(), *std::make_unique<YControlEventArgs>());
  delete control;
  DrainGuiQueue();
  EXPECT_EQ(outside.Count(), 0);
  // The control would have written to this log if its handler had run.
  EXPECT_EQ(Log(), "");
}

// Counts its own deletions.
struct Counted : YTrackedObject {
  explicit Counted(std::int32_t& deletions) : deletions(deletions) {}
  ~Counted() override { ++deletions; }
  std::int32_t& deletions;
};

// Does the same for a level bar's record; deleting it through a pointer to the base is counted
// too.
struct CountedBarRecord : YTwoColorBarRecord {
  explicit CountedBarRecord(std::int32_t& deletions) : deletions(deletions) {}
  ~CountedBarRecord() override { ++deletions; }
  std::int32_t& deletions;
};

// Does the same for an object attached to a control.
struct CountedAttachment : YOwnedObjectSlot::Object {
  explicit CountedAttachment(std::int32_t& deletions) : deletions(deletions) {}
  ~CountedAttachment() override { ++deletions; }
  std::int32_t& deletions;
};

TEST_F(TeardownSweep, WhatTheirHoldersDoNotOwnSurvivesThem) {
  struct Case {
    const char* name;
    // Builds a holder of objects, destroys it, and says how many of them were deleted.
    std::function<std::int32_t()> run;
    std::int32_t deleted;
  };
  const Case cases[] = {
      {"a display element that its owner's list lacks leaves the list alone",
       [] {
         FakeElementOwner owner;
         YDisplayElement listed;
         owner.Add(listed);
         { YDisplayElement stray; stray.Owner = &owner; }
         return std::int32_t(owner.elements.size()) - 1;
       },
       0},
      {"a tagged object of the owned kind without the owns flag survives its element",
       [] {
         std::int32_t deletions = 0;
         Counted kept(deletions);
         {
           YDisplayElement element;
           element.TaggedKind = YDisplayElement::kOwnedObjectKind;
           element.TaggedObject = &kept;
           element.OwnsTaggedObject = false;
         }
         // The result is taken before kept is destroyed at the end of the lambda, so its own end
         // is not counted; a 1 could only come from the element.
         return deletions;
       },
       0},
      {"the same with the owns flag goes with it",
       [] {
         std::int32_t deletions = 0;
         {
           YDisplayElement element;
           element.TaggedKind = YDisplayElement::kOwnedObjectKind;
           // Only the element has this pointer, so a count of 0 would also mean that the object
           // was leaked.
           element.TaggedObject = new Counted(deletions);
           element.OwnsTaggedObject = true;
         }
         return deletions;
       },
       1},
      {"a control's owned-kind attachment without the owns flag survives the control",
       [this] {
         std::int32_t deletions = 0;
         CountedAttachment kept(deletions);
         auto* control = new YControl(desktop, YString("Holder"));
         // The kind is the owned one and only the last argument says not to delete. That flag has
         // to decide, not the kind.
         control->SetAttachment(YControl::Tag("TEST"), &kept, YControl::kOwned, false);
         delete control;
         return deletions;
       },
       0},
      {"a level bar never deletes the records it shows",
       [this] {
         std::int32_t deletions = 0;
         CountedBarRecord first(deletions), second(deletions);
         auto* bar = new YLevelBar(desktop, YString("Bar"));
         // If the bar deleted its records, the result would be 2.
         bar->Records = {&first, &second};
         delete bar;
         return deletions;
       },
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.deleted) << c.name;
}

TEST_F(TeardownSweep, LayoutsLetGoOfEveryControlTheyPlaceAndTheControlsLiveOn) {
  LogControl* window = MakeWindow({400, 300});
  auto* owner = new LogControl(window, "Owner", &log);
  auto* side = new YSideLayout(owner, YSideLayout::kTop);
  auto* corner = new YCornerLayout(owner);
  auto* grid = new YGridLayout(owner, 10);
  std::vector<LogControl*> placed;
  // Makes a control as a child of the owner and gives it to a layout. The owner remains its
  // parent, so the control can outlive the layout.
  const auto add = [&](YLayout* layout) {
    placed.push_back(new LogControl(owner, "c", &log));
    layout->AddControl(*placed.back());
    return placed.back();
  };
  for (int i = 0; i < 3; ++i) add(side);
  // More cells than the grid keeps inline.
  for (int i = 0; i < 70; ++i) add(grid);
  auto* cornerControl = new LogControl(owner, "corner", &log);
  corner->SetCorner(YCornerLayout::kTopLeft, *cornerControl);
  auto* edgeControl = new LogControl(owner, "edge", &log);
  corner->AddToEdge(YCornerLayout::kBottom, *edgeControl);
  placed.push_back(cornerControl);
  placed.push_back(edgeControl);
  // Runs all three layouts on the 75 controls: 3 at the side, 70 in the grid, one in a corner and
  // one at an edge.
  owner->LayoutWindow();
  // Makes sure the flag was set at first; otherwise finding it cleared below would prove nothing.
  for (LogControl* control : placed) ASSERT_TRUE(control->HasFlag(flags::kPlacedByLayout));

  // Deletes the layouts alone. side, corner and grid are dangling from here on and are not used
  // again.
  owner->DeleteLayouts();
  for (LogControl* control : placed) {
    EXPECT_FALSE(control->HasFlag(flags::kPlacedByLayout));
    // A control that kept this pointer would reach into a deleted layout when it is placed anew or
    // destroyed.
    EXPECT_EQ(control->GetPlacingLayout(), nullptr);
  }
  // A new layout takes them, and the owner's destruction finds nothing stale.
  auto* again = new YSideLayout(owner, YSideLayout::kLeft);
  for (LogControl* control : placed) again->AddControl(*control);
  // Takes the controls and the new layout with it; a second deletion or a leftover pointer would
  // show up in the sanitizers.
  delete owner;
  EXPECT_TRUE(window->GetChildren().empty());
}

TEST(MappedFileTeardown, AClosedMappingLeavesNoViewAndTheFileCanGo) {
  TemporaryFolder folder;
  folder.Write("mapped.bin", std::string(8192, 'k'));
  const std::string path = folder.Native("mapped.bin");
  // Looks for the file's path among the mappings Linux lists for this process. The list is read
  // anew at each call, so the same check serves before and after closing.
  const auto mapped = [&path] {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find(path) != std::string::npos) return true;
    return false;
  };
  {
    auto file = std::make_unique<YMappedFile>();
    file->Open(folder.Path("mapped.bin"));
    char bytes[4];
    ASSERT_EQ(file->Read(bytes, 4), 4);
    // Shows that the check can see the mapping at all; only then does its absence below mean
    // something.
    EXPECT_TRUE(mapped());
    // Destroying the object, without a separate close call, has to end the mapping.
    file.reset();
  }
  EXPECT_FALSE(mapped());
  std::error_code error;
  // remove returns true only if a file was really deleted; with the error argument a failure is
  // reported instead of thrown.
  EXPECT_TRUE(std::filesystem::remove(path, error)) << error.message();
}

}  // namespace
