/*
 * Checks the file selector through its own methods, without mouse or keys: filtering and sorting,
 * dropped files, stepping and random choice, events, saved state and help. The fixture writes a
 * small folder tree, and each selector it makes is attached to one shared event log. Selecting a
 * folder in the tree leads to a new listing and to events that arrive through the GUI queue, so
 * the log drains the queue before it is read. Reading also empties the log, which is why some
 * tests read it once and drop the result before the step they examine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/selector/FileIcons.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YStringList.h"
#include "storage/tree/YXMLItem.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace file_selector_test {

using selector_test::SelectorTest;

// What the selector raises, as "dir", "click", "chosen" and "change".
struct SelectorEvents : EntryLog {
  // The handlers are bound to this object's address, so it has to stay in place while the selector
  // can raise events. Several selectors may share one log, and their entries then mix.
  void Attach(YFileSelector& selector) {
    selector.DirectoryChanged.AddHandler(this, &SelectorEvents::Directory);
    selector.FileClicked.AddHandler(this, &SelectorEvents::Clicked);
    selector.FileChosen.AddHandler(this, &SelectorEvents::Chosen);
    selector.Events().Changed.AddHandler(this, &SelectorEvents::Changed);
  }
  // The comma operator adds the entry and then yields 0 as the handler's result; the other
  // handlers end the same way.
  std::int32_t Directory(YListEventArgs&) { return entries.push_back("dir"), 0; }
  std::int32_t Clicked(YControlEventArgs&) { return entries.push_back("click"), 0; }
  std::int32_t Chosen(YControlEventArgs& args) {
    // Kept so that a test can tell that the event names the selector as its source and not the
    // list inside it.
    chosenBy = args.control;
    return entries.push_back("chosen"), 0;
  }
  std::int32_t Changed(YControlEventArgs&) { return entries.push_back("change"), 0; }
  // Forwarded and reposted events run in later rounds of the queue.
  std::string Text() {
    for (int round = 0; round < 3; ++round) DrainGuiQueue();
    return Joined();
  }
  // Not owned, and null until a file has been chosen.
  YControl* chosenBy = nullptr;
};

struct FileSelectorTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    Folders({"fs/Drums", "fs/Empty"});
    // The names are picked so that each filter differs in its count: settings matches one file
    // here, tables two (points.csv and notes.txt) and audio one. README has no extension and shows
    // up only without a filter.
    for (const char* file : {"Bright.settings", "points.csv", "notes.txt", "Kick.wav", "README"}) disk.Write(std::string("fs/") + file, "x");
    // Mixed case and numbers test the order: ignoring case and comparing 2 with 10 as numbers
    // gives Kick, snare 2, Snare 10, Tom. Plain byte order would put Snare 10 before Tom and snare
    // 2 last.
    for (const char* file : {"Kick.wav", "Snare 10.wav", "snare 2.wav", "Tom.wav"}) disk.Write(std::string("fs/Drums/") + file, "x");
    settings.Add(YString("Settings files"), YString("settings"));
    tables.Add(YString("CSV files"), YString("csv;txt"));
    audio.Add(YString("Audio files"), YString("wav;flac"));
  }
  // Makes a selector as a child of the fixture's window, which is why no test deletes one. The
  // root is relative to the temporary folder. The log is attached last, but events still waiting
  // in the queue may reach it, so tests that compare events empty it first.
  YFileSelector* Make(const YFileFilterList* filters, std::uint16_t flags = YFileSelector::kStandardFlags,
                      const std::string& root = "fs") {
    auto* selector = new YFileSelector(window, YString("Selector"), Path(root), filters, flags);
    selector->Place({0, 0}, {400, 300});
    window->LayoutWindow();
    events.Attach(*selector);
    return selector;
  }
  // The rows as shown, with "*" after one that has an icon and "<" after the selected one.
  static std::string Rows(const YFileSelector& selector) {
    const YFileList& list = selector.GetFileList();
    std::string text;
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i) {
      const YFileListRow* row = list.GetRow(i);
      // The caption is the text on screen, which can lack the extension; the row's GetText keeps
      // the whole file name.
      text += (i == 0 ? "" : " ") + Printable(row->GetCaption(0).GetText());
      if (row->GetIcon() != nullptr) text += "*";
      // With nothing selected the row is -1, which equals no index, so no mark is added.
      if (i == list.GetSelectedRow()) text += "<";
    }
    return text;
  }
  // Selects with notification and drains, so that the list shows the folder on return. The events
  // it raises stay in the log for the caller to discard.
  void Select(YFileSelector& selector, const char* folder) {
    selector.GetTree().SelectPath(YString::FromLatin1(folder), true);
    DrainGuiQueue();
  }

  // Selectors are given the addresses of these lists, so they are members and outlive the test
  // body.
  YFileFilterList settings, tables, audio;
  SelectorEvents events;
};

TEST_F(FileSelectorTest, OnePatternShowsNamesWithoutExtensionAndIcons) {
  YFileSelector* one = Make(&settings);
  EXPECT_EQ(Rows(*one), "Bright");
  EXPECT_FALSE(one->GetFileList().ShowsIcons()) << "one kind of file needs no icons";
  EXPECT_EQ(Printable(one->GetFileList().GetRow(0)->GetText()), "Bright.settings") << "the row is the file";
  YFileSelector* two = Make(&tables);
  EXPECT_EQ(Rows(*two), "notes.txt* points.csv*");
  EXPECT_EQ(two->GetFileList().GetRow(0)->GetIcon(), GetFileIcon(Path("fs/notes.txt")));
  // A null filter lets every file through, and clearing the one flag removes the icons and so the
  // stars. The order again ignores case: README comes after points.csv.
  YFileSelector* every = Make(nullptr, YFileSelector::kStandardFlags & ~YFileSelector::FileIcons);
  EXPECT_EQ(Rows(*every), "Bright.settings Kick.wav notes.txt points.csv README") << "files only, no folders";
  EXPECT_EQ(&one->GetTree(), one->GetChildren().front()->GetChildren()[0]) << "the tree in the splitter";
}

TEST_F(FileSelectorTest, NewFiltersKeepTheSelectedFileWhenTheyStillShowIt) {
  YFileSelector* selector = Make(&tables);
  YFileList& list = selector->GetFileList();
  list.SetSelectedRow(1, false);
  ASSERT_EQ(Rows(*selector), "notes.txt* points.csv*<");
  YFileFilterList csv;
  csv.Add(YString("CSV"), YString("csv;wav"));
  // points.csv passes both the old and the new list, while notes.txt goes and Kick.wav comes. The
  // new list is a local; the calls below replace it with member lists before it goes out of scope.
  selector->SetFilters(&csv);
  EXPECT_EQ(Rows(*selector), "Kick.wav* points.csv*<");
  selector->SetFilters(&audio);
  EXPECT_EQ(Rows(*selector), "Kick.wav*") << "the filter hides it: nothing selected";
  EXPECT_EQ(Printable(list.GetSelectedPath()), "");
  selector->SetFilters(&tables);
}

TEST_F(FileSelectorTest, ADroppedFileShowsItsFolderAndSelectsIt) {
  YFileSelector* selector = Make(&audio);
  YStringList dropped;
  dropped.Add(Path("fs/Drums/Kick.wav"));
  // This file lies in another folder, so taking the last path instead of the first would leave the
  // tree at the root.
  dropped.Add(Path("fs/Kick.wav"));
  EXPECT_EQ(selector->AcceptFiles(dropped, true), 1);
  EXPECT_EQ(Printable(selector->GetTree().GetSelectedNode()->GetRelativePath()), "Drums") << "only the first";
  EXPECT_EQ(Rows(*selector), "Kick.wav*< snare 2.wav* Snare 10.wav* Tom.wav*");
  EXPECT_EQ(Printable(selector->GetFileList().GetSelectedPath()), Printable(Path("fs/Drums/Kick.wav")));
  YStringList folder;
  folder.Add(Path("fs/Empty"));
  EXPECT_EQ(selector->AcceptFiles(folder, true), 1);
  EXPECT_EQ(Printable(selector->GetTree().GetSelectedNode()->GetRelativePath()), "Empty");
  EXPECT_EQ(selector->GetFileList().GetSelectedRow(), -1);
  // A backslash belongs to the dropped file's name.
  disk.Write("fs/Drums/Hat\\Open.wav", "x");
  YStringList hat;
  hat.Add(Path("fs/Drums/Hat\\Open.wav"));
  EXPECT_EQ(selector->AcceptFiles(hat, true), 1);
  EXPECT_EQ(Printable(selector->GetFileList().GetSelectedPath()), Printable(Path("fs/Drums/Hat\\Open.wav")));
  EXPECT_EQ(selector->AcceptFiles(YStringList(), true), 0);
  selector->SetEnabled(false);
  // Moves away from Drums first, so that a drop accepted by mistake would show as a change of
  // folder.
  selector->GetTree().SelectPath(YString("Empty"), false);
  EXPECT_EQ(selector->AcceptFiles(dropped, true), 0) << "disabled: refused";
  EXPECT_EQ(Printable(selector->GetTree().GetSelectedNode()->GetRelativePath()), "Empty");
  DrainGuiQueue();
}

TEST_F(FileSelectorTest, StepsStopAtTheEndsAndRandomTakesTheDrawModuloTheRows) {
  YFileSelector* selector = Make(&audio, YFileSelector::kStandardFlags | YFileSelector::NavigationButtons);
  Select(*selector, "Drums");
  events.Text();
  YFileList& list = selector->GetFileList();
  ASSERT_EQ(list.GetItemCount(), 4);
  // Each entry is the row before, the step and the row expected among four rows. With nothing
  // selected (-1) both directions go to row 0; from 3 a step of 1 stays at 3, and from 0 a step of
  // -1 stays at 0.
  const struct {
    std::int32_t from, step, to;
  } steps[] = {{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {1, 1, 2}, {3, 1, 3}, {3, -1, 2}};
  for (const auto& step : steps) {
    // Set without notification, so the log below holds what Step itself raised.
    list.SetSelectedRow(step.from, false);
    selector->Step(step.step);
    EXPECT_EQ(list.GetSelectedRow(), step.to) << step.from << " " << step.step;
    EXPECT_EQ(events.Text(), "change, chosen") << "also at the ends";
  }
  EXPECT_EQ(events.chosenBy, selector);
  for (const std::uint64_t seed : {std::uint64_t(1), std::uint64_t(0x123456789ab), std::uint64_t(0xfffffffffffe)}) {
    // The state is shared by the whole process, so it is set before every draw to make the result
    // predictable.
    SharedRandomState.store(seed);
    // The generator written out: state * 25214903917 + 11 mod 2^48, its bits from 16 up.
    const std::uint64_t state = (seed * 25214903917ull + 11ull) & ((1ull << 48) - 1);
    // For seed 1 the state becomes 25214903928; shifted right by 16 that is 384748, and modulo 4
    // it selects row 0. For the large seed the product overflows 64 bits, which is harmless:
    // unsigned arithmetic wraps modulo 2^64, and the low 48 bits kept by the mask are unaffected.
    selector->SelectRandom();
    EXPECT_EQ(list.GetSelectedRow(), std::int32_t((state >> 16) % 4)) << seed;
    EXPECT_EQ(events.Text(), "change, chosen, change") << "the list's own selection event last";
  }
  // One row: the buttons do nothing.
  Select(*selector, "");
  YFileSelector* single = Make(&settings, YFileSelector::kStandardFlags | YFileSelector::NavigationButtons);
  // Throws away the events from going back to the root and from making the second selector.
  events.Text();
  // With four rows a step from no selection goes to row 0; with a single row even that does not
  // happen and the selection stays at -1.
  single->Step(1);
  single->SelectRandom();
  EXPECT_EQ(single->GetFileList().GetSelectedRow(), -1);
  EXPECT_EQ(events.Text(), "");
  // The buttons exist all the same, although they have nothing to choose between.
  EXPECT_NE(dialog_test::FindNamed(single, "Previous"), nullptr);
  EXPECT_NE(dialog_test::FindNamed(single, "Random"), nullptr);
}

TEST_F(FileSelectorTest, TheListsNotificationsBecomeTheSelectorsEvents) {
  YFileSelector* selector = Make(&audio);
  events.Text();
  selector->GetTree().SelectPath(YString("Drums"), true);
  EXPECT_EQ(events.Text(), "dir, change");
  EXPECT_EQ(Rows(*selector), "Kick.wav* snare 2.wav* Snare 10.wav* Tom.wav*") << "the folder listed";
  YFileList& list = selector->GetFileList();
  list.SetSelectedRow(2, true);
  EXPECT_EQ(events.Text(), "change");
  // Calls the list's handler directly. The row is selected already, so "chosen" comes without a
  // "change".
  list.OnItemDoubleClick(2);
  EXPECT_EQ(events.Text(), "chosen");
  // A folder gone from disk: the list empties and is disabled.
  Remove("fs/Drums");
  // An empty name reads the folder again without asking for a file to be selected.
  selector->Refresh(YString());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_FALSE(list.HasFlag(flags::kEnabled));
  // The empty path is the root, which still exists, so the list is filled and enabled again.
  selector->GetTree().SelectPath(YString(), true);
  EXPECT_EQ(events.Text(), "dir, change");
  EXPECT_TRUE(list.HasFlag(flags::kEnabled));
  // The same root spelled in capitals changes nothing; another one replaces the tree's.
  YDirectoryNode* root = selector->GetTree().GetRootItem();
  std::string upper = Printable(Path("fs"));
  // The path ends in "fs", so this changes just its last letter. Comparing node addresses then
  // shows whether the tree kept its root or built a new one.
  upper.back() = 'S';
  selector->SetRootPath(YString::FromLatin1(upper.c_str()), true);
  EXPECT_EQ(selector->GetTree().GetRootItem(), root);
  selector->SetRootPath(Path("fs/Empty"), true);
  // The old pointer is compared but not followed, as its node may be gone by now.
  EXPECT_NE(selector->GetTree().GetRootItem(), root);
  EXPECT_EQ(events.Text(), "") << "a new root set from outside is not announced";
}

TEST_F(FileSelectorTest, TheSavedStateBringsBackTheFolderAndTheFile) {
  YFileSelector* selector = Make(&audio);
  Select(*selector, "Drums");
  // Row 3 of the sorted list is Tom.wav, which the restored selector has to mark again.
  selector->GetFileList().SetSelectedRow(3, false);
  YXMLItem* saved = YXMLItem::AllocateXMLItem(YString("Selector"));
  selector->SaveState(*saved);
  YFileSelector* restored = Make(&audio);
  // Loads into a new selector that starts at the root, so the folder and the file can come from
  // the saved item alone.
  restored->LoadState(*saved);
  DrainGuiQueue();
  EXPECT_EQ(Printable(restored->GetTree().GetSelectedNode()->GetRelativePath()), "Drums");
  EXPECT_EQ(Rows(*restored), "Kick.wav* snare 2.wav* Snare 10.wav* Tom.wav*<");
  // The folder gone: the tree as far as it can, no file selected.
  Remove("fs/Drums");
  YFileSelector* later = Make(&audio);
  later->LoadState(*saved);
  DrainGuiQueue();
  EXPECT_EQ(Printable(later->GetTree().GetSelectedNode()->GetRelativePath()), "");
  EXPECT_EQ(later->GetFileList().GetSelectedRow(), -1);
  // The item was allocated by hand and both loads read from it, so it is freed after the last one.
  YXMLItem::FreeXMLItem(saved);
}

TEST_F(FileSelectorTest, HelpCaptionsAndTheRootsFolders) {
  // Neither "new" nor "deeper" exists beforehand; making the selector has to create both levels.
  YFileSelector* selector = Make(&audio, YFileSelector::kStandardFlags | YFileSelector::ShowCaptions, "fs/new/deeper");
  EXPECT_TRUE(DirectoryExists(Path("fs/new/deeper"))) << "the root path is created";
  EXPECT_EQ(Printable(selector->GetTree().GetCaptionText()), "Directory tree");
  EXPECT_EQ(Printable(selector->GetFileList().GetCaptionText()), "Available files");
  YXMLItem* help = YXMLItem::AllocateXMLItem(YString("help"));
  selector->ExportHelp(*help);
  EXPECT_EQ(Printable(help->GetAttributeString(YHashedName(YString("controlname")), YString())), "File selector");
  EXPECT_EQ(Printable(help->GetAttributeString(YHashedName(YString("control")), YString())), kFileSelectorHelp);
  YXMLItem::FreeXMLItem(help);
  EXPECT_EQ(selector->WantsMouseWheel(), 1);
  // The flag is passed alone, without the standard ones. The tree is still built, so GetTree stays
  // usable, but it is hidden and the list fills the selector.
  YFileSelector* only = Make(&audio, YFileSelector::FileListOnly);
  EXPECT_FALSE(only->GetTree().HasFlag(flags::kVisible));
  EXPECT_EQ(only->GetClientControl(), &only->GetFileList());
}

}  // namespace file_selector_test
