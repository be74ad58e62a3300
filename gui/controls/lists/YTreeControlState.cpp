/*
 * Saves a tree's selection, checks and open items to an XML node and restores them by matching
 * saved ids against the current tree. The selection is a flat list of steps from the outermost
 * item inwards, while the item states are nested nodes that follow the tree. Both identify an item
 * by GetItemKey, so saving and loading must agree on it, and items with an empty key are left out.
 */
#include "gui/controls/lists/YTreeControl.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YString kItemNode = YString::Literal("item");

void SetFlagAttribute(YXMLItem& node, const char* name) {
  YVariant one;
  one.SetInt8(1);
  node.SetAttribute(YHashedName(YString::Literal(name)), one);
}

std::int32_t ReadInt(YXMLItem& node, const char* name) {
  const YHashedName key(YString::Literal(name));
  return node.HasAttribute(key) ? node.GetAttribute().AsInt32() : 0;
}

YString ReadId(YXMLItem& node) { return node.GetAttributeString(YHashedName(YString::Literal("id")), YString()); }

}  // namespace

bool YTreeControl::SaveState(YXMLItem& node) {
  node.Clear();
  bool written = YControl::SaveState(node);
  written = SaveSelectedPath(currentItem, node, YString::Literal("selected")) || written;
  if (root != nullptr) {
    // A hidden root counts as open.
    if (!ShowsRoot()) root->SetOpen(true);
    // SaveItemState stops at a closed item when there are no item checks, so a hidden root left
    // closed would save nothing below it.
    SaveItemState(*root, node);
  }
  return written;
}

bool YTreeControl::SaveSelectedPath(YTreeControlItem* item, YXMLItem& node, const YString& name) {
  if (item == nullptr) return false;
  std::vector<YString> texts;
  for (YTreeControlItem* up = item; up != nullptr && up != root; up = up->GetParent()) {
    YString text = GetItemKey(*up);
    if (!text.IsEmpty()) texts.push_back(std::move(text));
  }
  YXMLItem* path = node.AddSubItem(name);
  // The keys were collected from the item upwards, so they are written in reverse: for root, A, B
  // the steps are A, then B.
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
    YVariant id;
    id.SetString(*text);
    path->AddSubItem(kItemNode)->SetAttribute(YHashedName(YString::Literal("id")), id);
  }
  return !texts.empty();
}

void YTreeControl::SaveItemCheck(YTreeControlItem& item, YXMLItem& node) {
  // A state of 0 is left out because a missing attribute reads back as 0.
  if (HasItemChecks() && item.GetCheckState() != 0) SetFlagAttribute(node, "check");
}

bool YTreeControl::SaveItemState(YTreeControlItem& item, YXMLItem& node) {
  SaveItemCheck(item, node);
  bool written = HasItemChecks() && item.GetCheckState() != 0;
  if (item.IsOpen()) {
    SetFlagAttribute(node, "open");
    written = true;
  } else if (!HasItemChecks()) {
    // Open items below a closed one are not kept. With item checks the walk goes on, since a
    // checked item may lie under a closed one.
    return written;
  }
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) {
    YTreeControlItem& child = *item.GetChild(i);
    const YString text = GetItemKey(child);
    if (text.IsEmpty()) continue;
    YXMLItem* childNode = YXMLItem::AllocateXMLItem(kItemNode);
    // The child node is filled before it is attached, so one with nothing to keep at any depth is
    // freed again.
    if (!SaveItemState(child, *childNode)) {
      YXMLItem::FreeXMLItem(childNode);
      continue;
    }
    YVariant id;
    id.SetString(text);
    childNode->SetAttribute(YHashedName(YString::Literal("id")), id);
    node.AppendSubItem(childNode);
    written = true;
  }
  return written;
}

void YTreeControl::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  if (root == nullptr) return;
  currentItem = nullptr;
  // Items with nothing set have no saved node, so without this reset they would keep their old
  // checks and open state.
  ClearItemStates(*root);
  LoadItemState(*root, node);
  YTreeControlItem* selected = FindSavedPath(node, YString::Literal("selected"));
  if (selected != currentItem) {
    currentItem = selected;
    ScrollToItem(selected);
    Invalidate();
    PostListEvent(SelectionEvent);
  }
}

void YTreeControl::ClearItemStates(YTreeControlItem& item) {
  WalkPreOrder(item, false, [](YTreeControlItem& each) {
    each.SetCheckState(0);
    each.SetOpen(false);
  });
}

void YTreeControl::LoadItemState(YTreeControlItem& item, YXMLItem& node) {
  if (HasItemChecks()) item.SetCheckState(ReadInt(node, "check") & 3);
  item.SetOpen(ReadInt(node, "open") != 0);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    // The selected path sits beside the item nodes in the root's node and is passed over here.
    if (child->GetName().CompareNoCase(kItemNode) != 0) continue;
    // An id the tree no longer has is skipped.
    if (YTreeControlItem* match = FindChildByKey(item, ReadId(*child))) LoadItemState(*match, *child);
  }
  // This runs at the end of every recursive call. The outermost one comes last, so the root's
  // direct children end up closed whatever was saved.
  if ((treeFlags & kOpenOnClick) != 0 && root != nullptr) {
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i) root->GetChild(i)->SetOpen(false);
    Actualise();
  }
}

YTreeControlItem* YTreeControl::FindChildByText(YTreeControlItem& item, const YString& text) {
  if (text.IsEmpty()) return nullptr;
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) {
    YTreeControlItem* child = item.GetChild(i);
    if (YCaption::GetText(child->GetCaption()).CompareNoCase(text) == 0) return child;
  }
  return nullptr;
}

YString YTreeControl::GetItemKey(const YTreeControlItem& item) const { return YCaption::GetText(item.GetCaption()); }

YTreeControlItem* YTreeControl::FindChildByKey(YTreeControlItem& item, const YString& key) const {
  if (key.IsEmpty()) return nullptr;
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) {
    YTreeControlItem* child = item.GetChild(i);
    // The first match wins and case is ignored: saved nodes for siblings Docs and docs both load
    // into the first, the later node overwriting the earlier.
    if (GetItemKey(*child).CompareNoCase(key) == 0) return child;
  }
  return nullptr;
}

YTreeControlItem* YTreeControl::FindSavedPath(YXMLItem& node, const YString& name) {
  if (root == nullptr) return nullptr;
  YTreeControlItem* position = root;
  YXMLItem* path = node.FindSubItem(name);
  if (path == nullptr) return position;
  for (YXMLItem* step = path->GetFirstSubItem(); step != nullptr; step = step->GetNext()) {
    if (step->GetName().CompareNoCase(kItemNode) != 0) continue;
    YTreeControlItem* next = FindChildByKey(*position, ReadId(*step));
    // A step that is gone ends the walk at the deepest item still found.
    if (next == nullptr) break;
    position = next;
  }
  return position;
}
