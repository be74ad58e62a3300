/*
 * Puts a folder tree and a file list side by side and keeps the list in step with the tree.
 * Refresh is the centre: it takes the tree's current folder and refills the list, called directly
 * after quiet changes of the tree and from OnTreeSelection when the tree posts its selection
 * event. Files chosen by double click or with the navigation buttons go out through the global
 * queue as FileChosen, with the selector as the control. With FileListOnly the tree still exists,
 * hidden, because Refresh needs its folder.
 */
#include "files/selector/YFileSelector.h"

#include <algorithm>

#include "files/selector/FileCommands.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/system/Guard.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YSplitter.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

const char* const kFileSelectorHelp =
    "File selector contains a directory tree that you use to move across the file system. In many cases the range is "
    "limited to a sub-tree to maintain better organisation. Next to the tree you can see the list of files present in "
    "the selected directory. There is a splitter between both of them that you can use to change the width of both of "
    "the lists.";

namespace {

constexpr std::int32_t kSmallCaption = 1;
constexpr std::int32_t kMinimalRows = 4;

YButton* IconButton(YControl& owner, const char* name, const char* icon) {
  // The vocabulary turns the icon's name into the number that FromStdIcon takes.
  const auto id = std::uint32_t(Vocabularies::Icon.Lookup(YString::Literal(icon)));
  return new YButton(&owner, YString::Literal(name), YCaption::FromStdIcon(id, 0));
}

// Keeps a child out of its parent's saved state for a scope.
class OutOfState {
 public:
  explicit OutOfState(YControl& child) : child(child), was(child.HasFlag(flags::kEnableSaveState)) {
    child.SetFlag(flags::kEnableSaveState, false);
  }
  // Puts back the earlier value rather than true, so a child that was already kept out of the
  // saved state stays out. It also runs when the scope is left by an exception.
  ~OutOfState() { child.SetFlag(flags::kEnableSaveState, was); }
  OutOfState(const OutOfState&) = delete;
  OutOfState& operator=(const OutOfState&) = delete;

 private:
  YControl& child;
  bool was;
};

}  // namespace

YFileSelector::YFileSelector(YControl* parent, const YString& name, const YString& rootPath,
                             const YFileFilterList* filterList, std::uint16_t flags)
    : YPanel(parent, name, false), filters(filterList), selectorFlags(flags), noFixedRoot(rootPath.IsEmpty()) {
  // Here flags is the namespace although a parameter has the same name: before "::" the language
  // ignores variables.
  SetFlag(flags::kAcceptsFiles, true);
  if (YControl* window = GetWindow(); window != nullptr && window != this) window->SetFlag(flags::kAcceptsFiles, true);
  // The selector fills what its parent gives it.
  SetLayoutRatio(1, 1);
  YControl* container = this;
  if ((flags & FileListOnly) == 0) {
    splitter = new YSplitter(this, YString::Literal("splitter"), false);
    splitter->SetGrid({2, 1});
    splitter->SetFlag(flags::kUseParentHelp, true);
    splitter->SetLayoutRatio(1, 1);
    SetClientControl(splitter);
    container = splitter;
  }

  // The container is the splitter, or the selector itself under FileListOnly.
  tree = new YDirectoryTree(container, YString::Literal("DirectoryTree"), rootPath, (flags & DecoratedTree) != 0);
  if ((flags & ShowCaptions) != 0) tree->SetCaption(YString::Literal("Directory tree"), kSmallCaption);
  tree->SelectionEvent.AddHandler(this, &YFileSelector::OnTreeSelection);
  tree->SetFlag(flags::kUseParentHelp, true);
  tree->SetMinimalVisibleRows(kMinimalRows);
  if ((flags & DirectoryCommands) != 0) AddDirectoryCommands(*tree, nullptr, false);

  bool icons = (flags & FileIcons) != 0;
  // A single pattern in the filters drops the icons only if NoIconsForOneType is set as well;
  // FileIcons alone keeps them.
  if (icons && (flags & NoIconsForOneType) != 0 && HasSinglePattern(filters)) icons = false;
  fileList = new YFileList(container, YString::Literal("FileList"), icons);
  if ((flags & ShowCaptions) != 0) fileList->SetCaption(YString::Literal("Available files"), kSmallCaption);
  fileList->RowActivated.AddHandler(this, &YFileSelector::OnRowActivated);
  fileList->Events().Click.AddHandler(this, &YFileSelector::OnListClicked);
  fileList->SelectionEvent.AddHandler(this, &YFileSelector::OnListSelection);
  fileList->SetFlag(flags::kUseParentHelp, true);
  fileList->SetMinimalVisibleRows(kMinimalRows);
  if ((flags & FileCommands) != 0) AddFileCommands(*fileList, nullptr, false);

  if ((flags & NavigationButtons) != 0) {
    // The buttons are children of the list and are laid out in the order previous, random, next.
    // They share one handler, which tells them apart by pointer.
    auto* top = new YSideLayout(fileList, YSideLayout::kTop);
    new YOccupyBorderLayout(fileList, 0, 5, 0, 0);
    previous = IconButton(*fileList, "Previous", "lefttriangle");
    random = IconButton(*fileList, "Random", "randomize");
    next = IconButton(*fileList, "Next", "righttriangle");
    for (YButton* button : {previous, random, next}) {
      top->AddControl(*button);
      button->AddActionHandler(this, &YFileSelector::OnNavigation);
    }
  }

  if ((flags & FileListOnly) != 0) {
    tree->SetVisible(false);
    fileList->SetLayoutRatio(1, 1);
    SetClientControl(fileList);
  } else {
    // Both lists stretch, sharing the width until the user drags the divider.
    tree->SetLayoutRatio(1, 1);
    fileList->SetLayoutRatio(1, 1);
    // The splitter exists here because this branch runs under the same condition that created it.
    splitter->SetCell({0, 0}, tree);
    splitter->SetCell({1, 0}, fileList);
  }

  // Has to run before Refresh, which disables the list when the folder does not exist. An empty
  // rootPath names no folder to create.
  Guarded("YFileSelector::YFileSelector create root path ", [&] {
    if (!rootPath.IsEmpty()) YFile::CreatePath(rootPath);
  });
  Refresh(YString());
}

YFileSelector::~YFileSelector() = default;

void YFileSelector::Refresh(const YString& fileName) {
  YDirectoryNode* folder = tree->GetCurrentFolder();
  const YString path = folder != nullptr ? folder->GetFullPath() : YString();
  if (folder == nullptr || !DirectoryExists(path)) {
    fileList->SetEnabled(false);
    fileList->Clear();
    return;
  }
  // When no name is given, relisting the same folder keeps its selected file. The name is copied
  // here because Fill destroys the rows.
  YString keep = fileName;
  if (keep.IsEmpty() && path == fileList->GetDirectory())
    if (const YFileListRow* row = fileList->GetRow(fileList->GetSelectedRow())) keep = row->path;
  fileList->SetEnabled(true);
  fileList->Fill(path, filters);
  // The first match wins, with case folded, so "README.txt" finds "readme.txt". With no match, or
  // nothing to keep, selected stays -1.
  std::int32_t selected = -1;
  for (std::int32_t i = 0; i < fileList->GetItemCount() && selected < 0 && !keep.IsEmpty(); ++i)
    if (fileList->GetRow(i)->CompareToText(keep) == 0) selected = i;
  fileList->SetSelectedRow(selected, false);
}

void YFileSelector::SetFilters(const YFileFilterList* newFilters) {
  filters = newFilters;
  const YFileListRow* row = fileList->GetRow(fileList->GetSelectedRow());
  // A copy, since Refresh destroys the row. If the new filters leave this file out, Refresh ends
  // with no row selected.
  const YString selected = row != nullptr ? row->path : YString();
  // Another listing of the same folder: only the named file stays selected.
  fileList->SetSelectedRow(-1, false);
  Refresh(selected);
}

void YFileSelector::SetRootPath(const YString& path, bool showPath) {
  // Ends early when this root is already in place, so a change of showPath alone does not reach
  // the caption.
  if (tree->GetRootItem() != nullptr && tree->GetNodePath(nullptr).CompareNoCase(path) == 0) return;
  // The tree is changed without notification, so OnTreeSelection is not triggered and the list has
  // to be refreshed by hand.
  tree->SetRootPath(path, false, showPath);
  Refresh(YString());
}

void YFileSelector::ShowDirectory(const YString& relativePath, const YString& fileName) {
  const YDirectoryNode* selected = tree->GetSelectedNode();
  // The folder is already selected, so only the row changes and the list is not filled again.
  if (selected != nullptr && selected->GetRelativePath().CompareNoCase(relativePath) == 0) {
    fileList->SetSelectedRow(fileList->FindItemByText(fileName), false);
    return;
  }
  // A path that exists only in part selects its deepest existing folder, and fileName is then
  // looked up in that one.
  tree->SelectPath(relativePath, false);
  Refresh(fileName);
}

void YFileSelector::ShowPath(const YString& path) {
  YString folder = path;
  YString name;
  if (!DirectoryExists(path)) {
    // A dropped path comes from the system: only "/" separates, a "\" belongs to a name.
    std::int32_t slash = path.GetLength() - 1;
    while (slash >= 0 && path[slash] != u'/') --slash;
    // For "/tmp/a.txt" slash is 4, giving the folder "/tmp" and the name "a.txt". For "/a.txt"
    // slash is 0 and the folder has to be spelled out as "/", since Mid(0, 0) would be empty. A
    // bare "a.txt" leaves slash at -1: the folder is empty and the whole text is the name.
    folder = slash > 0 ? path.Mid(0, slash) : slash == 0 ? YString::Literal("/") : YString();
    name = path.Mid(slash + 1, path.GetLength() - slash - 1);
  }
  ShowDirectory(tree->RelativeToRoot(folder), name);
}

std::int32_t YFileSelector::AcceptFiles(const YStringList& files, bool drop) {
  return Guarded("YFileSelector::AcceptFiles", 0, [&]() -> std::int32_t {
    if (files.GetCount() == 0 || !IsEnabledInTree()) return 0;
    // Without drop the call only asks: 1 says the files would be taken, and nothing is shown. Of
    // several dropped files the first one counts.
    if (drop) ShowPath(files[0]);
    return 1;
  });
}

void YFileSelector::LoadState(YXMLItem& node) {
  {
    // First pass, without the list: its saved selection needs the rows of the folder that the tree
    // is about to restore.
    const OutOfState listOut(*fileList);
    YControl::LoadState(node);
  }
  Refresh(YString());
  // Second pass, now that the rows exist. The tree is kept out, because loading it again would
  // list its folders anew and post another selection event.
  const OutOfState treeOut(*tree);
  YControl::LoadState(node);
}

void YFileSelector::UpdatePlacement() {
  YPanel::UpdatePlacement();
  tree->SetColorize(GetColorize());
  fileList->SetColorize(GetColorize());
}

void YFileSelector::ExportHelp(YXMLItem& node) {
  YPanel::ExportHelp(node);
  node.SetAttributeString(YHashedName(YString::Literal("controlname")), YString::Literal("File selector"));
  node.SetAttributeString(YHashedName(YString::Literal("control")), YString::Literal(kFileSelectorHelp));
}

std::int32_t YFileSelector::OnTreeSelection(YListEventArgs& args) {
  // Refilled first, so that a handler of DirectoryChanged already finds the new folder's files. If
  // the folder is the same one, as after LoadState, the empty name keeps the selected file.
  Refresh(YString());
  DirectoryChanged.Forward(args);
  Post(Events().Changed);
  return 0;
}

std::int32_t YFileSelector::OnListSelection(YListEventArgs&) {
  Post(Events().Changed);
  return 0;
}

std::int32_t YFileSelector::OnRowActivated(YListEventArgs&) {
  // Without a selected row nothing is chosen and no event is posted.
  if (fileList->GetRow(fileList->GetSelectedRow()) != nullptr) {
    YControlEventArgs args;
    args.control = this;
    FileChosen.Post(&GlobalEventQueue(), args);
  }
  return 0;
}

std::int32_t YFileSelector::OnListClicked(YControlEventArgs& args) {
  FileClicked.Forward(args);
  return 0;
}

std::int32_t YFileSelector::OnNavigation(YControlEventArgs& args) {
  if (args.control == random) {
    SelectRandom();
  } else {
    // Whatever is neither random nor previous counts as next.
    Step(args.control == previous ? -1 : 1);
  }
  return 0;
}

void YFileSelector::PostChoice() {
  Post(Events().Changed);
  YControlEventArgs args;
  args.control = this;
  FileChosen.Post(&GlobalEventQueue(), args);
}

void YFileSelector::Step(std::int32_t direction) {
  const std::int32_t rows = fileList->GetItemCount();
  // With fewer than two rows there is nowhere to go. The test also keeps the bounds of the clamp
  // in order, since an empty list would make the upper one -1.
  if (rows < 2) return;
  // With 10 rows, next on row 9 gives 10, clamped to 9. With nothing selected (-1), next gives 0
  // and previous gives -2, clamped to 0. The choice is posted even when the row did not change.
  fileList->SetSelectedRow(std::clamp(fileList->GetSelectedRow() + direction, 0, rows - 1), false);
  PostChoice();
}

void YFileSelector::SelectRandom() {
  const std::int32_t rows = fileList->GetItemCount();
  if (rows < 2) return;
  const std::uint32_t r = NextSharedRandom();
  // The unsigned remainder stays within the rows: with 5 rows, r = 23 gives row 3. It may be the
  // row already selected. The test above rules out a division by zero.
  fileList->SetSelectedRow(std::int32_t(r % std::uint32_t(rows)), true);
  PostChoice();
}
