/*
 * Drives file selection windows without their modal loop: Make builds and shows one on a fixture
 * tree, the tests type, click and press OK through its form, then read the modal result and the
 * chosen path. Message boxes are answered by presses scripted before the call that opens them.
 * Part of the work is posted, so the helpers drain the GUI queue before results are checked.
 * Windows with the same identifier share saved settings, which some tests use to see what a later
 * window restores.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "files/selector/FileSelectionBody.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/standard/YPanel.h"
#include "storage/files/FileNames.h"
#include "storage/files/YShellOpener.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace file_selection_window_test {

using selector_test::Dialogs;
using selector_test::SelectorTest;

// Records what would be opened; opens nothing.
class RecordingOpener final : public YShellOpener {
 public:
  // Install returns the opener that was in place, and the destructor puts it back, so nested
  // recorders have to go in reverse order of their making.
  RecordingOpener() { previous = Install(this); }
  ~RecordingOpener() override { Install(previous); }
  // Recorded under a word of its own, so a test expecting an "open" entry fails if a program is
  // started instead.
  std::int64_t StartProgram(const YString& program, const YStringList*, const YString&, bool) override {
    calls.push_back("program " + Printable(program));
    return -1;
  }
  std::int64_t OpenAssociated(const YString& target, const YString&, bool) override {
    calls.push_back("open [" + Printable(target) + "]");
    return 0;
  }
  std::vector<std::string> calls;

 private:
  YShellOpener* previous = nullptr;
};

struct FileSelectionWindowTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    InstallFileSelectionBody();
    Folders({"fs/Presets", "fs/Drums/Kits"});
    disk.Write("fs/Presets/Bright.settings", "x");
    disk.Write("fs/Presets/Dark.settings", "x");
    disk.Write("fs/Drums/Kick.wav", "x");
    disk.Write("fs/Drums/Kick.flac", "x");
    settings.Add(YString("Settings files"), YString("settings"));
    audio.Add(YString("Audio files"), YString("wav;rf64;yaf;aif;aiff;mp3;flac"));
    audio.Add(YString("WAV files"), YString("wav"));
    audio.Add(YString("Everything"), YString());
  }
  void TearDown() override {
    // Undone in reverse order of SetUp, before the base class takes down what the windows stand
    // on.
    RemoveFileSelectionBody();
    SelectorTest::TearDown();
  }
  // The identifier names the window, as in "File_SaveSettings", and with it the saved settings.
  // Tests that must not see each other's folder or file name within one run pass different ones.
  std::unique_ptr<YFileSelectionWindow> Make(bool save, const YFileFilterList& filters,
                                             const char* id = "SaveSettings", const std::string& root = "fs") {
    auto made = std::make_unique<YFileSelectionWindow>(window, YString::FromLatin1(id), save, YString("Title"), filters,
                                                       Path(root), YFileSelector::kStandardFlags);
    // Shown, as the modal run shows it: the first layout restores the saved settings and hiding
    // saves them.
    made->Show();
    made->LayoutWindow();
    DrainGuiQueue();
    return made;
  }
  // Dereferences the result without a check, so it suits only windows that have a form.
  static YFileSelectionForm& Form(YFileSelectionWindow& w) { return *GetFileSelectionForm(w); }
  // A dash means that no row is selected, which keeps this case apart from a row with empty text.
  static std::string Selected(YFileSelectionForm& form) {
    const YFileList& list = form.GetSelector().GetFileList();
    const YFileListRow* row = list.GetRow(list.GetSelectedRow());
    return row != nullptr ? Printable(row->GetText()) : "-";
  }
  // The root has an empty relative path, so "" means the root and a dash means that no node is
  // selected.
  static std::string Folder(YFileSelectionForm& form) {
    const YDirectoryNode* node = form.GetSelector().GetTree().GetSelectedNode();
    return node != nullptr ? Printable(node->GetRelativePath()) : "-";
  }
  void Open(YFileSelectionForm& form, const YString& folder) {
    form.GetSelector().GetTree().SelectPath(folder, true);
    DrainGuiQueue();
    // The second pass picks up work that the first may have left posted, so that the list belongs
    // to the new folder when the caller goes on.
    DrainGuiQueue();
  }
  void Open(YFileSelectionForm& form, const char* folder) { Open(form, YString::FromLatin1(folder)); }
  // The event is executed at once and not posted, so its effects, such as the name copied into the
  // field, are there on return. The file must be listed in the open folder, as the row found is
  // used unchecked.
  static void Click(YFileSelectionForm& form, const YString& file) {
    YFileList& list = form.GetSelector().GetFileList();
    list.SetSelectedRow(list.FindItemByText(file), true);
    YControlEventArgs args;
    form.GetSelector().FileClicked.ExecuteImmediately(args);
  }
  static void Click(YFileSelectionForm& form, const char* file) { Click(form, YString::FromLatin1(file)); }

  // The list called none is never filled and serves windows that offer no types.
  YFileFilterList settings, audio, none;
};

TEST_F(FileSelectionWindowTest, TheWindowHoldsItsFieldsAndHelpTexts) {
  auto save = Make(true, audio);
  EXPECT_EQ(Printable(save->GetName()), "File_SaveSettings");
  EXPECT_GE(save->GetMinimalClientSize().width, 600);
  YFileSelectionForm& form = Form(*save);
  EXPECT_EQ(Printable(form.GetPathEdit()->GetName()), "path");
  EXPECT_EQ(form.GetPathEdit()->GetLayoutBorder().height, 4);
  ASSERT_NE(form.GetLocateButton(), nullptr);
  EXPECT_EQ(Printable(form.GetSelector().GetName()), "fileselector");
  ASSERT_NE(form.GetFileNameEdit(), nullptr);
  EXPECT_TRUE(form.GetFileNameEdit()->HasFocus()) << "saving starts in the name field";
  ASSERT_NE(form.GetFilterButton(), nullptr) << "three types offered";
  // The label lists the extensions in alphabetical order, not in the order given to the filter,
  // which starts with wav.
  EXPECT_EQ(Printable(YCaption::GetText(*form.GetFilterButton()->GetCaptionRef())),
            "Audio files (aif;aiff;flac;mp3;rf64;wav;yaf)");
  EXPECT_EQ(Printable(form.GetFilterLabel(2)), "Everything");
  // Index 3 is one past the last of the three types and gives an empty label.
  EXPECT_EQ(Printable(form.GetFilterLabel(3)), "");
  EXPECT_EQ(Printable(form.GetCustomPanel().GetName()), "custom");
  // Cancel ends the window with 2 and OK with 1, while 0 means that it is still open.
  EXPECT_EQ(form.GetCancelButton().GetModalValue(), 2);
  EXPECT_EQ(form.GetOkButton().GetMinimalClientSize().height, 24);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the text free.
  EXPECT_EQ(Printable(save->GetHelpText()).rfind("<name>File selection window</name> serves to select a file", 0), 0u);
  EXPECT_EQ(Printable(form.GetPathEdit()->GetHelpText()),
            "<name>Path</name> contains the current path. Write a different one and press Enter to jump into it.");

  auto load = Make(false, settings, "Other");
  YFileSelectionForm& loading = Form(*load);
  EXPECT_EQ(loading.GetFileNameEdit(), nullptr);
  EXPECT_EQ(loading.GetFilterButton(), nullptr) << "one type: no Filter button";
  EXPECT_EQ(loading.GetSelector().GetFilters(), &load->GetFilters()) << "the offered list itself";
  ASSERT_NE(load->GetFocusedControl(), nullptr);
  EXPECT_TRUE(load->GetFocusedControl()->IsInSubtreeOf(&loading.GetSelector())) << "loading starts in the selector";
}

TEST_F(FileSelectionWindowTest, OkNeedsAFileAndSavingAsksBeforeReplacingOne) {
  Dialogs dialogs;
  auto load = Make(false, settings, "Load");
  YFileSelectionForm& loading = Form(*load);
  Open(loading, "Presets");
  // Selecting a folder in the tree also updates the path field.
  EXPECT_EQ(Printable(loading.GetPathEdit()->GetText()), "Presets");
  dialogs.Then(Dialogs::Press(1));
  loading.OnOk();
  EXPECT_EQ(dialogs.Seen(), "Information: You have to select a file.");
  EXPECT_EQ(load->GetModalResult(), 0) << "the window stays";

  auto save = Make(true, settings);
  YFileSelectionForm& form = Form(*save);
  Open(form, "Presets");
  Click(form, "Bright.settings");
  EXPECT_EQ(Printable(form.GetFileNameEdit()->GetText()), "Bright") << "without the one type's extension";
  // The extension hidden in the field is put back: "Bright" is returned as "Bright.settings". This
  // call does not close the window, whose result is still 0 further down.
  EXPECT_EQ(Printable(RunFileSelection(*save)), "Bright.settings");
  // In the question box 4 answers No and 3 answers Yes; in the information box 1 closes it.
  dialogs.Then(Dialogs::Press(4));
  form.OnOk();
  const std::string full = Printable(Path("fs/Presets/Bright.settings"));
  EXPECT_EQ(dialogs.Seen(),
            "Question: Are you sure you want to rewrite the file?<p><p singleline=1><cred>" + full + "</cred>");
  EXPECT_EQ(save->GetModalResult(), 0) << "No keeps the window";
  std::string focused;
  // Notes which button has the focus when the box opens and then presses Yes. With No as the
  // default, a careless Enter does not replace the file.
  dialogs.Then(Dialogs::NoteFocusedDefault(focused, Dialogs::Press(3)));
  form.OnOk();
  // Called for its effect: Seen empties the record, and without this the question would turn up in
  // the first comparison of the loop below.
  dialogs.Seen();
  EXPECT_EQ(focused, "No");
  EXPECT_EQ(save->GetModalResult(), 1);

  // A typed name stays one name in the folder shown.
  for (const char* typed : {"../Bright", "a/b", "a\\b", "..", ""}) {
    // Without types no extension is added. With the single settings type an empty field would
    // become ".settings" and count as a name.
    auto again = Make(true, none, "Typed");
    YFileSelectionForm& typing = Form(*again);
    Open(typing, "Presets");
    typing.GetFileNameEdit()->SetText(YString::FromLatin1(typed));
    dialogs.Then(Dialogs::Press(1));
    typing.OnOk();
    EXPECT_EQ(dialogs.Seen(), "Information: You have to select a file.") << typed;
    EXPECT_EQ(again->GetModalResult(), 0) << typed;
  }
}

TEST_F(FileSelectionWindowTest, TheSingleTypeIsAlwaysAppendedAndADoubleClickCloses) {
  auto save = Make(true, settings);
  YFileSelectionForm& form = Form(*save);
  for (const auto& [typed, chosen] : {std::pair{"Bright", "Bright.settings"}, std::pair{"Bright.settings", "Bright.settings.settings"},
                                      std::pair{"", ".settings"}}) {
    // RunFileSelection leaves the window open, so one window can serve all three rows.
    form.GetFileNameEdit()->SetText(YString::FromLatin1(typed));
    EXPECT_EQ(Printable(RunFileSelection(*save)), chosen);
  }
  auto load = Make(false, settings, "Load");
  YFileSelectionForm& loading = Form(*load);
  Open(loading, "Presets");
  YFileList& list = loading.GetSelector().GetFileList();
  const std::int32_t dark = list.FindItemByText(YString("Dark.settings"));
  list.SetSelectedRow(dark, true);
  list.OnItemDoubleClick(dark);
  // The double click closes the window through posted events, which may post more in turn, so the
  // result is read after several passes.
  for (int round = 0; round < 3; ++round) DrainGuiQueue();
  EXPECT_EQ(load->GetModalResult(), 1);
  // This is the full path, whereas RunFileSelection returned the bare file name.
  EXPECT_EQ(Printable(GetChosenFilePath(*load)), Printable(Path("fs/Presets/Dark.settings")));
}

TEST_F(FileSelectionWindowTest, PathsFiltersAndLocate) {
  // Declared before the window so that it is still installed while the window is destroyed.
  RecordingOpener opener;
  auto load = Make(false, audio, "Audio");
  YFileSelectionForm& form = Form(*load);
  form.GoToPath(YString("Drums"));
  EXPECT_EQ(Folder(form), "Drums");
  EXPECT_EQ(Printable(form.GetPathEdit()->GetText()), "Drums");
  form.GoToPath(YString("Drums\\Kits"));
  EXPECT_EQ(Folder(form), "Drums/Kits") << "a backslash reads as a slash";
  // Starts from Drums and not from the root, so that staying put can be told from falling back to
  // the root, which would read as "".
  form.GoToPath(YString("Drums"));
  form.GoToPath(YString("Missing"));
  EXPECT_EQ(Folder(form), "Drums") << "a folder that is not there leads nowhere";
  // Kick.wav fits both type 0 and type 1, so the selection can outlast the change; Kick.flac fits
  // only the first of these two.
  form.GetSelector().GetFileList().SetSelectedRow(form.GetSelector().GetFileList().FindItemByText(YString("Kick.wav")), false);
  form.ChooseFilter(1);
  EXPECT_EQ(Selected(form), "Kick.wav") << "still shown by the new type";
  // Only the chosen type is in force now, although the window still offers three.
  EXPECT_EQ(form.GetCurrentFilters().GetCount(), 1);
  // An index outside the list changes nothing, and the earlier choice stays.
  form.ChooseFilter(-1);
  EXPECT_EQ(form.GetFilterIndex(), 1);
  form.Locate();
  // Locate opens the folder shown, not the selected file, and does so once.
  EXPECT_EQ(opener.calls, (std::vector<std::string>{"open [" + Printable(Path("fs/Drums")) + "]"}));
}

TEST_F(FileSelectionWindowTest, TheSettingsOfAnIdentifierReopenWhereTheLastOkLeftThem) {
  {
    // The block destroys the window, which writes its settings before the next one with this
    // identifier reads them.
    auto save = Make(true, settings);
    YFileSelectionForm& form = Form(*save);
    Open(form, "Presets");
    form.GetFileNameEdit()->SetText(YString("Bright"));
    Dialogs dialogs;
    // Bright.settings exists already, so OK asks first and needs a Yes to go through.
    dialogs.Then(Dialogs::Press(3));
    form.OnOk();
    EXPECT_EQ(save->GetModalResult(), 1);
  }
  {
    // Loading and saving share the settings, since only the identifier counts. The name typed as
    // "Bright" comes back as the row "Bright.settings".
    auto load = Make(false, settings);
    YFileSelectionForm& form = Form(*load);
    EXPECT_EQ(Folder(form), "Presets");
    EXPECT_EQ(Selected(form), "Bright.settings");
    Open(form, "Drums");
    // Drums was open when the window was cancelled, yet the next window starts in Presets: the
    // folder is remembered on OK, not on closing.
    load->EndModal(2);
  }
  auto again = Make(false, settings);
  EXPECT_EQ(Folder(Form(*again)), "Presets") << "Cancel remembered nothing";
}

// Names the system holds as bytes that are no UTF-8 (a Latin-1 letter, stray continuation bytes,
// an overlong "/"), in a folder whose own name is no UTF-8 either: each is listed, chosen and
// handed back as the very bytes on disk, saving keeps it, and the window reopens on it.
TEST_F(FileSelectionWindowTest, NamesThatAreNoUTF8AreListedChosenAndReturnedByteForByte) {
  const std::string folder = "fs/Odd \xff";
  Folders({folder.c_str()});
  // The last literal is split because a hex escape takes in all hex digits that follow, and the
  // "b" would otherwise become part of "\xaf".
  const std::string names[] = {"caf\xe9.settings", "Take \x80\xbf\xfe.settings", "a\xc0\xaf" "b.settings"};
  // The content repeats the name, so reading it back proves that the right one of the three files
  // was reached.
  for (const std::string& name : names) disk.Write(folder + "/" + name, "bytes of " + name);
  // The window works with this decoded text, and SystemPath below turns it back into bytes. Both
  // steps together must lose nothing.
  const YString shownFolder = DecodeSystemName("Odd \xff");
  for (const std::string& name : names) {
    // PrintToString escapes the odd bytes, which keeps a failure message readable.
    SCOPED_TRACE(testing::PrintToString(name));
    const YString shown = DecodeSystemName(name.c_str());
    auto load = Make(false, settings, "Odd");
    YFileSelectionForm& form = Form(*load);
    Open(form, shownFolder);
    YFileList& list = form.GetSelector().GetFileList();
    // All three must be listed; a name dropped or merged with another would lower the count.
    EXPECT_EQ(list.GetItemCount(), 3);
    const std::int32_t row = list.FindItemByText(shown);
    ASSERT_GE(row, 0) << "listed";
    list.SetSelectedRow(row, true);
    form.OnOk();
    ASSERT_EQ(load->GetModalResult(), 1);
    const SystemPath chosen(GetChosenFilePath(*load));
    ASSERT_TRUE(chosen.IsValid());
    EXPECT_EQ(std::string(chosen.Get()), disk.Native(folder + "/" + name));
    EXPECT_EQ(disk.Read(folder + "/" + name), "bytes of " + name);

    // Saving over it asks first, then returns the same bytes.
    Dialogs dialogs;
    // An identifier apart from the loading window's, so that the last check of the round sees just
    // what saving has stored.
    auto save = Make(true, settings, "OddSave");
    YFileSelectionForm& saving = Form(*save);
    Open(saving, shownFolder);
    Click(saving, shown);
    dialogs.Then(Dialogs::Press(3));
    saving.OnOk();
    EXPECT_EQ(dialogs.Seen().rfind("Question: Are you sure you want to rewrite the file?", 0), 0u);
    ASSERT_EQ(save->GetModalResult(), 1);
    EXPECT_EQ(std::string(SystemPath(GetChosenFilePath(*save)).Get()), disk.Native(folder + "/" + name));
    // The saving window has to go first, since hiding it writes the settings that the next window
    // restores.
    save.reset();

    // The remembered name and folder come back as they were.
    auto again = Make(false, settings, "OddSave");
    EXPECT_EQ(Folder(Form(*again)), Printable(shownFolder));
    EXPECT_EQ(Selected(Form(*again)), Printable(shown));
  }
}

TEST_F(FileSelectionWindowTest, SavedSettingsOutOfRangeOrHostileAreLeftOut) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    std::int32_t filterIndex;
    const char* fileName;
  };
  // Three types are offered, so 0 to 2 are in range. "7", "-1" and the number too large for an
  // integer fall back to 0, while "1x" counts as 1 by its leading digit. A name with a slash is
  // dropped whole rather than cut to its last part, and a path leading out of the root leaves the
  // root selected.
  const Case cases[] = {{{{"filterindex", "2"}, {"FileName", "Bright.settings"}}, 2, "Bright.settings"},
                        {{{"filterindex", "7"}}, 0, ""},
                        {{{"filterindex", "-1"}}, 0, ""},
                        {{{"filterindex", "1x"}}, 1, ""},
                        {{{"filterindex", "99999999999999999999"}}, 0, ""},
                        {{{"FileName", "../../x"}}, 0, ""},
                        {{{"FileName", "/etc/passwd"}, {"Path", "../.."}}, 0, ""}};
  for (const Case& c : cases) {
    YXMLItem state;
    std::string text;
    for (const auto& [key, given] : c.attributes) {
      YVariant value;
      // Stored as text, so turning it into a number, with overflow and stray letters, is left to
      // the window.
      value.SetString(YString::FromLatin1(given));
      state.SetAttribute(YHashedName(YString::FromLatin1(key)), value);
      text += std::string(key) + "=" + given + " ";
    }
    auto save = Make(true, audio, "Hostile");
    YFileSelectionForm& form = Form(*save);
    // Loaded after Make, so it acts on a window that has already restored its settings at the
    // first layout.
    save->LoadState(state);
    EXPECT_EQ(form.GetFilterIndex(), c.filterIndex) << text;
    EXPECT_EQ(Printable(form.GetFileNameEdit()->GetText()), c.fileName) << text;
    EXPECT_EQ(Folder(form), "") << text << ": the root";
  }
  // A saved third type when only two are offered now: the first.
  YFileFilterList two;
  two.Add(YString("Settings files"), YString("settings"));
  two.Add(YString("Audio files"), YString("wav"));
  auto offeredTwo = Make(false, two, "Two");
  YXMLItem third;
  YVariant index;
  // A real number this time, and one that is valid for three types: with two offered, only 0 and 1
  // are in range.
  index.SetInt32(2);
  third.SetAttribute(YHashedName(YString("filterindex")), index);
  offeredTwo->LoadState(third);
  EXPECT_EQ(Form(*offeredTwo).GetFilterIndex(), 0);

  auto load = Make(false, settings, "Garbage");
  {
    // The inner block closes the file, so its bytes are written out before the window reads it.
    std::ofstream file(Printable(load->GetWindowStateFileName()), std::ios::binary);
    file << "\x01\x02not a tree";
  }
  load->LoadWindowStateFile();
  EXPECT_EQ(Folder(Form(*load)), "");
}

// Counts what reaches it from the selector's events.
struct SelectorObserver : YTrackedObject {
  std::int32_t count = 0;
  // The comma operator counts first and then returns 0.
  std::int32_t OnListEvent(YListEventArgs&) { return ++count, 0; }
  std::int32_t OnControlEvent(YControlEventArgs&) { return ++count, 0; }
};

// Teardown: the window takes its selector, the selector's three events with their outside
// handlers and posted records, and the selector's handlers of outside events; the filters are the
// caller's and stay.
TEST_F(FileSelectionWindowTest, TheWindowGoesWithItsSelectorsEventsAndHandlersBothWaysAndLeavesTheFilters) {
  // These three outlive the window: its events point at the observer, the outside event points
  // into the window, and the watcher writes to the log.
  SelectorObserver outside;
  YEventOf<YControlEventArgs> outsideEvent;
  std::vector<std::string> watcherLog;
  {
    auto made = Make(false, audio);
    YFileSelector& selector = Form(*made).GetSelector();
    selector.DirectoryChanged.AddHandler(&outside, &SelectorObserver::OnListEvent);
    selector.FileClicked.AddHandler(&outside, &SelectorObserver::OnControlEvent);
    selector.FileChosen.AddHandler(&outside, &SelectorObserver::OnControlEvent);
    // Not deleted here, because the watcher belongs to its parent, the selector, and goes with it.
    auto* watcher = new LogControl(&selector, "watcher", &watcherLog);
    outsideEvent.AddHandler(watcher, &LogControl::Clicked);
    YControlEventArgs posted;
    posted.control = &selector;
    // Posted and not executed, so both records are still waiting, with a pointer to the selector,
    // when the block destroys it.
    selector.FileClicked.Post(&GlobalEventQueue(), posted);
    selector.FileChosen.Post(&GlobalEventQueue(), posted);
  }
  // Drops what the watcher logged up to its end, so that anything found later must come from a
  // call after its destruction.
  watcherLog.clear();
  DrainGuiQueue();
  EXPECT_EQ(outside.count, 0) << "records posted by a selector that went never run";
  YControlEventArgs fired;
  // The watcher's handler would be called here if its destruction had not removed it from an event
  // that the window does not own.
  outsideEvent.ExecuteImmediately(fired);
  EXPECT_EQ(watcherLog, std::vector<std::string>{});
  EXPECT_EQ(outsideEvent.GetHandlerCount(), 0);
  // The same list, with its three types intact, is then given to a second window.
  ASSERT_EQ(audio.GetCount(), 3);
  auto again = Make(false, audio, "Again");
  EXPECT_EQ(Printable(Form(*again).GetFilterLabel(2)), "Everything") << "the filters serve the next window";
}

}  // namespace file_selection_window_test
