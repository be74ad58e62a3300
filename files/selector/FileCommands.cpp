/*
 * Puts command buttons beside the folder tree and the file list and carries them out: create,
 * rename and delete, plus jumps to well-known folders. A button's name is the link: AddButton sets
 * it, and OnCommandButton compares it to pick the command. Rename and delete ask the user first,
 * change the disk next and the shown node or row last, so the view does not run ahead of a
 * failure. For folders both also consult IsProtectedFolder. The quick buttons rely on kQuickPaths
 * and the tree's own path list having the same order.
 */
#include "files/selector/FileCommands.h"

#include "files/selector/NameChecks.h"
#include "files/selector/SelectorTexts.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

using selector_texts::Literal;
using selector_texts::TextCaption;

// text is the button's name as well as its caption, and OnCommandButton finds the entry by it, so
// the texts must differ from one another and from the command names.
struct QuickPath {
  const char* text;
  std::int32_t kind;
};
// A kind past the system's table stands for the computer's top level.
constexpr std::int32_t kTopLevel = kSystemPathKindCount;
constexpr QuickPath kQuickPaths[] = {{"Root", kTopLevel},
                                     {"Home", kSystemPathProfile},
                                     {"Desktop", kSystemPathDesktop},
                                     {"Documents", kSystemPathDocuments},
                                     {"Downloads", kSystemPathDownloads}};

constexpr std::uint32_t kDrivesColor = 0xFF007F1B;
constexpr std::uint32_t kFavouritesColor = 0xFF7F0000;

void ShowError(YControl& owner, const YString& text) {
  ShowErrorBox(&owner, YCaptionRef(text, YCaption::kSingleLineCentred), YString());
}

YString Format1(const char* format, const YString& argument) {
  return StartFormat(Literal(format)).ArgString(argument).GetResult();
}

void Trim(YString& text) {
  text.TrimLeft();
  text.TrimRight();
}

// Whether two paths name one folder: by their text (case folded), or, unless path is a link
// (which goes as itself), by what the system finds there, so that a way through a link to a
// protected folder is no way around the protection.
bool IsSameFolder(const YString& path, const YString& folder) {
  if (path.CompareNoCase(folder) == 0) return true;
  const SystemPath target(path), kept(folder);
  return target.IsValid() && kept.IsValid() && platform::GetFileKind(target.Get(), false) != platform::FileKind::kLink &&
         platform::IsSameFile(target.Get(), kept.Get());
}

// The folders whose loss would take the user's own with them: the drives, the home folder, its
// special folders, the user data folder, the temporary folder, and every folder that holds one of
// them.
bool IsProtectedFolder(const YString& path) {
  // Collects the folders to keep, then compares path with each of them and with each parent on the
  // way up. With "/home/user/Desktop" kept, "/home/user" and "/home" are protected as well, while
  // "/home/user/Desktop/old" does not match through that entry.
  YStringList kept;
  GetLogicalDrivePaths(kept);
  for (std::int32_t kind : {kSystemPathUserData, kSystemPathProfile, kSystemPathDocuments, kSystemPathDesktop,
                            kSystemPathDownloads, kSystemPathMusic, kSystemPathVideos, kSystemPathPictures,
                            kSystemPathTemporary})
    kept.Add(YFile::GetSystemPath(kind));
  for (std::int32_t i = 0; i < kept.GetCount(); ++i) {
    // The folder itself and every folder above it.
    for (YString level = kept[i]; !level.IsEmpty();) {
      if (IsSameFolder(path, level)) return true;
      YString up = ExtractFilePath(level);
      // A result that is no shorter would repeat for ever, so the walk ends at it.
      if (up.GetLength() >= level.GetLength()) break;
      level = std::move(up);
    }
  }
  return false;
}

YButton* AddButton(YControl& owner, YLayout& layout, const char* name, const YCaptionRef& caption, bool bordered) {
  auto* button = new YButton(&owner, Literal(name), caption);
  if (!bordered) button->SetShowBackground(false);
  layout.AddControl(*button);
  return button;
}

}  // namespace

// Without a layout from the caller the three commands go to a new one at the bottom. The quick
// buttons at the left come only with a tree whose GetNodePath(nullptr) is empty.
void AddDirectoryCommands(YDirectoryTree& tree, YLayout* layout, bool bordered) {
  if (layout == nullptr) layout = new YSideLayout(&tree, YSideLayout::kBottom);
  for (const char* name : {"create", "rename", "delete"}) {
    // The first letter is enough to tell the three names apart; a further name would need its own
    // case.
    const char* caption = name[0] == 'c' ? "Create" : name[0] == 'r' ? "Rename" : "Delete";
    AddButton(tree, *layout, name, TextCaption(caption), bordered)->AddActionHandler(&tree, &YDirectoryTree::OnCommandButton);
  }
  if (!tree.GetNodePath(nullptr).IsEmpty()) return;
  YStringList& paths = tree.GetQuickPaths();
  // Filled anew in the order of kQuickPaths, because OnCommandButton joins the two by index: 2 is
  // "Desktop" in both. An empty string stands for the top level.
  paths.Clear();
  auto* left = new YSideLayout(&tree, YSideLayout::kLeft);
  for (const QuickPath& quick : kQuickPaths) {
    paths.Add(quick.kind >= kTopLevel ? YString() : YFile::GetSystemPath(quick.kind));
    AddButton(tree, *left, quick.text, TextCaption(quick.text), bordered)
        ->AddActionHandler(&tree, &YDirectoryTree::OnCommandButton);
  }
  const struct {
    const char* name;
    const char* icon;
    std::uint32_t color;
  } menus[] = {{"Drives", "drive", kDrivesColor}, {"Favourites", "heartfull", kFavouritesColor}};
  for (const auto& entry : menus) {
    const auto icon = std::uint32_t(Vocabularies::Icon.Lookup(Literal(entry.icon)));
    YButton* button =
        AddButton(tree, *left, entry.name, YCaption::FromTextAndIcon(entry.name, icon, YCaption::kIconAbove), bordered);
    button->SetColorize(entry.color);
    button->AddActionHandler(&tree, &YDirectoryTree::OnCommandButton);
  }
}

void AddFileCommands(YFileList& list, YLayout* layout, bool bordered) {
  if (layout == nullptr) layout = new YSideLayout(&list, YSideLayout::kBottom);
  AddButton(list, *layout, "rename", TextCaption("Rename"), bordered)->AddActionHandler(&list, &YFileList::OnCommandButton);
  AddButton(list, *layout, "delete", TextCaption("Delete"), bordered)->AddActionHandler(&list, &YFileList::OnCommandButton);
}

std::int32_t YDirectoryTree::OnCommandButton(YControlEventArgs& args) {
  if (args.control == nullptr) return 0;
  const YString& name = args.control->GetName();
  if (name == Literal("create")) {
    CreateDirectoryCommand(*this);
  } else if (name == Literal("rename")) {
    RenameDirectoryCommand(*this);
  } else if (name == Literal("delete")) {
    DeleteDirectoryCommand(*this);
  } else if (name == Literal("Drives")) {
    ShowDrivesMenu();
  } else if (name == Literal("Favourites")) {
    ShowFavouritesMenu();
  } else {
    // Both bounds matter: AddDirectoryCommands can return before it fills the path list, which
    // then may hold fewer entries than the table.
    for (std::int32_t i = 0; i < std::int32_t(std::size(kQuickPaths)) && i < quickPaths.GetCount(); ++i)
      if (name == Literal(kQuickPaths[i].text)) SetRootPath(quickPaths[i], true, true);
  }
  return 0;
}

std::int32_t YFileList::OnCommandButton(YControlEventArgs& args) {
  if (args.control == nullptr) return 0;
  if (args.control->GetName() == Literal("rename")) RenameSelectedFile(*this);
  if (args.control->GetName() == Literal("delete")) DeleteSelectedFile(*this);
  return 0;
}

void CreateDirectoryCommand(YDirectoryTree& tree) {
  YString text;
  if (!ShowEditDialog(&tree, Literal("Enter new directory name"), text, true, nullptr, false)) return;
  Trim(text);
  YDirectoryNode* parent = tree.GetCurrentFolder();
  if (parent == nullptr) return;
  if (!IsNameChain(text)) {
    ShowError(tree, Format1("Invalid name \"{0}\".", text));
    return;
  }
  // The text may be a chain of names, so "a\b" under the current folder becomes "a/b" and
  // CreatePath is given both levels at once.
  const YString path = YFile::CombinePath(parent->GetFullPath(), WithForwardSlashes(text));
  try {
    YFile::CreatePath(path);
  } catch (const YException& failure) {
    ShowError(tree, failure.GetMessage());
  }
  // Runs after a failure too, so the tree shows what the disk holds. The parent is relisted before
  // the selection, since a new folder has no node until then.
  tree.RelistNode(parent);
  tree.SelectFullPath(path, true);
  tree.Actualise();
}

void RenameDirectoryCommand(YDirectoryTree& tree) {
  YDirectoryNode* node = tree.GetSelectedNode();
  if (node == nullptr) return;
  const YString old = node->GetFullPath();
  // A node whose name is a whole path has no last part to replace, so it is refused like the root
  // and the protected folders.
  if (node->IsRoot() || node->NameIsPath() || IsProtectedFolder(old)) {
    ShowError(tree, Literal("This directory cannot be renamed."));
    return;
  }
  YString text = node->GetName();
  if (!ShowEditDialog(&tree, Format1("Rename directory \"{0}\" to", node->GetName()), text, true, nullptr, false))
    return;
  Trim(text);
  if (!IsSingleName(text)) {
    ShowError(tree, Format1("Invalid name \"{0}\".", text));
  } else {
    try {
      // The parent's path, not the text before a separator: a listed name may hold a "\".
      const YString folder = node->GetParentNode() != nullptr ? node->GetParentNode()->GetFullPath() : ExtractFilePath(old);
      // The disk goes first: when it raises, the node keeps its old name and still fits the
      // folder.
      YFile::Rename(old, YFile::CombinePath(folder, text));
      node->Rename(text);
    } catch (const YException& failure) {
      ShowError(tree, failure.GetMessage());
    }
  }
  tree.Actualise();
  tree.NotifySelection();
}

void DeleteDirectoryCommand(YDirectoryTree& tree) {
  YDirectoryNode* node = tree.GetSelectedNode();
  if (node == nullptr) return;
  const YString path = node->GetFullPath();
  if (path.IsEmpty()) return;
  if (node->IsRoot() || IsProtectedFolder(path)) {
    ShowError(tree, Literal("This directory cannot be deleted."));
    return;
  }
  if (!AskAboutName(tree, "Are you sure you want to delete directory<p><p singleline=1><cred>{0}</cred><p><p>and all "
                          "subdirectories?",
                    node->GetName()))
    return;
  try {
    YFile::DeleteTree(path);
    // Reached only when DeleteTree has not raised, so a failed deletion keeps its node. node must
    // not be used after this call; the selection that results is announced last.
    tree.RemoveNode(node, false);
    tree.Actualise();
    tree.NotifySelection();
  } catch (const YException& failure) {
    ShowError(tree, failure.GetMessage());
  }
}

// A refused name, a failed rename and a success all end in Actualise; only a cancelled dialog
// leaves without it.
void RenameSelectedFile(YFileList& list) {
  const YString path = list.GetSelectedPath();
  YFileListRow* row = list.GetRow(list.GetSelectedRow());
  YString text = row != nullptr ? row->displayName : YString();
  if (!ShowEditDialog(&list, Format1("Rename file \"{0}\" to", text), text, true, nullptr, false)) return;
  Trim(text);
  if (!IsSingleName(text)) {
    ShowError(list, Format1("Invalid name \"{0}\".", text));
    list.Actualise();
    return;
  }
  // A list of one kind of file shows names without the extension: the typed name gets it back.
  if (const YFileFilterList* filters = list.GetFilters(); HasSinglePattern(filters)) {
    // The first filter with a pattern supplies the extension, so a typed "take" becomes "take.wav"
    // when that pattern is "wav". Filters without patterns are passed over, as they have no first
    // one to read.
    for (std::int32_t i = 0; i < filters->GetCount(); ++i) {
      if ((*filters)[i].GetPatterns().GetCount() == 0) continue;
      text.Append(u'.');
      text.Append((*filters)[i].GetPatterns()[0]);
      break;
    }
  }
  try {
    // An empty path goes through the same catch as a failed rename, so the message appears and
    // neither file nor row is touched.
    if (path.IsEmpty())
      throw YException(StartFormat(Literal("Could not rename file \"{0}\" to \"{1}\".")).ArgString(path).ArgString(text));
    YFile::Rename(path, YFile::CombinePath(list.GetDirectory(), text));
    // The row changes after the file. Sorting may then move it, so the selection is looked up by
    // text instead of by the old index.
    row->Rename(text, list.GetDisplayName(text));
    list.GetRows().Sort();
    list.SetSelectedRow(list.FindItemByText(text), false);
  } catch (const YException& failure) {
    ShowError(list, failure.GetMessage());
  }
  list.Actualise();
}

void DeleteSelectedFile(YFileList& list) {
  const YString path = list.GetSelectedPath();
  const std::int32_t selected = list.GetSelectedRow();
  YFileListRow* row = list.GetRow(selected);
  if (AskAboutName(list, "Are you sure you want to delete the file?<p><p singleline=1><cred>{0}</cred>",
                   row != nullptr ? row->displayName : YString())) {
    try {
      // Thrown so that the catch below shows it; the row stays in the list, as it does when the
      // file cannot be deleted.
      if (path.IsEmpty()) throw YException(Format1("Could not delete file \"{0}\".", path));
      YFile::Delete(path);
      list.GetRows().RemoveAt(selected);
    } catch (const YException& failure) {
      ShowError(list, failure.GetMessage());
    }
  }
  list.Actualise();
}
