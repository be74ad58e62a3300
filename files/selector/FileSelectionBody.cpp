/*
 * Fills a file selection window with its controls and turns what the user picks or types into one
 * name and one full path. Events from the folder tree and the file list keep the path and name
 * fields in step, and a changed filter decides both which files are listed and which extension a
 * saved name gets. OK and a chosen file both end in Close, which asks before a save replaces an
 * existing file. The free functions at the end read the result from the same controls, so they
 * need the form to be alive.
 */
#include "files/selector/FileSelectionBody.h"

#include "files/selector/NameChecks.h"
#include "files/selector/SelectorTexts.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/text/LeadingInteger.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/dialogs/IconListItem.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YStatic.h"
#include "storage/files/YFile.h"
#include "storage/files/YShellOpener.h"
#include "storage/tree/YXMLItem.h"

const char* const kFileSelectionWindowHelp =
    "<name>File selection window</name> serves to select a file to save or load data. You can see a file selector in "
    "the middle of the window. The file selector contains a directory tree that you use to move across the file "
    "system. In many cases the range is limited to a sub-tree to maintain better organisation. Next to the tree you "
    "can see the list of files present in the selected directory. There is a splitter between both of them that you "
    "can use to change the width of both of the lists.";

namespace {

using selector_texts::Literal;
using selector_texts::TextCaption;
using selector_texts::Key;

constexpr std::int32_t kMinimalWidth = 600;
constexpr std::int32_t kVisibleRows = 16;
// Used only for the selector's least height: 16 rows of 18 give 288.
constexpr std::int32_t kLeastRowHeight = 18;
constexpr std::int32_t kButtonHeight = 24;
constexpr std::int32_t kLocateWidth = 50;
// The modal result of the Cancel button; an accepted choice ends with 1, the only result for which
// Close may ask a question.
constexpr std::int32_t kCancelled = 2;

// The patterns as a filter is made from them, ";" between.
YString JoinedPatterns(const YFileFilter& filter) { return filter.GetPatterns().Join(Literal(";")); }

// The name without ".pattern" when that is its extension.
YString WithoutPattern(const YString& name, const YString& pattern) {
  // The comparison ignores case, and the extra 1 takes off the dot: "Kick.WAV" with "wav" keeps 8
  // - 3 - 1 = 4 characters, "Kick". The empty pattern has to leave first, since it would equal the
  // missing extension of "readme" and cost that name its last letter.
  if (pattern.IsEmpty() || YFile::GetExtension(name).CompareNoCase(pattern) != 0) return name;
  return name.Mid(0, name.GetLength() - pattern.GetLength() - 1);
}

// Holds no state of its own, so one object can build the contents of any number of windows.
struct SelectorBody final : YFileSelectionBody {
  void Build(YFileSelectionWindow& window, bool save, const YString& rootPath, std::uint32_t flags) override {
    // The window receives the form as a unique_ptr and owns it from here on. The form takes 16
    // bits of flags, so a selector flag above the low 16 bits would be lost in the cast.
    window.SetParts(std::make_unique<YFileSelectionForm>(window, save, rootPath, std::uint16_t(flags)));
  }
};

SelectorBody body;

}  // namespace

// The order matters here: the selector has to exist before ApplyFilter or Refresh is called on it,
// the filter button before ApplyFilter writes its label, and the name controls before they are put
// into their layout. The form keeps a reference to the window, which therefore has to outlive it.
YFileSelectionForm::YFileSelectionForm(YFileSelectionWindow& window, bool save, const YString& rootPath,
                                       std::uint16_t selectorFlags)
    : window(window), save(save) {
  window.SetMinimalClientSize({kMinimalWidth, window.GetMinimalClientSize().height});
  window.SetFlag(flags::kAutoSaveState, true);
  window.SetFlag(flags::kSaveOnlyOnResult, true);
  window.SetFlag(flags::kSaveSubControlState, false);
  window.SetHelpText(Literal(kFileSelectionWindowHelp));

  auto* top = new YSideLayout(&window, YSideLayout::kTop);
  pathEdit = new YEdit(&window, Literal("path"), YString(), false);
  pathEdit->SetLayoutBorder({pathEdit->GetLayoutBorder().width, 4});
  pathEdit->EnterEvent.AddHandler(this, &YFileSelectionForm::OnPathEntered);
  pathEdit->SetHelpText(
      Literal("<name>Path</name> contains the current path. Write a different one and press Enter to jump into it."));
  YControl::AddLabelledControl(window, Literal("Path"), *pathEdit);
  // The path field is hidden rather than left out, because UpdatePath and GoToPath's callers use
  // it without a null check. The locate button is simply not made in this mode.
  if ((selectorFlags & YFileSelector::FileListOnly) != 0) {
    pathEdit->SetVisible(false);
  } else {
    const auto icon = std::uint32_t(Vocabularies::Icon.Lookup(Literal("search")));
    locateButton = new YButton(&window, YString(), YCaption::FromStdIcon(icon, 0));
    locateButton->SetLayoutRatio(0, locateButton->GetLayoutRatioY());
    locateButton->SetMinimalClientSize({kLocateWidth, locateButton->GetMinimalClientSize().height});
    locateButton->AddActionHandler(this, &YFileSelectionForm::OnButton);
    locateButton->SetHelpText(
        Literal("<name><img icon=search> Locate</name> button shows the selected folder in system explorer/finder."));
    top->AddControl(*locateButton);
  }

  // The selector starts with the window's complete filter list, or null without filters. When
  // there are several, ApplyFilter below replaces that list with the current filter alone.
  selector = new YFileSelector(&window, Literal("fileselector"), rootPath, Offered(), selectorFlags);
  selector->GetTree().SetMinimalVisibleRows(kVisibleRows);
  selector->GetFileList().SetMinimalVisibleRows(kVisibleRows);
  window.SetClientControl(selector);
  // The window opens at its least size: room for the rows of both lists.
  selector->SetMinimalClientSize({kMinimalWidth, kVisibleRows * kLeastRowHeight});
  selector->DirectoryChanged.AddHandler(this, &YFileSelectionForm::UpdatePath);
  selector->FileClicked.AddHandler(this, &YFileSelectionForm::OnFileClicked);
  selector->FileChosen.AddHandler(this, &YFileSelectionForm::OnFileChosen);

  // The name field exists only when saving. ChosenName takes a null fileNameEdit as the sign that
  // the name comes from the selected row instead.
  if (save) {
    fileNameLabel = new YStatic(&window, Literal("filenamelabel"), TextCaption("Filename"), false);
    fileNameLabel->SetLayoutRatio(0, fileNameLabel->GetLayoutRatioY());
    fileNameEdit = new YEdit(&window, Literal("filename"), YString(), false);
    fileNameEdit->SetLayoutBorder({4, 4});
    fileNameEdit->SetLayoutRatio(1, fileNameEdit->GetLayoutRatioY());
    fileNameEdit->SetHelpText(
        Literal("<name>Filename</name> contains the current filename into which to save data. It is modified "
                "automatically when you select an existing file or you can modify it manually."));
    fileNameEdit->SetFocus();
  }

  // With one filter or none there is nothing to choose: the selector already has what it needs
  // from its construction, so a plain refresh fills it.
  if (window.GetFilters().GetCount() > 1) {
    filterButton = new YButton(&window, Literal("filter"), TextCaption("Filter"));
    filterButton->SetEnabled(true);
    filterButton->AddActionHandler(this, &YFileSelectionForm::OnButton);
    filterButton->SetHelpText(
        Literal("<name>Filter</name> button changes the current filter, which modifies the set of files shown in the "
                "file list based on their extension."));
    ApplyFilter();
  } else {
    selector->Refresh(YString());
  }

  custom = new YPanel(&window, Literal("custom"), false);
  // What a caller puts in the panel spans the window.
  custom->SetLayoutRatio(1, custom->GetLayoutRatioY());
  // OK has a handler instead of a modal value because the choice must be checked before the window
  // may close. Cancel needs no check and carries its result itself.
  ok = new YButton(&window, Literal("ok"), TextCaption("Ok"));
  ok->MakeDefault();
  ok->SetMinimalClientSize({ok->GetMinimalClientSize().width, kButtonHeight});
  ok->AddActionHandler(this, &YFileSelectionForm::OnButton);
  cancel = new YButton(&window, Literal("cancel"), TextCaption("Cancel"));
  cancel->SetMinimalClientSize({cancel->GetMinimalClientSize().width, kButtonHeight});
  cancel->SetModalValue(kCancelled);

  auto* buttons = new YSideLayout(&window, YSideLayout::kBottom);
  buttons->AddControl(*ok);
  buttons->AddControl(*cancel);
  (new YSideLayout(&window, YSideLayout::kBottom))->AddControl(*custom);
  if (filterButton != nullptr) (new YSideLayout(&window, YSideLayout::kBottom))->AddControl(*filterButton);
  if (save) {
    auto* names = new YSideLayout(&window, YSideLayout::kBottom);
    names->AddControl(*fileNameLabel);
    names->AddControl(*fileNameEdit);
  } else {
    // The selector's list takes the keys.
    selector->GetFileList().SetFocus();
  }
}

YFileSelectionForm::~YFileSelectionForm() = default;

// Points into the window's own list and does not copy it; null stands for a window without
// filters.
const YFileFilterList* YFileSelectionForm::Offered() const {
  return window.GetFilters().GetCount() > 0 ? &window.GetFilters() : nullptr;
}

// A filter named "Sound" with the patterns "wav" and "mp3" reads "Sound (wav;mp3)"; one without
// patterns shows just its name. An index outside the list gives an empty text.
YString YFileSelectionForm::GetFilterLabel(std::int32_t index) const {
  const YFileFilterList& filters = window.GetFilters();
  if (index < 0 || index >= filters.GetCount()) return {};
  const YFileFilter& filter = filters[index];
  if (filter.GetPatterns().GetCount() == 0) return StartFormat(Literal("{0}")).ArgString(filter.GetName()).GetResult();
  return StartFormat(Literal("{0} ({1})")).ArgString(filter.GetName()).ArgString(JoinedPatterns(filter)).GetResult();
}

// The one extension that can be taken off and put back on a name without guessing. A filter with
// several patterns, or no valid current filter, gives an empty text, and names are then left as
// they stand.
YString YFileSelectionForm::SinglePattern() const {
  const YFileFilterList& filters = window.GetFilters();
  if (filterIndex < 0 || filterIndex >= filters.GetCount()) return {};
  const YStringList& patterns = filters[filterIndex].GetPatterns();
  return patterns.GetCount() == 1 ? patterns[0] : YString();
}

// Hands the selector a list holding just the current filter. The list is a member, not a local, so
// the pointer passed to SetFilters stays valid while the form lives; it is cleared first so that
// filters do not pile up.
void YFileSelectionForm::ApplyFilter() {
  const YFileFilterList& filters = window.GetFilters();
  if (filterIndex < 0 || filterIndex >= filters.GetCount()) return;
  currentFilters.Clear();
  currentFilters.Add(filters[filterIndex].GetName(), JoinedPatterns(filters[filterIndex]));
  selector->SetFilters(&currentFilters);
  if (filterButton != nullptr) {
    filterButton->SetVisible(true);
    filterButton->SetText(YCaptionRef(GetFilterLabel(filterIndex), YCaption::kSingleLineCentred));
  }
}

// Each item carries its filter's index as its value, so the menu's result can go straight to
// ChooseFilter, which ignores a value outside the list. The previous menu is destroyed before the
// new one is made, so two menus of the same name never exist together.
void YFileSelectionForm::ShowFilterMenu() {
  filterMenu.reset();
  filterMenu = std::make_unique<YPopupMenu>(window, Literal("FilterMenu"));
  for (std::int32_t i = 0; i < window.GetFilters().GetCount(); ++i)
    filterMenu->AddItem(std::make_unique<YMenuItem>(YCaptionRef(GetFilterLabel(i), YCaption::kSingleLineCentred), i));
  ChooseFilter(RunModalControl(*filterMenu, [this] { return filterMenu->RunModal(); }));
}

void YFileSelectionForm::ChooseFilter(std::int32_t index) {
  if (index < 0 || index >= window.GetFilters().GetCount()) return;
  filterIndex = index;
  ApplyFilter();
}

// Shows the folder relative to the tree's root, the same form GoToPath reads back; without a
// selected folder the field is emptied.
void YFileSelectionForm::UpdatePath() {
  const YDirectoryNode* node = selector->GetTree().GetSelectedNode();
  pathEdit->SetText(node != nullptr ? node->GetRelativePath() : YString());
}

// Reads the path from the tree's root: with the root "/data", typing "drums/loops" looks for
// "/data/drums/loops". A folder that does not exist changes nothing and leaves the typed text in
// the field for correction. After a move UpdatePath replaces the typed text with the tree's own
// form of the path.
void YFileSelectionForm::GoToPath(const YString& typed) {
  const YString path = WithForwardSlashes(typed);
  const YString full = YFile::CombinePath(selector->GetTree().GetNodePath(nullptr), path);
  if (!full.IsEmpty() && !DirectoryExists(full)) return;
  selector->ShowDirectory(path, YString());
  UpdatePath();
}

bool YFileSelectionForm::SelectedRowIsFile() const {
  const YFileList& list = selector->GetFileList();
  return list.GetRow(list.GetSelectedRow()) != nullptr;
}

// Drops the filter's single extension because ChosenName adds it again: with "wav", a selected
// "kick.wav" shows as "kick" and is returned as "kick.wav". Without a row the field becomes empty.
void YFileSelectionForm::UpdateFileName() {
  if (!save) return;
  const YFileList& list = selector->GetFileList();
  const YFileListRow* row = list.GetRow(list.GetSelectedRow());
  fileNameEdit->SetText(WithoutPattern(row != nullptr ? row->GetText() : YString(), SinglePattern()));
  // The largest 32-bit value as the end covers a name of any length, so the next typed letter
  // replaces it all.
  fileNameEdit->SetSelection(0, 2147483647);
}

// The field is filled from the given name and not from the row, so when saving, a name with no
// file in the folder yet is still shown. When opening, only the row is selected.
void YFileSelectionForm::SetFileName(const YString& name) {
  YFileList& list = selector->GetFileList();
  list.SetSelectedRow(list.FindItemByText(name), false);
  if (!save) return;
  fileNameEdit->SetText(WithoutPattern(name, SinglePattern()));
  fileNameEdit->SetSelection(0, 2147483647);
}

// When opening, this is the selected row's text, empty without a row. When saving, it is the typed
// text plus the current filter's single extension, if there is one: "kick" under "wav" gives
// "kick.wav". Everything that needs the result asks here, so checks, the overwrite question and
// the saved state agree on the name.
YString YFileSelectionForm::ChosenName() const {
  if (fileNameEdit == nullptr) {
    const YFileList& list = selector->GetFileList();
    const YFileListRow* row = list.GetRow(list.GetSelectedRow());
    return row != nullptr ? row->GetText() : YString();
  }
  YString name = fileNameEdit->GetText();
  const YString pattern = SinglePattern();
  if (!pattern.IsEmpty()) {
    name.Append(u'.');
    name.Append(pattern);
  }
  return name;
}

// Without a selected node the null passed on yields the root's path, as in GoToPath, so the answer
// is then the root itself.
YString YFileSelectionForm::ChosenFolder() const {
  const YDirectoryTree& tree = selector->GetTree();
  return tree.GetNodePath(tree.GetSelectedNode());
}

// Opening needs an existing file, while saving accepts a new name; the name of an existing folder
// is refused in both modes. A refused name shows a message and keeps the window open.
void YFileSelectionForm::OnOk() {
  const YString name = ChosenName();
  const YString full = YFile::CombinePath(ChosenFolder(), name);
  // A typed name is one name in the folder shown, never a way out of it.
  if (IsSingleName(name) && (save || YFile::Exists(full)) && !IsDirectory(full)) {
    ExecuteOnChange(window);
    Close(1);
    return;
  }
  ShowInformation(&window, TextCaption("You have to select a file."), YString());
}

// Only an accepted save can be held back here: answering no to the overwrite question returns
// before EndModal, so the user can pick another name. Any other result ends the window at once.
void YFileSelectionForm::Close(std::int32_t result) {
  if (result == 1 && save) {
    const YString full = YFile::CombinePath(ChosenFolder(), ChosenName());
    if (YFile::Exists(full) &&
        !AskAboutName(window, "Are you sure you want to rewrite the file?<p><p singleline=1><cred>{0}</cred>", full))
      return;
  }
  window.EndModal(result);
}

void YFileSelectionForm::Locate() {
  const YString folder = ChosenFolder();
  if (folder.IsEmpty()) return;
  YShellOpener::Get().OpenAssociated(folder, YString(), false);
}

// A click on a row that is no file leaves the name field alone, so a name already typed survives
// moving through folders.
std::int32_t YFileSelectionForm::OnFileClicked(YControlEventArgs&) {
  if (SelectedRowIsFile()) UpdateFileName();
  return 0;
}

// Skips OnOk's checks because the choice is a listed file. UpdateFileName has to run before Close,
// which reads the name back from the field when saving and would otherwise ask about the old one.
std::int32_t YFileSelectionForm::OnFileChosen(YControlEventArgs&) {
  if (!SelectedRowIsFile()) return 0;
  UpdateFileName();
  window.PostChosen();
  Close(1);
  return 0;
}

std::int32_t YFileSelectionForm::OnPathEntered(YControlEventArgs&) {
  GoToPath(pathEdit->GetText());
  return 0;
}

std::int32_t YFileSelectionForm::OnButton(YControlEventArgs& args) {
  if (args.control == ok) {
    OnOk();
  } else if (args.control == filterButton) {
    ShowFilterMenu();
  } else if (args.control == locateButton) {
    Locate();
  }
  return 0;
}

// The folder is stored relative to the root, and the root itself only when the user can change it.
// The name is stored complete with its extension, which SetFileName takes off again on loading.
void YFileSelectionForm::SaveState(YXMLItem& node) {
  selector->SaveState(*node.GetOrAddSubItem(Literal("Selector")));
  custom->SaveState(*node.GetOrAddSubItem(Literal("Custom")));
  YVariant value;
  if (window.GetFilters().GetCount() > 1) {
    value.SetInt32(filterIndex);
    node.SetAttribute(Key("filterindex"), value);
  }
  if (!selector->HasFixedRoot()) {
    value.SetString(selector->GetTree().GetNodePath(nullptr));
    node.SetAttribute(Key("RootPath"), value);
  }
  const YDirectoryNode* folder = selector->GetTree().GetSelectedNode();
  value.SetString(folder != nullptr ? folder->GetRelativePath() : YString());
  node.SetAttribute(Key("Path"), value);
  value.SetString(ChosenName());
  node.SetAttribute(Key("FileName"), value);
}

// The order of the steps counts. The filter comes first because it decides the listed files and
// the extension handled in names, then the root, then the folder relative to it, and last the
// name, whose row is looked up in the folder then shown. GetAttribute takes no key and reads what
// the HasAttribute just before it found, so each test must stay next to its read.
void YFileSelectionForm::LoadState(YXMLItem& node) {
  const bool selectorInState = selector->HasFlag(flags::kEnableSaveState);
  if (selectorInState) selector->LoadState(*node.GetOrAddSubItem(Literal("Selector")));
  custom->LoadState(*node.GetOrAddSubItem(Literal("Custom")));
  if (window.GetFilters().GetCount() > 1 && node.HasAttribute(Key("filterindex"))) {
    // The leading integer of the saved text; one past the filters (or before them) is left out.
    const std::int64_t index = LeadingInteger(node.GetAttribute().AsString(), window.GetFilters().GetCount());
    if (index >= 0 && index < window.GetFilters().GetCount()) ChooseFilter(std::int32_t(index));
  }
  // The chosen filter may have changed the rows, so the row matching the name field is looked up
  // afresh.
  if (save) {
    YFileList& list = selector->GetFileList();
    list.SetSelectedRow(list.FindItemByText(ChosenName()), false);
  }
  // The path field's own flag decides whether the root and folder are restored, separately from
  // the selector's flag, which governs the file name below.
  if (pathEdit->HasFlag(flags::kEnableSaveState)) {
    if (!selector->HasFixedRoot() && node.HasAttribute(Key("RootPath"))) {
      const YString root = node.GetAttribute().AsString();
      if (IsSavedFolder(root)) selector->SetRootPath(root, true);
    }
    // Has to follow SetRootPath, since the saved path is resolved against the current root. A
    // folder that has since gone is ignored by GoToPath.
    if (node.HasAttribute(Key("Path"))) GoToPath(node.GetAttribute().AsString());
  }
  // A saved name is one name in the folder; anything else is left out.
  if (selectorInState && node.HasAttribute(Key("FileName"))) {
    const YString name = node.GetAttribute().AsString();
    if (IsSingleName(name)) SetFileName(name);
  }
}

// Null when the window has no parts yet or its parts are of another type, which is why both
// callers below test the result.
YFileSelectionForm* GetFileSelectionForm(YFileSelectionWindow& window) {
  return dynamic_cast<YFileSelectionForm*>(window.GetParts());
}

// Only reads the chosen name from the form; it neither shows nor runs the window.
YString RunFileSelection(YFileSelectionWindow& window) {
  YFileSelectionForm* form = GetFileSelectionForm(window);
  return form != nullptr ? form->ChosenName() : YString();
}

// Joins the folder and name as they are at the time of the call and does not check that the file
// exists.
YString GetChosenFilePath(YFileSelectionWindow& window) {
  YFileSelectionForm* form = GetFileSelectionForm(window);
  return form != nullptr ? YFile::CombinePath(form->ChosenFolder(), form->ChosenName()) : YString();
}

// Passes a plain pointer to the static object above, so installing and removing allocate and free
// nothing.
void InstallFileSelectionBody() { SetFileSelectionBody(&body); }
void RemoveFileSelectionBody() { SetFileSelectionBody(nullptr); }
