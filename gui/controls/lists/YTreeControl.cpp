/*
 * Keeps a flat cache of the visible rows in step with a tree of items and does the scrolling,
 * selecting, checking and opening on top of it. Operations change the items' flags first and then
 * rebuild the cache, which also repairs the current item and the scroll range. A scroll request
 * that comes before the row height is known is stored and carried out by a later rebuild. Row
 * indexes are valid only until the next rebuild, while item pointers last as long as the tree.
 */
#include "gui/controls/lists/YTreeControl.h"

#include <algorithm>

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/standard/YScrollBar.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kMetricDefaultTreeItemHeight = 10;
constexpr std::int32_t kMetricTreeItemCheckBoxSize = 11;

}  // namespace

YTreeControl::YTreeControl(YControl* parent, const YString& name) : YScrollList(parent, name) {}

YTreeControl::~YTreeControl() {
  if ((treeFlags & kOwnsRoot) != 0) delete std::exchange(root, nullptr);
}

void YTreeControl::ReadDefinition(YXMLItem& node) {
  YScrollList::ReadDefinition(node);
  if (node.HasAttribute("showroot")) {
    const bool on = node.GetAttribute().AsInt32() != 0;
    treeFlags = std::uint8_t(on ? treeFlags | kShowRoot : treeFlags & ~kShowRoot);
  }
}

void YTreeControl::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // Measured here as well, so the height does not depend on an earlier placement; 2 rows of 20
  // give 40.
  UpdateRowHeight();
  width = 0;
  height = minimalVisibleRows * rowHeight;
}

void YTreeControl::UpdatePlacement() {
  YControl::UpdatePlacement();
  RebuildRows();
}

void YTreeControl::Actualise() {
  RebuildRows();
  Invalidate();
}

void YTreeControl::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  ExportControlHelp(
      node, "Tree-control", nullptr,
      {"<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
       "checked/unchecked.",
       "<control>Mouse-wheel</control>, <control>Up</control> and <control>Down</control> arrow keys, <control>Page "
       "Up</control> and <control> Page Down</control> move the selection.",
       "<control>Enter</control> opens/closes the selected item.",
       "<control>Space</control> checks or unchecks the selected item.",
       "<control>Home</control> key selects the topmost item, <control>End</control> selects the last one."});
}

void YTreeControl::SetRoot(YTreeControlItem* newRoot, bool owned) {
  // Passing the present root changes nothing, not even the ownership flag, and so never deletes
  // the tree that is being set.
  if (newRoot == root) return;
  if ((treeFlags & kOwnsRoot) != 0) delete root;
  root = newRoot;
  treeFlags = std::uint8_t(owned ? treeFlags | kOwnsRoot : treeFlags & ~kOwnsRoot);
  // These pointers lead into the old tree. The rows stay empty until the next rebuild.
  currentItem = nullptr;
  pendingItem = nullptr;
  rows.clear();
}

std::int32_t YTreeControl::FindRow(const YTreeControlItem* item) const {
  if (item == nullptr) return -1;
  const auto found = std::find(rows.begin(), rows.end(), item);
  return found == rows.end() ? -1 : std::int32_t(found - rows.begin());
}

YRect YTreeControl::GetRowRect(std::int32_t row) const {
  const YRect& frame = GetFrameRect();
  // With a frame top of 10, row 3, a row height of 20 and a scroll position of 25 the top is 45
  // and the bottom 64, since the bottom edge is inclusive.
  const std::int32_t top = frame.top + row * rowHeight - GetVerticalBar().GetScrollPosition();
  return {frame.left, top, frame.right, top + rowHeight - 1};
}

void YTreeControl::UpdateRowHeight() { ComputeRowHeight(kMetricDefaultTreeItemHeight, kMetricTreeItemCheckBoxSize); }

void YTreeControl::RebuildRows() {
  UpdateRowHeight();
  rows.clear();
  // Turns false only when the first row has to replace a current item that is missing or has no
  // row.
  bool kept = true;
  if (root != nullptr) {
    // With the root hidden only its first child's branch gets rows.
    YTreeControlItem* start = ShowsRoot() ? root : root->HasChildren() ? root->GetChild(0) : nullptr;
    bool found = false;
    if (start != nullptr)
      WalkPreOrder(*start, true, [&](YTreeControlItem& item) {
        // Runs before the walk asks for the item's children, so children added here still get
        // their rows in the same pass.
        PrepareItem(item);
        rows.push_back(&item);
        if (&item == currentItem) found = true;
      });
    if (!(found && currentItem != nullptr)) {
      currentItem = nullptr;
      if (!rows.empty()) {
        currentItem = rows.front();
        kept = false;
      }
    }
  }
  YScrollBar& bar = GetVerticalBar();
  // The product is 64-bit and capped below: 200,000,000 rows of 20 pixels would overflow 32 bits.
  // Five rows of 20 give the range 0 to 99, and no rows give an end of -1.
  const std::int64_t runLength = std::int64_t(rows.size()) * rowHeight;
  const YRect& frame = GetFrameRect();
  bar.SetRange(0, std::int32_t(std::min<std::int64_t>(runLength, INT32_MAX)) - 1, bar.GetScrollPosition(),
               frame.bottom - frame.top + 1, false);
  // A scroll asked for before the row height was known, once the range fits the rows; the view
  // then stays on that item instead of jumping back to the current one.
  if (pendingItem != nullptr) {
    // Cleared before the call, because ScrollToItem may store the item again or come back here
    // through Actualise, which could otherwise repeat without end.
    ScrollToItem(std::exchange(pendingItem, nullptr));
    return;
  }
  // A current item that kept its row does not pull the view back, so a rebuild leaves the scroll
  // position alone.
  if (kept && HasFlag(flags::kPlaced)) return;
  ScrollToItem(currentItem);
}

void YTreeControl::OpenAncestors(YTreeControlItem& item) {
  for (YTreeControlItem* up = item.GetParent(); up != nullptr; up = up->GetParent()) up->SetOpen(true);
}

// Depends on the row cache: an item without a row has its ancestors opened and the rows rebuilt,
// and without a row height the item waits in pendingItem.
void YTreeControl::ScrollToItem(YTreeControlItem* item) {
  if (item == nullptr) return;
  if (rows.empty()) {
    OpenAncestors(*item);
    Actualise();
    return;
  }
  if (rowHeight <= 0) {
    pendingItem = item;
    return;
  }
  const std::int32_t row = FindRow(item);
  if (row < 0) {
    // Only reveals the item: the rebuild scrolls to the current item.
    OpenAncestors(*item);
    Actualise();
    return;
  }
  const std::int32_t first = rowHeight * std::min(row, GetRowCount() - 1);
  GetVerticalBar().EnsureVisible(first, first + rowHeight, true);
  Invalidate();
}

void YTreeControl::ScrollToRow(std::int32_t row) {
  if (rows.empty()) return;
  // A -1 from FindRow ends up as row 0.
  row = std::clamp(row, 0, GetRowCount() - 1);
  if (rowHeight <= 0) {
    pendingItem = rows[std::size_t(row)];
    return;
  }
  const std::int32_t first = row * rowHeight;
  GetVerticalBar().EnsureVisible(first, first + rowHeight, true);
  Invalidate();
}

void YTreeControl::SelectRow(std::int32_t row, bool notify) {
  // Selecting the current row again does nothing and posts no event.
  if (row < 0 || row >= GetRowCount() || rows[std::size_t(row)] == currentItem) return;
  currentItem = rows[std::size_t(row)];
  ScrollToItem(currentItem);
  Invalidate();
  if (notify) PostListEvent(SelectionEvent);
}

void YTreeControl::SetCurrentItem(YTreeControlItem* item) {
  // Set before scrolling, because ScrollToItem may rebuild the rows and the rebuild must find the
  // new current item. One that still gets no row, such as a hidden root, gives way to the first
  // row.
  currentItem = item;
  ScrollToItem(item);
  Invalidate();
}

void YTreeControl::ToggleItemCheck(YTreeControlItem& item) {
  if (!item.IsEnabled()) return;
  // States 2 and 3 also go back to 0, not just 1.
  item.SetCheckState(item.GetCheckState() == 0 ? 1 : 0);
  const std::int32_t row = FindRow(&item);
  if (row >= 0) InvalidateRect(GetRowRect(row));
  PostListEvent(ItemCheckEvent, &item);
}

void YTreeControl::ToggleItemOpen(YTreeControlItem& item) {
  if (!CanOpen(item)) return;
  if (item.IsOpen()) {
    item.SetOpen(false);
    // The current item would lose its row, and the rebuild would jump to the first row; the closed
    // item takes over instead.
    if (currentItem != nullptr && currentItem->IsBelow(&item)) currentItem = &item;
    // A pending item below would make the rebuild open its ancestors again and undo the closing.
    if (pendingItem != nullptr && pendingItem->IsBelow(&item)) pendingItem = nullptr;
    ItemClosed(item);
  } else {
    // Comes before HasChildren is asked, since a derived tree may create the children in this
    // step.
    PrepareItem(item);
    item.SetOpen(true);
    if (item.HasChildren()) ScrollToItem(item.GetChild(item.GetChildCount() - 1));
    ScrollToItem(&item);
  }
  Actualise();
  PostListEvent(ItemOpenEvent, &item);
  PostListEvent(SelectionEvent);
}

void YTreeControl::SetBranchOpen(YTreeControlItem* item, bool open, bool actualise) {
  if (item == nullptr) item = root;
  if (item == nullptr) return;
  if (open) {
    WalkPreOrder(*item, false, [](YTreeControlItem& each) { each.SetOpen(true); });
  } else {
    // Grandchildren keep their own flags, so a child opened again shows its branch as it was.
    for (std::int32_t i = 0; i < item->GetChildCount(); ++i) item->GetChild(i)->SetOpen(false);
  }
  for (YTreeControlItem* up = item->GetParent(); up != nullptr; up = up->GetParent()) up->SetOpen(open);
  if (actualise) Actualise();
}
