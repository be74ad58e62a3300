#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "presets/manager/CollectionFileObserver.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetHeader.h"
#include "presets/manager/PresetItems.h"
#include "presets/window/YPresetsWindow.h"
#include "support/ExpectException.h"
#include "tests/gui/controls/TreeFixtures.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace {

// "kick,snare" for the list's rows.
std::string ListedNames(const YPresetsWindow& window) {
  std::string text;
  const YListModel* rows = window.GetList().GetItemSource();
  for (std::int32_t i = 0; rows != nullptr && i < rows->GetItemCount(); ++i)
    text += (i == 0 ? "" : ",") + Printable(rows->GetItem(i)->GetText());
  return text;
}

std::string CaptionOf(const YTreeItem& item) { return Printable(item.GetCaption().GetText()); }

// A collection "ytest" in the test's data folder and a manager bound to it, in a headless desktop.
class PresetsWindowTest : public TreeWindowTest {
 protected:
  void SetUp() override {
    TreeWindowTest::SetUp();
    dataFolder.MakeFolder("Tessvane");
    // The random names' own lists, so that no installed copy is needed (the first line is never drawn).
    dataFolder.Write("Tessvane/WORDLIST1.txt", "-\nbright\nwarm\ndeep\n");
    dataFolder.Write("Tessvane/WORDLIST2.txt", "-\npad\nlead\nbass\n");
  }
  void TearDown() override {
    manager.ClosePresetsWindow();
    TreeWindowTest::TearDown();
  }
  void Write(const std::string& xml) {
    dataFolder.Write("Tessvane/ytest.presets", "<ytestpresets>" + xml + "</ytestpresets>");
    manager.SetKind(&owner, YString("ytest"), nullptr, YString());
  }
  std::unique_ptr<YPresetsWindow> Open() { return std::make_unique<YPresetsWindow>(manager, window); }
  // The fixture's window laid out, Drums listed and its second row, snare, selected.
  std::unique_ptr<YPresetsWindow> OpenOnSnare() {
    Write(kFixture);
    std::unique_ptr<YPresetsWindow> presets = Open();
    presets->LayoutWindow();
    presets->GetTree().SelectRow(2, true);
    DrainGuiQueue();
    presets->GetList().SetSelectedRow(1, false);
    return presets;
  }
  static constexpr const char* kFixture =
      "<preset name=\"p0\" value=\"0\"/>"
      "<Directory Name=\"Drums\"><preset name=\"kick\" info=\"drum kick\" Favourite=\"1\" value=\"1\"/>"
      "<preset name=\"snare\" value=\"2\"/><Directory Name=\"Deep\"><preset name=\"loop\" value=\"3\"/></Directory>"
      "</Directory><Directory Name=\"Bass\"><preset name=\"b1\" value=\"4\"/></Directory>";

  ValueOwner owner;
  YPresetManager manager;
};

TEST_F(PresetsWindowTest, OpensOnTheRootWithCountsAndSearchFilters) {
  Write(kFixture);
  std::unique_ptr<YPresetsWindow> presets = Open();
  EXPECT_EQ(Printable(presets->GetName()), "Presets_ytest");
  EXPECT_TRUE(presets->HasNamedPresets());
  EXPECT_FALSE(presets->IsAutoOpen());
  ASSERT_NE(presets->GetSearch(), nullptr);
  ASSERT_NE(presets->GetInfo(), nullptr);
  YTreeItem& root = *presets->GetTree().GetRootItem();
  EXPECT_EQ(presets->GetTree().GetRowCount(), 4) << "Root, Bass, Drums, Deep";
  EXPECT_EQ(CaptionOf(root), "<p singleline=1>Root <alpha value=120><i>(5)");
  EXPECT_EQ(ListedNames(*presets), "p0");

  struct Row {
    const char* search;
    const char* listed;
    const char* rootCaption;
  };
  for (const Row row : {Row{"kick|snare", "kick,snare", "(2 of 5)"}, Row{"drum KICK", "kick", "(1 of 5)"},
                        Row{"", "p0", "(5)"}}) {
    SCOPED_TRACE(row.search);
    presets->GetSearch()->SetText(YString::FromLatin1(row.search));
    presets->Actualise();
    EXPECT_EQ(ListedNames(*presets), row.listed);
    EXPECT_EQ(CaptionOf(root), std::string("<p singleline=1>Root <alpha value=120><i>") + row.rootCaption);
  }

  // Drums, selected in the tree, lists its own presets; a selected row shows its information and
  // a load recalls it.
  presets->GetTree().SelectRow(2, true);
  DrainGuiQueue();
  EXPECT_EQ(ListedNames(*presets), "kick,snare");
  presets->GetList().SetSelectedRow(0, true);
  DrainGuiQueue();
  EXPECT_EQ(Printable(presets->GetInfo()->GetText()), "drum kick");
  EXPECT_TRUE(presets->LoadSelected());
  EXPECT_EQ(owner.recalled, std::vector<std::string>{"1"});
}

// A preset dragged from Drums over the tree to Bass: the tree follows the mouse, the drop moves the
// preset, and the drag's end lists Drums again, without it.
TEST_F(PresetsWindowTest, ADraggedPresetMovesAndTheListedFolderComesBack) {
  std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
  ASSERT_EQ(Printable(presets->GetListedFolder()->GetName()), "Drums");
  const YPoint bass{40, presets->GetTree().GetRowRect(1).top + 2};
  EXPECT_EQ(presets->GetTree().OnDragOver(&presets->GetList(), YString("preset"), bass), 1);
  EXPECT_EQ(Printable(presets->GetTree().GetSelectedItem()->GetName()), "Bass");
  EXPECT_EQ(presets->GetTree().AcceptDrop(&presets->GetList(), YString("preset"), bass), 1);
  presets->GetList().OnDragFinished(&presets->GetTree(), YString("preset"), bass, true);
  EXPECT_EQ(Printable(presets->GetTree().GetSelectedItem()->GetName()), "Drums");
  EXPECT_EQ(ListedNames(*presets), "kick");
  YPresetManager reader;
  reader.SetKind(&owner, YString("ytest"), nullptr, YString());
  reader.LoadPresets();
  YXMLItem* bassFolder = reader.GetCollection().GetFirstSubItem()->GetNext()->GetNext();
  ASSERT_NE(bassFolder, nullptr);
  EXPECT_EQ(Printable(bassFolder->GetAttributeString(YHashedName("Name"), YString())), "Bass");
  EXPECT_EQ(bassFolder->GetSubItemCount(), 2) << "b1 and snare";

  DrainGuiQueue();
}

// The folders of the collection file, "Bass{},Drums{Deep{}}" in file order.
std::string SavedFolders(YXMLItem& folder) {
  std::string text;
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName() != YString("Directory")) continue;
    text += (text.empty() ? "" : ",") + Printable(child->GetAttributeString(YHashedName("Name"), YString())) + "{" +
            SavedFolders(*child) + "}";
  }
  return text;
}

TEST_F(PresetsWindowTest, FoldersAreCreatedRenamedAndDeleted) {
  Write(kFixture);
  std::unique_ptr<YPresetsWindow> presets = Open();
  presets->LayoutWindow();
  const auto saved = [this] {
    YPresetManager reader;
    reader.SetKind(&owner, YString("ytest"), nullptr, YString());
    reader.LoadPresets();
    return SavedFolders(reader.GetCollection());
  };
  // The root is selected: a new folder, accepted as proposed, goes last below it, selected.
  {
    dialog_test::WhileModal accept([] { dialog_test::NewestWindow()->EndModal(1); });
    presets->CreateFolder();
  }
  EXPECT_EQ(Printable(presets->GetTree().GetSelectedItem()->GetName()), "New folder ");
  EXPECT_EQ(saved(), "Drums{Deep{}},Bass{},New folder {}");
  {
    dialog_test::WhileModal cancel([] { dialog_test::NewestWindow()->EndModal(2); });
    presets->CreateFolder();
  }
  EXPECT_EQ(saved(), "Drums{Deep{}},Bass{},New folder {}") << "cancelled";
  {
    dialog_test::WhileModal accept([] { dialog_test::NewestWindow()->EndModal(1); });
    presets->RenameFolder();
  }
  EXPECT_EQ(saved(), "Drums{Deep{}},Bass{},New folder {}") << "renamed to the same name";

  // Drums is deleted with its presets and sub-folder; the root is selected again.
  presets->GetTree().SetCurrentItem(presets->GetTree().GetRootItem()->GetFolder(1));
  ASSERT_EQ(Printable(presets->GetTree().GetSelectedItem()->GetName()), "Drums");
  RecordedBoxes boxes;
  presets->DeleteFolder();
  EXPECT_EQ(saved(), "Bass{},New folder {}");
  EXPECT_EQ(presets->GetTree().GetSelectedItem(), presets->GetTree().GetRootItem());
  EXPECT_EQ(presets->GetTree().GetRowCount(), 3);
  // The root is neither renamed nor deleted.
  presets->DeleteFolder();
  presets->RenameFolder();
  EXPECT_EQ(saved(), "Bass{},New folder {}");
  DrainGuiQueue();
}

// The file's Drums folder, read by the reader.
YXMLItem* ReadDrums(YPresetManager& reader, ValueOwner& owner) {
  reader.SetKind(&owner, YString("ytest"), nullptr, YString());
  reader.LoadPresets();
  return reader.GetCollection().GetFirstSubItem()->GetNext();
}

// "name*[info]" for each preset of the file's Drums folder, "*" for a favourite.
std::string SavedDrums(ValueOwner& owner) {
  YPresetManager reader;
  YXMLItem* drums = ReadDrums(reader, owner);
  std::string text;
  for (YXMLItem* child = drums->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName() != YString("preset")) continue;
    text += (text.empty() ? "" : ",") + Printable(child->GetAttributeString(YHashedName("name"), YString()));
    if (child->GetAttributes().Find(YHashedName("Favourite")) != nullptr) text += "*";
    text += "[" + Printable(child->GetAttributeString(YHashedName("info"), YString())) + "]";
  }
  return text;
}

// The next save of a collection fails as a read-only file would.
class FailingSave {
 public:
  FailingSave() : previous(SetCollectionFileObserver(&Fail)) {}
  ~FailingSave() { SetCollectionFileObserver(previous); }

 private:
  static void Fail(const YString&) {
    SetCollectionFileObserver(nullptr);
    throw YException(YString("Could not write the file."));
  }
  YCollectionFileObserver previous;
};

TEST_F(PresetsWindowTest, ListActionsChangeTheFileAndAFailureShowsTheFile) {
  std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
  RecordedBoxes boxes;

  presets->ToggleFavourite();
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick],snare*[]");
  {
    dialog_test::WhileModal accept([] { dialog_test::NewestWindow()->EndModal(1); });
    presets->RenameSelected();
  }
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick],snare*[]") << "renamed as it was";
  presets->GetList().SetSelectedRow(0, false);
  {
    dialog_test::WhileModal accept([] { dialog_test::NewestWindow()->EndModal(1); });
    presets->EditInformation();
  }
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick],snare*[]");
  presets->MoveSelectedPreset(1);
  EXPECT_EQ(SavedDrums(owner), "snare*[],kick*[drum kick]");
  EXPECT_EQ(ListedNames(*presets), "snare,kick");

  // A name with mark-up is asked about as text.
  presets->GetList().SetSelectedRow(1, false);
  presets->GetSelectedPreset()->SetAttribute(YHashedName("name"), TextValue(YString("<cred>k&<br>x")));
  presets->DeleteSelected();
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0],
            "Are you sure you want to delete the selected preset <cred>&lt;cred&gt;k&amp; x</cred> ?");
  EXPECT_EQ(SavedDrums(owner), "snare*[]");
  EXPECT_EQ(ListedNames(*presets), "snare");
  EXPECT_EQ(presets->GetList().GetSelectedRow(), 0) << "the row above takes the deleted one's place";

  // A save that fails shows the error, and the window shows the file again: snare is still a
  // favourite there.
  {
    const FailingSave failing;
    presets->ToggleFavourite();
  }
  EXPECT_EQ(boxes.errors, std::vector<std::string>{"Could not write the file."});
  EXPECT_EQ(SavedDrums(owner), "snare*[]");
  YXMLItem* drums = manager.GetCollection().GetFirstSubItem()->GetNext();
  EXPECT_NE(drums->GetFirstSubItem()->GetAttributes().Find(YHashedName("Favourite")), nullptr)
      << "the collection was read again";
  EXPECT_EQ(presets->GetTree().GetSelectedItem(), presets->GetTree().GetRootItem());
  DrainGuiQueue();
}

// A row dragged within the list moves its preset in the file; moving is off wherever rows do not
// stand for the folder's presets in collection order.
TEST_F(PresetsWindowTest, RowsDraggedWithinTheListMoveTheirPresets) {
  std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
  YListBox& list = presets->GetList();
  ASSERT_TRUE(presets->AreRowsMovable());
  list.SetSelectedRow(0, false);
  // No style here gives the rows a height: 16 pixels.
  list.SetItemHeight(16);
  list.UpdateRowHeight();
  const YPoint onSnare{list.GetItemRect(1).left + 4, list.GetItemRect(1).top + 2};
  EXPECT_EQ(list.OnDragOver(&list, YString("preset"), onSnare), 1);
  EXPECT_EQ(list.AcceptDrop(&list, YString("preset"), onSnare), 1);
  list.OnDragFinished(&list, YString("preset"), onSnare, true);
  EXPECT_EQ(SavedDrums(owner), "snare[],kick*[drum kick]");
  EXPECT_EQ(ListedNames(*presets), "snare,kick");
  DrainGuiQueue();
  // Dragged back and dropped on the tree: nothing moves within the folder.
  list.SetSelectedRow(1, false);
  const YPoint onFirst{list.GetItemRect(0).left + 4, list.GetItemRect(0).top + 2};
  list.OnDragOver(&list, YString("preset"), onFirst);
  list.OnDragFinished(&presets->GetTree(), YString("preset"), onFirst, false);
  EXPECT_EQ(SavedDrums(owner), "snare[],kick*[drum kick]");
  DrainGuiQueue();

  struct Row {
    const char* what;
    std::function<void()> set;
    std::function<void()> reset;
  };
  YButtonInfo* favourites = FindButtonInfo(list, YString("ShowFavourite"));
  YButtonInfo* sorted = FindButtonInfo(list, YString("Sort"));
  YButtonInfo* autoOpen = FindButtonInfo(presets->GetTree(), YString("AutoOpen"));
  for (const Row& row :
       {Row{"search", [&] { presets->GetSearch()->SetText(YString("k")); }, [&] { presets->GetSearch()->SetText(YString()); }},
        Row{"favourites", [&] { *favourites->GetSwitchedState() = 1; }, [&] { *favourites->GetSwitchedState() = 0; }},
        Row{"sorted", [&] { *sorted->GetSwitchedState() = 1; }, [&] { *sorted->GetSwitchedState() = 0; }},
        Row{"auto-open over Deep", [&] { *autoOpen->GetSwitchedState() = 1; }, [&] { *autoOpen->GetSwitchedState() = 0; }}}) {
    SCOPED_TRACE(row.what);
    row.set();
    presets->Actualise();
    EXPECT_FALSE(presets->AreRowsMovable());
    list.SetSelectedRow(0, false);
    list.OnDragOver(&list, YString("preset"), onSnare);
    EXPECT_EQ(list.AcceptDrop(&list, YString("preset"), onSnare), 0);
    row.reset();
    presets->Actualise();
    EXPECT_TRUE(presets->AreRowsMovable());
  }
  EXPECT_EQ(SavedDrums(owner), "snare[],kick*[drum kick]");
  DrainGuiQueue();
}

// The ids of the caption-row descriptions on a control, in order.
std::string HeaderIds(const YControl& on) {
  std::string text;
  for (const auto& object : on.GetAttachedObjects())
    if (auto* info = dynamic_cast<YButtonInfo*>(object.get())) text += (text.empty() ? "" : ",") + Printable(info->name);
  return text;
}

// A press of a caption-row button: a switch changes its state first.
void Press(const YControl& on, const char* id) {
  YButtonInfo* info = FindButtonInfo(on, YString::FromLatin1(id));
  ASSERT_NE(info, nullptr) << id;
  if ((info->stateFlags & YButtonInfo::kSwitchable) != 0) *info->GetSwitchedState() ^= 1;
  YControlEventArgs args;
  info->Used.ExecuteImmediately(args);
}

TEST_F(PresetsWindowTest, TheHeaderButtonsSwitchListAndStep) {
  Write(kFixture);
  std::unique_ptr<YPresetsWindow> presets = Open();
  EXPECT_EQ(HeaderIds(*presets), "Backup,Restore");
  EXPECT_EQ(HeaderIds(presets->GetTree()), "AutoOpen,OpenAll,CloseAll");
  EXPECT_EQ(HeaderIds(presets->GetList()), "Favourite,ShowFavourite,Sort,RandomPreset,Previous,Next");
  EXPECT_EQ(HeaderIds(*presets->GetInfo()), "Edit");
  for (const char* id : {"Backup", "Restore"})
    EXPECT_NE(FindButtonInfo(*presets, YString::FromLatin1(id))->stateFlags & YButtonInfo::kEnabled, 0) << id;

  // Close all keeps the root open and Drums' Deep as it was; Open all shows every folder.
  YPresetFolderTree& tree = presets->GetTree();
  Press(tree, "CloseAll");
  EXPECT_EQ(tree.GetRowCount(), 3) << "Root, Bass, Drums";
  Press(tree, "OpenAll");
  EXPECT_EQ(tree.GetRowCount(), 4);
  Press(tree, "AutoOpen");
  EXPECT_TRUE(presets->IsAutoOpen());
  EXPECT_NE(tree.GetTreeFlags() & YTreeControl::kOpenOnClick, 0);
  Press(tree, "AutoOpen");
  EXPECT_EQ(tree.GetTreeFlags() & YTreeControl::kOpenOnClick, 0);

  // In Drums with its sub-folder's loop: the favourites only, then sorted by caption.
  tree.SelectRow(2, true);
  DrainGuiQueue();
  presets->GetList().SetSelectedRow(1, false);
  Press(presets->GetList(), "Favourite");
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick],snare*[]");
  presets->GetList().SetSelectedRow(0, false);
  Press(presets->GetList(), "Favourite");
  Press(presets->GetList(), "ShowFavourite");
  EXPECT_EQ(ListedNames(*presets), "snare");
  Press(presets->GetList(), "ShowFavourite");
  presets->GetSearch()->SetText(YString("k|o|s"));
  presets->Actualise();
  EXPECT_EQ(ListedNames(*presets), "kick,snare,loop") << "the subtree's";
  Press(presets->GetList(), "Sort");
  EXPECT_EQ(ListedNames(*presets), "kick,loop,snare");
  Press(presets->GetList(), "Sort");
  EXPECT_EQ(ListedNames(*presets), "kick,snare,loop");
  EXPECT_EQ(SavedDrums(owner), "kick[drum kick],snare*[]") << "sorting writes nothing";

  // The steps recall: Next from kick, Previous back, a random row.
  presets->GetList().SetSelectedRow(0, false);
  Press(presets->GetList(), "Next");
  Press(presets->GetList(), "Previous");
  Press(presets->GetList(), "RandomPreset");
  ASSERT_EQ(owner.recalled.size(), 3u);
  EXPECT_EQ(owner.recalled[0], "2");
  EXPECT_EQ(owner.recalled[1], "1");
  DrainGuiQueue();
}

// The current preset's folder and row are selected at opening, and again after a saved state
// named another folder; a state whose folder is gone restores the rest.
TEST_F(PresetsWindowTest, TheCurrentPresetIsSelectedAgainAfterTheSavedState) {
  Write(kFixture);
  YXMLItem saved(YString("ControlState"));
  {
    std::unique_ptr<YPresetsWindow> presets = Open();
    presets->LayoutWindow();
    presets->GetTree().SelectRow(1, true);
    DrainGuiQueue();
    ASSERT_EQ(ListedNames(*presets), "b1");
    presets->GetList().SetSelectedRow(0, false);
    EXPECT_TRUE(presets->SaveState(saved));
    EXPECT_EQ(presets->GetPendingPreset(), nullptr);
  }
  const auto selection = [](const YPresetsWindow& presets) {
    const YXMLItem* preset = presets.GetSelectedPreset();
    return Printable(presets.GetTree().GetSelectedItem()->GetName()) + "/" +
           (preset != nullptr ? Printable(preset->GetAttributeString(YHashedName("name"), YString())) : "-");
  };
  {
    // Without a current preset the state decides.
    std::unique_ptr<YPresetsWindow> presets = Open();
    presets->LoadState(saved);
    DrainGuiQueue();
    EXPECT_EQ(selection(*presets), "Bass/b1");
  }
  manager.LoadPresets();
  YXMLItem* snare = manager.GetCollection().GetFirstSubItem()->GetNext()->GetFirstSubItem()->GetNext();
  ASSERT_EQ(Printable(snare->GetAttributeString(YHashedName("name"), YString())), "snare");
  manager.MakeCurrent(*snare);
  {
    std::unique_ptr<YPresetsWindow> presets = Open();
    EXPECT_EQ(selection(*presets), "Drums/snare") << "at opening";
    EXPECT_EQ(presets->GetPendingPreset(), snare);
    presets->LoadState(saved);
    DrainGuiQueue();
    EXPECT_EQ(selection(*presets), "Drums/snare") << "after the state's Bass";
    EXPECT_EQ(presets->GetPendingPreset(), nullptr);
  }
  // Bass is gone from the file: the state names no folder, and no preset is current any more.
  Write("<Directory Name=\"Drums\"><preset name=\"kick\" value=\"1\"/></Directory>");
  manager.GetCurrentPreset() = YCurrentPreset{};
  {
    std::unique_ptr<YPresetsWindow> presets = Open();
    presets->LoadState(saved);
    DrainGuiQueue();
    EXPECT_EQ(selection(*presets), "/-") << "the root, with nothing to list";
  }
}

// The button rows ("Buttons") of a column, rows apart by "|", each button as describe gives it.
std::string ButtonRows(const YControl& column, const std::function<std::string(YControl&)>& describe) {
  std::string text;
  for (const YControl* row : column.GetChildren()) {
    if (row->GetName() != YString("Buttons")) continue;
    if (!text.empty()) text += "|";
    std::string buttons;
    for (YControl* button : row->GetChildren()) buttons += (buttons.empty() ? "" : ",") + describe(*button);
    text += buttons;
  }
  return text;
}

// The ids of the list's button rows, "upper|lower", a disabled button in brackets.
std::string ListButtonRows(const YPresetsWindow& presets) {
  return ButtonRows(*presets.GetList().GetParent(), [](YControl& button) {
    const std::string id = Printable(button.GetName());
    return button.HasFlag(flags::kEnabled) ? id : "[" + id + "]";
  });
}

// The names of the file's Drums children, folders and presets alike.
std::string SavedDrumsOrder(ValueOwner& owner) {
  YPresetManager reader;
  YXMLItem* drums = ReadDrums(reader, owner);
  std::string text;
  for (YXMLItem* child = drums->GetFirstSubItem(); child != nullptr; child = child->GetNext())
    text += (text.empty() ? "" : ",") + Printable(child->GetAttributeString(YHashedName("name"), YString()));
  return text;
}

// The folder column's button rows as "id:caption"; each help text names its button's caption.
std::string FolderButtonRows(const YPresetsWindow& presets) {
  return ButtonRows(*presets.GetTree().GetParent(), [](YControl& button) {
    auto* shown = dynamic_cast<YTextControl*>(&button);
    const std::string caption = shown != nullptr ? Printable(shown->GetCaptionRef()->GetText()) : "";
    const bool named = Printable(button.GetHelpText()).find(caption + "</name>") != std::string::npos;
    return Printable(button.GetName()) + ":" + caption + (named ? "" : "(help?)");
  });
}

TEST_F(PresetsWindowTest, TheFolderButtonsAndTheDesignersTransferButtons) {
  struct Row {
    bool designer;
    const char* rows;
  };
  const Row rows[] = {
      {false, "add:Add,rename:Rename,delete:Delete|export:Export,import:Import"},
      {true, "add:Add,rename:Rename,delete:Delete|export:Export,import:Import,importall:Import all,importall:Authors"},
  };
  for (const Row& row : rows) {
    SetDesignerModeForTests(row.designer);
    Write(kFixture);
    std::unique_ptr<YPresetsWindow> presets = Open();
    EXPECT_EQ(FolderButtonRows(*presets), row.rows) << row.designer;
  }
  SetDesignerModeForTests(false);
}

TEST_F(PresetsWindowTest, TheDesignersToolsAddRenameAndSortForGood) {
  {
    std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
    EXPECT_EQ(ListButtonRows(*presets), "load,add,rename,replace,delete|OnlinePresetExchange,OnlinePresetExchange");
  }
  SetDesignerModeForTests(true);
  std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
  EXPECT_EQ(ListButtonRows(*presets),
            "load,add,add,randomrename,rename,replace,delete,sort|OnlinePresetExchange,OnlinePresetExchange");

  // A random name for snare, its information kept; then the folder sorted for good, its
  // sub-folder among the presets by name.
  presets->GetSelectedPreset()->SetAttribute(YHashedName("info"), TextValue(YString("kept")));
  presets->RenameSelectedAtRandom();
  const std::string drawn = Printable(presets->GetSelectedPreset()->GetAttributeString(YHashedName("name"), YString()));
  EXPECT_NE(drawn, "snare");
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick]," + drawn + "[kept]");
  presets->GetSelectedPreset()->SetAttribute(YHashedName("name"), TextValue(YString("a snare")));
  presets->SortFolder();
  EXPECT_EQ(SavedDrumsOrder(owner), "a snare,Deep,kick");
  EXPECT_EQ(ListedNames(*presets), "a snare,kick");

  // Auto-open over Drums lists Deep's loop too: no permanent sort then.
  *FindButtonInfo(presets->GetTree(), YString("AutoOpen"))->GetSwitchedState() = 1;
  presets->Actualise();
  EXPECT_EQ(ListButtonRows(*presets),
            "load,add,add,randomrename,rename,replace,delete,[sort]|OnlinePresetExchange,OnlinePresetExchange");
  *FindButtonInfo(presets->GetTree(), YString("AutoOpen"))->GetSwitchedState() = 0;
  presets->Actualise();

  // A random add stores the owner's settings under a new name and makes it current.
  owner.value = YString("9");
  presets->AddRandomPreset();
  const std::string added = Printable(manager.GetCurrentPreset().name);
  EXPECT_FALSE(added.empty());
  EXPECT_EQ(SavedDrumsOrder(owner), "a snare,Deep,kick," + added);
  SetDesignerModeForTests(false);

  // Submit and Download show the file as it is, from the root.
  presets->Actualise();
  presets->GetList().SetSelectedRow(0, false);
  presets->SubmitSelected();
  EXPECT_EQ(presets->GetTree().GetSelectedItem(), presets->GetTree().GetRootItem());
  presets->GetTree().SelectRow(2, true);
  DrainGuiQueue();
  presets->DownloadPresets();
  EXPECT_EQ(presets->GetTree().GetSelectedItem(), presets->GetTree().GetRootItem());
  EXPECT_EQ(SavedDrumsOrder(owner), "a snare,Deep,kick," + added);
  DrainGuiQueue();
}

// The settings of each preset of the file's Drums folder, "name=value".
std::string SavedDrumValues(ValueOwner& owner) {
  YPresetManager reader;
  YXMLItem* drums = ReadDrums(reader, owner);
  std::string text;
  YPresetList presets;
  CollectPresetItems(*drums, presets, false);
  for (YXMLItem* preset : presets) {
    if (preset->GetParent() != drums) continue;
    YXMLItem unpacked(YString("preset"));
    const bool packed = preset->GetAttributes().Find(YHashedName("compressed")) != nullptr;
    if (packed) UnpackPresetItem(*preset, unpacked);
    text += (text.empty() ? "" : ",") + Printable(preset->GetAttributeString(YHashedName("name"), YString())) + "=" +
            Printable((packed ? unpacked : *preset).GetAttributeString(YHashedName("value"), YString()));
  }
  return text;
}

// The name asker gets the proposed name and gives back "new"; cancelled while refusing.
bool refuseName = false;
std::string proposedName;
bool AnswerNew(YControl*, YString& name, YString&) {
  proposedName = Printable(name);
  name = YString("new");
  return !refuseName;
}

TEST_F(PresetsWindowTest, AddAndReplaceStoreTheOwnersSettings) {
  std::unique_ptr<YPresetsWindow> presets = OpenOnSnare();
  RecordedBoxes boxes;
  SetPresetNameAsker(&AnswerNew);
  owner.value = YString("9");
  refuseName = true;
  presets->AddPreset();
  EXPECT_EQ(SavedDrumValues(owner), "kick=1,snare=2") << "refused";
  EXPECT_EQ(manager.GetCollection().GetFirstSubItem()->GetNext()->GetSubItemCount(), 3);
  refuseName = false;
  presets->AddPreset();
  EXPECT_EQ(proposedName, "snare") << "the selected row's name";
  EXPECT_EQ(SavedDrumValues(owner), "kick=1,snare=2,new=9");
  EXPECT_EQ(Printable(manager.GetCurrentPreset().name), "new");
  EXPECT_EQ(Printable(manager.GetCurrentPreset().presetID), "Drums~new");

  presets->Actualise();
  presets->GetList().SetSelectedRow(0, false);
  owner.value = YString("7");
  presets->ReplaceSelected();
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0], "Are you sure you want to replace the selected preset <cred>kick</cred> ?");
  EXPECT_EQ(SavedDrumValues(owner), "kick=7,snare=2,new=9");
  EXPECT_EQ(SavedDrums(owner), "kick*[drum kick],snare[],new[]") << "name, information and favourite kept";
  EXPECT_EQ(Printable(manager.GetCurrentPreset().name), "kick");
  SetPresetNameAsker(nullptr);
  DrainGuiQueue();
}

// Previous and Next wrap around the listed rows and recall each; Clear empties the search.
TEST_F(PresetsWindowTest, StepsWrapAroundTheListAndRecall) {
  Write(kFixture);
  std::unique_ptr<YPresetsWindow> presets = Open();
  presets->GetSearch()->SetText(YString("kick|snare|b1"));
  presets->Actualise();
  ASSERT_EQ(ListedNames(*presets), "kick,snare,b1");
  struct Row {
    std::int32_t step;
    std::int32_t selected;
  };
  for (const Row row : {Row{-1, 1}, Row{1, 2}, Row{1, 0}, Row{-1, 2}}) {
    presets->StepSelection(row.step);
    EXPECT_EQ(presets->GetList().GetSelectedRow(), row.selected);
  }
  EXPECT_EQ(owner.recalled, (std::vector<std::string>{"2", "4", "1", "4"}));
  presets->SelectRandom();
  EXPECT_EQ(owner.recalled.size(), 5u);
  presets->ClearSearch();
  EXPECT_EQ(ListedNames(*presets), "p0");
  DrainGuiQueue();
}

TEST_F(PresetsWindowTest, CollectionsDecideTheControlsAndAutoOpen) {
  Write("<Directory Name=\"empty\"/>");
  {
    std::unique_ptr<YPresetsWindow> presets = Open();
    EXPECT_FALSE(presets->HasNamedPresets());
    EXPECT_EQ(presets->GetSearch(), nullptr);
    EXPECT_EQ(presets->GetInfo(), nullptr);
    EXPECT_FALSE(presets->LoadSelected());
  }
  struct Row {
    std::int32_t folders;
    bool autoOpen;
    std::int32_t rows;
  };
  for (const Row row : {Row{19, false, 20}, Row{20, true, 11}}) {
    SCOPED_TRACE(row.folders);
    // Ten top-level folders, the rest inside the first.
    std::string xml = "<Directory Name=\"f0\">";
    for (std::int32_t i = 10; i < row.folders; ++i) xml += "<Directory Name=\"in" + std::to_string(i) + "\"/>";
    xml += "</Directory>";
    for (std::int32_t i = 1; i < 10; ++i) xml += "<Directory Name=\"f" + std::to_string(i) + "\"/>";
    Write(xml + "<preset name=\"p\" value=\"1\"/>");
    std::unique_ptr<YPresetsWindow> presets = Open();
    EXPECT_EQ(presets->IsAutoOpen(), row.autoOpen);
    EXPECT_EQ(presets->GetTree().GetRowCount(), row.rows);
  }
}

TEST_F(PresetsWindowTest, AFolderWithoutANameRaisesBeforeAnyWindow) {
  Write("<Directory/><preset name=\"p\" value=\"1\"/>");
  ExpectYException([&] { Open(); }, "Could not find required attribute (Name).");
}

// Another instance rewrote the file: the next read of the manager's (a step, a store, the
// randomizer) replaces every item, and the open window shows the new collection.
TEST_F(PresetsWindowTest, AFileReadAnewIsShownFromTheRoot) {
  Write(kFixture);
  const YPresetsWindowService service;
  ASSERT_TRUE(manager.TogglePresetsWindow(window));
  auto* presets = dynamic_cast<YPresetsWindow*>(manager.GetPresetsWindow());
  ASSERT_NE(presets, nullptr);
  presets->GetTree().SelectRow(2, true);
  DrainGuiQueue();
  ASSERT_EQ(ListedNames(*presets), "kick,snare");
  dataFolder.Write("Tessvane/ytest.presets",
                   "<ytestpresets><Directory Name=\"Keys\"><preset name=\"organ\" value=\"7\"/></Directory>"
                   "<preset name=\"lone\" value=\"8\"/></ytestpresets>");
  manager.LoadPresets();
  EXPECT_EQ(presets->GetTree().GetSelectedItem(), presets->GetTree().GetRootItem());
  EXPECT_EQ(presets->GetTree().GetRowCount(), 2) << "Root, Keys";
  EXPECT_EQ(ListedNames(*presets), "lone");
  presets->GetTree().SelectRow(1, true);
  DrainGuiQueue();
  EXPECT_EQ(ListedNames(*presets), "organ");
}

TEST_F(PresetsWindowTest, ThePresetsButtonTogglesTheWindow) {
  Write(kFixture);
  const YPresetsWindowService service;
  EXPECT_TRUE(manager.TogglePresetsWindow(window));
  EXPECT_NE(manager.GetPresetsWindow(), nullptr);
  EXPECT_TRUE(manager.TogglePresetsWindow(window));
  EXPECT_EQ(manager.GetPresetsWindow(), nullptr);
}

}  // namespace
