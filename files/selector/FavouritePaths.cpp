// The directory tree's two menus: the drives, and the favourite folders kept in
// "FavouritePaths.xml" in the per-user data folder (root "FavouritePaths", one "Path" text per
// favourite in the order of adding, other children kept).
#include <memory>

#include "files/selector/YDirectoryTree.h"
#include "foundation/system/YException.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/dialogs/IconListItem.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YString kRootName = YString::Literal("FavouritePaths");
const YString kPathName = YString::Literal("Path");

YString FavouritesFile() { return YDataPaths::GetDataPath_File_User(YString::Literal("FavouritePaths.xml")); }

std::int32_t Icon(const char* name) { return Vocabularies::Icon.Lookup(YString::Literal(name)); }

YCaptionRef Message(const char* format, const YString& path) {
  return YCaptionRef(StartFormat(YString::Literal(format)).ArgString(path).GetResult(), YCaption::kSingleLineCentred);
}

void ShowError(YControl* owner, const YException& failure) {
  ShowErrorBox(owner, YCaptionRef(failure.GetMessage(), YCaption::kSingleLineCentred), YString());
}

// Reads the file into the tree; raises when it is missing, unreadable or no stored tree at all
// (the tree is then left as it was).
void LoadFavourites(YXMLItem& tree) {
  YFileStream file(FavouritesFile(), YFileStream::kRead);
  tree.LoadFromStreamChecked(file);
}

}  // namespace

// The old menu is destroyed before the new one is made, so two menus of the same name do not exist
// side by side. The returned reference is good until the next call.
YPopupMenu& YDirectoryTree::NewMenu() {
  menu.reset();
  menu = std::make_unique<YPopupMenu>(*this, YString::Literal("DirectoryMenu"));
  return *menu;
}

// Needs a menu from NewMenu first. The result is the chosen item's value: an index into menuPaths
// or one of the two favourite commands; the callers ignore a negative one.
std::int32_t YDirectoryTree::RunMenu() {
  return RunModalControl(*menu, [this] { return menu->RunModal(); });
}

// Each item carries its index in menuPaths as its value, so the list must stay unchanged until
// OnDriveChosen has looked the choice up.
void YDirectoryTree::ShowDrivesMenu() {
  menuPaths.Clear();
  YStringList drives;
  GetLogicalDrivePaths(drives);
  for (std::int32_t i = 0; i < drives.GetCount(); ++i) menuPaths.Add(YFile::NormalizePath(drives[i]));
  if (menuPaths.GetCount() == 0) return;
  YPopupMenu& shown = NewMenu();
  for (std::int32_t i = 0; i < menuPaths.GetCount(); ++i)
    shown.AddItem(CreateIconListItem(menuPaths[i], Icon("drive"), i, false));
  OnDriveChosen(RunMenu());
}

void YDirectoryTree::OnDriveChosen(std::int32_t value) {
  if (value < 0 || value >= menuPaths.GetCount()) return;
  const YString path = menuPaths[value];
  SetRootPath(path, true, true);
}

void YDirectoryTree::ShowFavouritesMenu() {
  YXMLItem tree(kRootName);
  try {
    LoadFavourites(tree);
  } catch (const YException&) {
    // No favourites yet, or none readable: the two fixed entries.
  }
  YPopupMenu& shown = NewMenu();
  menuPaths.Clear();
  // Other children are passed over here but stay in the file, since adding and removing start from
  // a freshly loaded tree.
  for (YXMLItem* child = tree.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    if (child->GetName().CompareNoCase(kPathName) == 0) menuPaths.Add(child->GetValue().AsString());
  // Sorted before the items are built, because an item's value is its index in menuPaths; sorting
  // afterwards would open the wrong folder.
  menuPaths.SortNoCase();
  for (std::int32_t i = 0; i < menuPaths.GetCount(); ++i)
    shown.AddItem(CreateIconListItem(menuPaths[i], Icon("directory"), i, false));
  if (menuPaths.GetCount() > 0) shown.AddSeparator();
  shown.AddItem(CreateIconListItem(YString::Literal("Add selected directory to favourites"), Icon("add"),
                                   kAddFavourite, false));
  shown.AddItem(CreateIconListItem(YString::Literal("Remove selected directory from favourites"), Icon("delete"),
                                   kRemoveFavourite, false));
  OnFavouriteChosen(RunMenu());
}

// The two command values are tested before the index range, as they are no places in menuPaths.
// The list still holds the favourites just shown, which lets the duplicate check run without
// loading the file: "C:/Music" is refused when "c:/music" is there.
void YDirectoryTree::OnFavouriteChosen(std::int32_t value) {
  if (value < 0) return;
  const YString current = GetNodePath(GetCurrentFolder());
  if (value == kAddFavourite) {
    for (std::int32_t i = 0; i < menuPaths.GetCount(); ++i) {
      if (menuPaths[i].CompareNoCase(current) == 0) {
        ShowInformation(this, Message("Directory '{0}' already is in the Favourites.", current), YString());
        return;
      }
    }
    AddFavourite(current);
    return;
  }
  if (value == kRemoveFavourite) {
    RemoveFavourite(current, true);
    return;
  }
  if (value >= menuPaths.GetCount()) return;
  const YString path = menuPaths[value];
  if (IsDirectory(path)) {
    // An empty root brings the tree back to the computer's top level, so that a favourite outside
    // the present root can be found and selected.
    SetRootPath(YString(), true, true);
    SelectFullPath(path, true);
    return;
  }
  // The path came from the list itself, so the removal is told not to report a missing entry.
  if (AskQuestion(this, Message("Directory '{0}' doesn't exist. Do you want to remove it from the favourites?", path),
                  true, YString()))
    RemoveFavourite(path, false);
}

// Loads the stored tree anew, appends one entry and writes the whole tree back, which keeps the
// children it does not know. With no file yet, the empty tree with its root name becomes the first
// one.
void YDirectoryTree::AddFavourite(const YString& folder) {
  YXMLItem tree(kRootName);
  const YString file = FavouritesFile();
  if (YFile::Exists(file)) {
    try {
      LoadFavourites(tree);
    } catch (const YException& failure) {
      // A damaged file is kept beside the new one, never overwritten.
      ShowError(this, failure);
      // Just one damaged copy is kept: an older one is deleted to free the name for the renaming.
      try {
        YString kept = file;
        kept.Append(YString::Literal(".damaged"));
        if (YFile::Exists(kept)) YFile::Delete(kept);
        YFile::Rename(file, kept);
      } catch (const YException& keeping) {
        // If the file cannot be set aside, nothing is saved, since the save below would write over
        // it.
        ShowError(this, keeping);
        return;
      }
    }
  }
  YXMLItem* path = tree.AddSubItem(kPathName);
  path->GetValue().SetString(folder);
  try {
    tree.SaveXMLFile(file, false);
  } catch (const YException& failure) {
    ShowError(this, failure);
  }
}

// Removes the first matching entry and leaves the file untouched when there is none. reportMissing
// governs only the message about a missing entry; a failed load or save is shown either way.
void YDirectoryTree::RemoveFavourite(const YString& folder, bool reportMissing) {
  YXMLItem tree(kRootName);
  try {
    LoadFavourites(tree);
  } catch (const YException& failure) {
    ShowError(this, failure);
    return;
  }
  YXMLItem* found = nullptr;
  for (YXMLItem* child = tree.GetFirstSubItem(); child != nullptr && found == nullptr; child = child->GetNext())
    if (child->GetName().CompareNoCase(kPathName) == 0 && CompareStringsNoAccent(child->GetValue().AsString(), folder) == 0)
      found = child;
  if (found == nullptr) {
    if (reportMissing)
      ShowInformation(this, Message("Directory '{0}' is not present in the Favourites.", folder), YString());
    return;
  }
  found->Delete();
  try {
    tree.SaveXMLFile(FavouritesFile(), false);
  } catch (const YException& failure) {
    ShowError(this, failure);
  }
}
