/*
 * Turns mouse and key input into operations on the tree. A point is first made relative to the
 * control, then mapped to a row and to a zone within it, and the same zone tests choose the cursor
 * shape. Keys work out a target row and leave the range check to SelectRow. Input the tree does
 * not use goes on to the base control, as does all input while there is no root.
 */
#include <algorithm>

#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/lists/YTreeControl.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/windows/CursorKinds.h"

namespace {

bool IsTreeKey(std::int32_t key) {
  switch (key) {
    case virtual_keys::kEnter:
    case virtual_keys::kSpace:
    case virtual_keys::kPageUp:
    case virtual_keys::kPageDown:
    case virtual_keys::kEnd:
    case virtual_keys::kHome:
    case virtual_keys::kUp:
    case virtual_keys::kDown:
      return true;
    default:
      return false;
  }
}

bool Contains(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

std::int32_t YTreeControl::ExpanderLeft(std::int32_t x, const YTreeControlItem& item) const {
  // With a start of 2 and an indent of 14, an item of depth 1 under a hidden root has its expander
  // at x + 2 and its check box at x + 16. A shown root has depth 0 and gets the same two offsets.
  return x + indentStart + (item.GetDepth() + RootLevel() - 1) * indent;
}

std::int32_t YTreeControl::CheckBoxLeft(std::int32_t x, const YTreeControlItem& item) const {
  return x + indentStart + (item.GetDepth() + RootLevel()) * indent;
}

std::int32_t YTreeControl::RowAt(YPoint point) const {
  if (rowHeight <= 0) return -1;
  // The inverse of GetRowRect: y 50, a frame top of 10 and a scroll position of 25 give offset 65,
  // which is row 3 at a row height of 20.
  const std::int64_t offset = std::int64_t(point.y) - GetFrameRect().top + GetVerticalBar().GetScrollPosition();
  // Division rounds towards zero, so without this test a point just above the first row would
  // count as row 0.
  if (offset < 0) return -1;
  const std::int64_t row = offset / rowHeight;
  return row < GetRowCount() ? std::int32_t(row) : -1;
}

// Both zones include their right edge.
bool YTreeControl::IsOnCheckBox(const YTreeControlItem& item, std::int32_t x) const {
  if (!ShowsCheckBox(item)) return false;
  const std::int32_t left = CheckBoxLeft(GetFrameRect().left, item);
  return x >= left && x <= left + checkBoxSize;
}

bool YTreeControl::IsOnExpander(const YTreeControlItem& item, std::int32_t x) const {
  if (!CanOpen(item)) return false;
  const std::int32_t left = ExpanderLeft(GetFrameRect().left, item);
  return x >= left && x <= left + indent;
}

std::int32_t YTreeControl::OnEvent(YInputEvent* event) {
  if (root == nullptr) return YControl::OnEvent(event);
  const YPoint point{event->x - GetWindowPosition().x, event->y - GetWindowPosition().y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick:
      if (!Contains(GetFrameRect(), point)) return YControl::OnEvent(event);
      return OnLeftPress(event, point);
    case YInputEvent::kWheel:
      if ((event->modifiers & (YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift)) != 0)
        return YControl::OnEvent(event);
      return GetVerticalBar().OnEvent(event);
    case YInputEvent::kKeyDown:
      if (currentItem == nullptr) return YControl::OnEvent(event);
      return OnKeyDown(event);
    case YInputEvent::kKeyUp:
      // The release of a tree key is consumed even without a current item.
      return IsTreeKey(event->key) ? 1 : YControl::OnEvent(event);
    default:
      return YControl::OnEvent(event);
  }
}

std::int32_t YTreeControl::OnLeftPress(YInputEvent* event, YPoint point) {
  const std::int32_t row = RowAt(point);
  // Consumed also below the last row.
  if (row < 0) return 1;
  YTreeControlItem& item = *rows[std::size_t(row)];
  if (IsOnCheckBox(item, point.x)) {
    ToggleItemCheck(item);
    return 1;
  }
  if (IsOnExpander(item, point.x)) {
    ToggleItemOpen(item);
    return 1;
  }
  if ((treeFlags & kOpenOnClick) != 0) {
    // Closing comes first: the clicked item may itself be a child of the root or lie below one,
    // and the next two lines open that path again.
    if ((treeFlags & kCloseOthersOnClick) != 0) SetBranchOpen(root, false, false);
    item.SetOpen(true);
    OpenAncestors(item);
    // The rows have not been rebuilt yet, so the index still names the clicked item. After
    // Actualise its row may have moved, which is why it is looked up again.
    SelectRow(row, true);
    Actualise();
    ScrollToRow(FindRow(&item));
  } else {
    SelectRow(row, true);
    if (event->type == YInputEvent::kLeftDoubleClick) ToggleItemOpen(item);
  }
  return 1;
}

std::int32_t YTreeControl::OnKeyDown(YInputEvent* event) {
  // This is -1 when the current item has no row; Up then does nothing and Down starts at row 0.
  const std::int32_t current = FindRow(currentItem);
  const std::int32_t last = GetRowCount() - 1;
  std::int32_t target = 0;
  switch (event->key) {
    case virtual_keys::kEnter:
      ToggleItemOpen(*currentItem);
      return 1;
    case virtual_keys::kSpace:
      // An item that shows no check box is opened or closed instead.
      if (ShowsCheckBox(*currentItem)) ToggleItemCheck(*currentItem);
      else ToggleItemOpen(*currentItem);
      return 1;
    case virtual_keys::kPageUp:
    case virtual_keys::kPageDown: {
      // Before the first measure there is no row height to page by.
      if (rowHeight <= 0) return 1;
      // A page of 100 pixels with rows of 20 moves by 5 rows: Page Up from row 7 goes to row 2,
      // and from row 3 it stops at row 0.
      const std::int32_t page = GetVerticalBar().GetPageSize() / rowHeight;
      target = std::max(0, std::min(event->key == virtual_keys::kPageUp ? current - page : current + page, last));
      break;
    }
    case virtual_keys::kEnd:
      target = last;
      break;
    case virtual_keys::kHome:
      target = 0;
      break;
    case virtual_keys::kUp:
      if (current < 0) return 1;
      target = std::min(current - 1, last);
      break;
    case virtual_keys::kDown:
      target = std::min(current < 0 ? 0 : current + 1, last);
      break;
    default:
      return YControl::OnEvent(event);
  }
  // SelectRow ignores -1, which comes from Up on the first row or End without rows, and a row that
  // is already current. The key is consumed all the same.
  SelectRow(target, true);
  return 1;
}

std::int32_t YTreeControl::GetCursorShape(YPoint point) {
  const std::int32_t row = root != nullptr ? RowAt(point) : -1;
  if (row >= 0) {
    const YTreeControlItem& item = *rows[std::size_t(row)];
    if (IsOnCheckBox(item, point.x) || IsOnExpander(item, point.x)) return kCursorHand;
  }
  return YControl::GetCursorShape(point);
}
