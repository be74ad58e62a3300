/*
 * Shows folders as a tree whose nodes read their subfolders when EnsureLoaded asks for them. Paths
 * become nodes by walking the names down from the root, and both selecting a path and restoring a
 * saved one settle on the deepest folder that still exists. The selected and the pending item
 * point into these nodes, so reloading a folder, or removing one below the root, first moves them
 * to a node that survives. Rebuilding the rows is a separate step, which ExpandAll leaves to its
 * caller.
 */
#include "files/selector/YDirectoryTree.h"

#include <vector>

#include "gui/controls/menus/YPopupMenu.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YString kItemNode = YString::Literal("item");

YCaptionRef RootCaption(const YString& text) {
  YCaptionRef caption(text, YCaption::kSingleLineCentred);
  caption.Edit().FontIndex = YDirectoryTree::kRootCaptionFont;
  return caption;
}

// Opens the parents only; the open state of node itself is not touched.
void OpenAncestorsOf(YDirectoryNode& node) {
  for (YTreeControlItem* up = node.GetParent(); up != nullptr; up = up->GetParent()) up->SetOpen(true);
}

// Needs a node that has a parent, which is used without a check; RemoveNode deals with the root
// before it calls this.
std::int32_t IndexInParent(const YDirectoryNode& node) {
  const YDirectoryNode* parent = node.GetParentNode();
  for (std::int32_t i = 0; i < parent->GetChildCount(); ++i)
    if (parent->GetChild(i) == &node) return i;
  return -1;
}

}  // namespace

YDirectoryTree::YDirectoryTree(YControl* parent, const YString& name, const YString& rootPath, bool decorated)
    : YTreeList(parent, name), rootCaption(RootCaption(YString::Literal("Root"))), decorated(decorated) {
  // The height is only ever raised: a tree whose rows are already taller keeps them.
  if (decorated && GetItemHeight() < kDecoratedItemHeight) SetItemHeight(kDecoratedItemHeight);
  InstallRoot(rootPath, decorated);
}

YDirectoryTree::~YDirectoryTree() = default;

void YDirectoryTree::InstallRoot(const YString& path, bool withDecoration) {
  auto* root = new YDirectoryNode(path, withDecoration);
  root->SetOpen(true);
  SetRoot(root, true);
  SetTreeFlags(kOwnsRoot | kShowRoot);
}

YCaptionRef YDirectoryTree::GetItemCaption(const YTreeControlItem& item, std::uint8_t rowFlags) {
  // The root is recognised by its address, so its row gets the tree's own caption and not the one
  // the base class would give.
  if (&item == GetRoot()) return rootCaption;
  return YTreeList::GetItemCaption(item, rowFlags);
}

YString YDirectoryTree::GetNodePath(const YDirectoryNode* node) const {
  if (node == nullptr) node = GetRootItem();
  return node != nullptr ? node->GetFullPath() : YString();
}

void YDirectoryTree::SetRootPath(const YString& path, bool notify, bool showPath) {
  // The old root is asked before InstallRoot replaces it. If RemoveNode has taken the root away,
  // the last choice kept in the member applies.
  if (const YDirectoryNode* old = GetRootItem()) decorated = old->IsDecorated();
  Invalidate();
  InstallRoot(path, decorated);
  rootCaption.SetText(showPath && !path.IsEmpty() ? path : YString::Literal("Root"));
  RebuildRows();
  Invalidate();
  if (notify) {
    Post(Events().Changed);
    PostListEvent(SelectionEvent);
  }
}

YDirectoryNode* YDirectoryTree::FindNode(const YString& relativePath, bool deepest) {
  YDirectoryNode* node = GetRootItem();
  if (node == nullptr) return nullptr;
  node->EnsureLoaded();
  if (relativePath.IsEmpty()) return node;
  YStringList names;
  std::int32_t first = 0;
  // With the root at the computer's top level, "/usr/lib" first goes down to the child named "/";
  // then first = 1 leaves "usr/lib" to be split into "usr" and "lib". The path "/" alone ends at
  // that drive.
  if (node->GetRootPath().IsEmpty() && relativePath[0] == u'/') {
    // From the top level a full path goes through the drive "/", named by the separator itself.
    const std::int32_t drive = node->FindChild(YString::Literal("/"));
    if (drive < 0) return deepest ? node : nullptr;
    node = node->GetChildNode(drive);
    node->EnsureLoaded();
    if (relativePath.GetLength() == 1) return node;
    first = 1;
  }
  relativePath.Mid(first, relativePath.GetLength() - first).Split(u'/', names);
  for (std::int32_t i = 0; i < names.GetCount(); ++i) {
    const std::int32_t found = node->FindChild(names[i]);
    if (found < 0) return deepest ? node : nullptr;
    node = node->GetChildNode(found);
    node->EnsureLoaded();
  }
  return node;
}

void YDirectoryTree::SelectPath(const YString& relativePath, bool notify) {
  if (GetRootItem() == nullptr) return;
  // With a root present and deepest set, FindNode returns at least the root, so the node needs no
  // null check.
  YDirectoryNode* node = FindNode(relativePath, true);
  // The ancestors are opened before the rebuild so that the new rows include the node, which is
  // then scrolled to.
  OpenAncestorsOf(*node);
  RebuildRows();
  RevealNode(node);
  // The rows may have changed even when the selection stays.
  Invalidate();
  // Choosing the node that is already selected posts no event, even with notify.
  if (node == GetSelectedItem()) return;
  SetCurrentItem(node);
  if (notify) PostListEvent(SelectionEvent);
}

void YDirectoryTree::SelectFullPath(const YString& fullPath, bool notify) {
  if (GetRootItem() == nullptr) return;
  SelectPath(RelativeToRoot(fullPath), notify);
}

YString YDirectoryTree::RelativeToRoot(const YString& fullPath) const {
  const YString root = GetNodePath(nullptr);
  // Below "/" every absolute path lies: the text after it.
  if (root.GetLength() == 1 && root[0] == u'/' && !fullPath.IsEmpty() && fullPath[0] == u'/')
    return fullPath.Mid(1, fullPath.GetLength() - 1);
  return YFile::GetRelativePath(fullPath, root);
}

void YDirectoryTree::RelistNode(YDirectoryNode* node) {
  if (node == nullptr) return;
  // Has to come before Forget: a selected or pending item below node would otherwise be left
  // pointing at a discarded child.
  LetGoBelow(*node);
  node->Forget();
  RebuildRows();
}

void YDirectoryTree::RevealNode(YDirectoryNode* node) { ScrollToItem(node); }

void YDirectoryTree::LetGoBelow(YDirectoryNode& node) {
  YTreeControlItem* current = GetSelectedItem();
  if (current != nullptr && current->IsBelow(&node)) SetCurrentItem(&node);
  // The pending item is a second pointer into the branch, so it is redirected to node as well,
  // whether or not the selection had to move.
  if (YTreeControlItem* pending = GetPendingItem(); pending != nullptr && pending->IsBelow(&node)) ScrollToItem(&node);
}

void YDirectoryTree::RemoveNode(YDirectoryNode* node, bool notify) {
  if (node == nullptr) return;
  if (node->IsRoot()) {
    // Read while the old root is still in place, so the event goes out only when there was a
    // selection to lose.
    const bool hadSelection = GetSelectedItem() != nullptr;
    Invalidate();
    SetRoot(nullptr, true);
    if (notify && hadSelection) PostListEvent(SelectionEvent);
    RebuildRows();
    return;
  }
  YDirectoryNode* parent = node->GetParentNode();
  const std::int32_t index = IndexInParent(*node);
  YTreeControlItem* current = GetSelectedItem();
  YTreeControlItem* pending = GetPendingItem();
  const bool movesSelection = current == node || (current != nullptr && current->IsBelow(node));
  if (movesSelection || pending == node || (pending != nullptr && pending->IsBelow(node))) {
    // Index 2 gives the sibling at 1; index 0 has no earlier sibling, so the parent is taken. This
    // happens before RemoveChildAt takes the node out.
    YDirectoryNode* target = index > 0 ? parent->GetChildNode(index - 1) : parent;
    SetCurrentItem(target);
    if (notify && movesSelection) PostListEvent(SelectionEvent);
  }
  parent->RemoveChildAt(index);
  RebuildRows();
}

// Unlike RelistNode, this also closes the node, clears its check and lists the folder before the
// rows are rebuilt.
void YDirectoryTree::ReloadNode(YDirectoryNode* node) {
  if (node == nullptr) return;
  node->SetOpen(false);
  node->SetCheckState(0);
  LetGoBelow(*node);
  node->Unload();
  node->EnsureLoaded();
  RebuildRows();
}

void YDirectoryTree::ExpandAll(YDirectoryNode* node, bool expand) {
  if (node == nullptr) node = GetRootItem();
  if (node == nullptr) return;
  // Only the children are closed and unloaded; node keeps its own open state. A selection deeper
  // down moves up to the child being closed.
  if (!expand) {
    node->EnsureLoaded();
    for (std::int32_t i = 0; i < node->GetChildCount(); ++i) {
      YDirectoryNode* child = node->GetChildNode(i);
      child->SetOpen(false);
      LetGoBelow(*child);
      child->Unload();
    }
    return;
  }
  // A stack, not recursion: folders nest as deep as the file system lets them. Links stay closed,
  // so a link back up ends the walk.
  std::vector<YDirectoryNode*> pending{node};
  while (!pending.empty()) {
    YDirectoryNode* each = pending.back();
    pending.pop_back();
    each->EnsureLoaded();
    for (std::int32_t i = 0; i < each->GetChildCount(); ++i) {
      YDirectoryNode* child = each->GetChildNode(i);
      if (child->IsLink()) continue;
      child->SetOpen(true);
      pending.push_back(child);
    }
  }
}

void YDirectoryTree::ExpandSubtree(YDirectoryNode* node, bool expand, bool rebuild) {
  if (node == nullptr) node = GetRootItem();
  if (node == nullptr) return;
  ExpandAll(node, expand);
  if (expand) OpenAncestorsOf(*node);
  if (rebuild) RebuildRows();
}

bool YDirectoryTree::SaveState(YXMLItem& node) {
  node.Clear();
  // Goes past YTreeList straight to YControl, because the selected path and the open branches are
  // written by the lines below.
  YControl::SaveState(node);
  if (GetSelectedItem() != nullptr) SaveSelectedPath(GetSelectedItem(), node, YString::Literal("selected"));
  // The root's state goes into node itself, not into a sub-item; LoadState hands the same node to
  // LoadItemState for the root.
  if (YDirectoryNode* root = GetRootItem()) SaveItemState(*root, node);
  return true;
}

void YDirectoryTree::LoadItemState(YTreeControlItem& item, YXMLItem& node) {
  auto& folder = static_cast<YDirectoryNode&>(item);
  // A missing "open" attribute counts as closed, so such a folder is unloaded.
  const bool open = node.HasAttribute(YHashedName(YString::Literal("open"))) && node.GetAttribute().AsInt32() != 0;
  if (open) {
    folder.EnsureLoaded();
  } else {
    LetGoBelow(folder);
    folder.Unload();
  }
  YTreeList::LoadItemState(item, node);
}

void YDirectoryTree::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  YDirectoryNode* root = GetRootItem();
  if (root == nullptr) return;
  // Cleared first, so that ReloadNode and LoadItemState have no old selection to carry along.
  SetCurrentItem(nullptr);
  ReloadNode(root);
  LoadItemState(*root, node);
  YDirectoryNode* position = root;
  if (YXMLItem* path = node.FindSubItem(YString::Literal("selected"))) {
    for (YXMLItem* step = path->GetFirstSubItem(); step != nullptr; step = step->GetNext()) {
      if (step->GetName().CompareNoCase(kItemNode) != 0) continue;
      // Unlike the plain tree's saved path, each folder on the way is listed first.
      position->EnsureLoaded();
      auto* next = static_cast<YDirectoryNode*>(
          FindChildByKey(*position, step->GetAttributeString(YHashedName(YString::Literal("id")), YString())));
      // With "a", "b" and "c" saved and "b" gone, the walk ends at "a"; with "a" gone it stays at
      // the root.
      if (next == nullptr) break;
      position = next;
    }
  }
  OpenAncestorsOf(*position);
  RebuildRows();
  SetCurrentItem(position);
  Invalidate();
  // Posted without comparing the old and the new selection, so it also goes out when the same
  // folder is selected again.
  PostListEvent(SelectionEvent);
}
