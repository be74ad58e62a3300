#pragma once

#include <cstdint>
#include <memory>

#include "files/selector/YDirectoryNode.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/lists/YTreeList.h"

class YPopupMenu;

// The folders of the computer as a tree control ("directorytree", the left side of the file
// selector): a root node at a folder (or the computer's top level, the empty path) shown as the
// first row, captioned "Root" or the root path in italic; folders listed lazily as they open.
// Selection changes made here with notification post the selection event with the tree as its
// list; a new root with notification also posts the change event. Saved states name folders by
// their names. The drives and favourites menus act on it (FavouritePaths.cpp). GUI thread only.
class YDirectoryTree : public YTreeList<YDirectoryNode, YDirectoryNodeTraits> {
 public:
  // Style font index of the root caption.
  static constexpr std::int32_t kRootCaptionFont = 2;
  // Least row height of a decorated tree, so its icons fit.
  static constexpr std::int32_t kDecoratedItemHeight = 18;
  // The favourites menu's fixed entries.
  static constexpr std::int32_t kAddFavourite = 10000;
  static constexpr std::int32_t kRemoveFavourite = 10001;

  YDirectoryTree(YControl* parent, const YString& name, const YString& rootPath, bool decorated);
  ~YDirectoryTree() override;

  YCaptionRef GetItemCaption(const YTreeControlItem& item, std::uint8_t rowFlags) override;
  // The control's own state, then the selected path ("selected" with one "item" "id" per name
  // below the root) and the open branches. Always kept.
  bool SaveState(YXMLItem& node) override;
  // Lists the root again, opens what was saved open and selects the saved path as far as it still
  // exists (the root when nothing of it does), posting the selection event.
  void LoadState(YXMLItem& node) override;
  // A folder saved open is listed before its saved children are matched; one saved closed is
  // unloaded.
  void LoadItemState(YTreeControlItem& item, YXMLItem& node) override;

  const YCaptionRef& GetRootCaption() const { return rootCaption; }
  YDirectoryNode* GetSelectedNode() const { return GetSelectedItem(); }
  // The selected node, else the root.
  YDirectoryNode* GetCurrentFolder() const { return GetSelectedItem() != nullptr ? GetSelectedItem() : GetRootItem(); }
  // The full path of the node, of the root without one; empty without a root.
  YString GetNodePath(const YDirectoryNode* node) const;

  // A new root at path (keeping the decorated choice), captioned with the path when showPath and
  // the path is not empty, else "Root"; with notify the change and selection events are posted.
  void SetRootPath(const YString& path, bool notify, bool showPath);
  // The node of a path below the root ("/" between names); at the first name not found, the
  // deepest node reached, or null unless deepest. Lists the folders on the way.
  YDirectoryNode* FindNode(const YString& relativePath, bool deepest);
  // Opens the way to the deepest existing node of the path, shows it and selects it.
  void SelectPath(const YString& relativePath, bool notify);
  void SelectFullPath(const YString& fullPath, bool notify);
  // A full path as a path below the root.
  YString RelativeToRoot(const YString& fullPath) const;
  // Scrolls the node into view, opening its ancestors when needed.
  void RevealNode(YDirectoryNode* node);
  // After its folder went from disk: a selection on or below it moves to the node before it (the
  // previous sibling, else the parent); removing the root leaves the tree without one.
  void RemoveNode(YDirectoryNode* node, bool notify);
  // Closes the node, clears its check and lists its folder again now.
  void ReloadNode(YDirectoryNode* node);
  // The node's (the root's) whole branch listed and opened, or closed and unloaded. Never lists
  // through a link. The caller rebuilds the rows.
  void ExpandAll(YDirectoryNode* node, bool expand);
  // ExpandAll, then with expand every ancestor opened; with rebuild the rows are rebuilt.
  void ExpandSubtree(YDirectoryNode* node, bool expand, bool rebuild);

  // The drives menu: one entry per drive root; the chosen one becomes the root.
  void ShowDrivesMenu();
  void OnDriveChosen(std::int32_t value);
  // The favourites menu: the favourite folders, sorted, then "Add ..." and "Remove ...".
  void ShowFavouritesMenu();
  void OnFavouriteChosen(std::int32_t value);

  // Lists the node's folder again from scratch (after a folder was made in it).
  void RelistNode(YDirectoryNode* node);
  // Posts the selection event, as a change made by a command does.
  void NotifySelection() { PostListEvent(SelectionEvent); }
  // The command bar's buttons (FileCommands.cpp).
  std::int32_t OnCommandButton(YControlEventArgs& args);

  YStringList& GetQuickPaths() { return quickPaths; }
  const YStringList& GetMenuPaths() const { return menuPaths; }

 private:
  void InstallRoot(const YString& path, bool decorated);
  // The menu that replaces the one shown before.
  YPopupMenu& NewMenu();
  // The value the user chose, -1 for none.
  std::int32_t RunMenu();
  void AddFavourite(const YString& folder);
  // The first favourite stored as folder (accents folded, case kept) leaves the file; without it
  // reportMissing says so.
  void RemoveFavourite(const YString& folder, bool reportMissing);

  // Before the tree destroys the children of node: a selection below it moves to node.
  void LetGoBelow(YDirectoryNode& node);

  YCaptionRef rootCaption;
  bool decorated;
  std::unique_ptr<YPopupMenu> menu;
  YStringList quickPaths;
  YStringList menuPaths;
};
