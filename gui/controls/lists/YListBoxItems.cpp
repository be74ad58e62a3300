/*
 * Reads and changes the items' selected and check states, handles clicks in a multi-selection list
 * and reorders rows during a drag. The states live in the items, while the list box keeps the
 * anchor and the start and latest row of a drag. Changes made without notify stay silent, so one
 * click can alter many rows and post a single event. DragMoveTo runs for each step and EndDragMove
 * closes the sequence; between drags moveStart is -1.
 */
#include "gui/controls/lists/YListBox.h"

#include <algorithm>
#include <utility>

std::uint8_t YListBox::GetItemState(std::int32_t index) const {
  const YListItem* item = IsValid(index) ? GetItem(index) : nullptr;
  return item != nullptr ? item->GetState() : YListItem::kEnabled;
}

void YListBox::InvalidateItem(std::int32_t index) {
  if (IsValid(index)) InvalidateRect(GetItemRect(index));
}

void YListBox::SetItemSelected(std::int32_t index, bool selected, bool notify) {
  if (!IsMultiSelection() || !IsValid(index)) return;
  YListItem* item = GetItem(index);
  if (item == nullptr || item->IsSelected() == selected) return;
  item->SetSelected(selected);
  InvalidateItem(index);
  if (notify) PostListEvent(SelectionEvent);
}

void YListBox::SelectAll(bool selected, bool notify) {
  if (!IsMultiSelection() || source == nullptr) return;
  // Disabled items are included, and one event covers the whole pass even if no item changed.
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (YListItem* item = GetItem(i)) item->SetSelected(selected);
  if (notify) PostListEvent(SelectionEvent);
  Invalidate();
}

bool YListBox::AreAllSelected() const {
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (const YListItem* item = GetItem(i); item != nullptr && !item->IsSelected()) return false;
  return true;
}

void YListBox::SetItemCheck(std::int32_t index, std::int8_t check, bool notify) {
  if (!IsValid(index)) return;
  YListItem* item = GetItem(index);
  // Only the two check bits are compared. CheckSelected relies on this early return to post events
  // just for the items that change.
  if (item == nullptr || (item->GetState() & YListItem::kCheckMask) == (check & YListItem::kCheckMask)) return;
  item->SetCheck(check);
  InvalidateItem(index);
  if (notify) PostListEvent(CheckChanged, item);
}

void YListBox::CheckSelected(std::int8_t check, bool notify) {
  if (!IsMultiSelection() || source == nullptr) return;
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (const YListItem* item = GetItem(i); item != nullptr && item->IsSelected() && item->IsEnabled())
      SetItemCheck(i, check, notify);
  Invalidate();
}

void YListBox::ToggleItemCheck(std::int32_t index, bool notify) {
  if (!IsValid(index)) return;
  const YListItem* item = GetItem(index);
  if (item == nullptr) return;
  // Both 1 and 2 toggle to 0, so the third state can be left here but not entered. With selected,
  // enabled items at 1, 0 and 2, toggling the first one sets all three to 0.
  const std::int8_t toggled = (item->GetState() & YListItem::kCheckMask) == 0 ? 1 : 0;
  if (IsMultiSelection() && item->IsSelected()) {
    CheckSelected(toggled, notify);
  } else if (item->IsEnabled()) {
    SetItemCheck(index, toggled, notify);
  }
}

std::int32_t YListBox::FindItemByText(const YString& wanted) const {
  if (wanted.IsEmpty() || GetItemCount() == 0) return -1;
  const YListItem* first = GetItem(0);
  if (first == nullptr || !first->HasTextIdentity()) return -1;
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (const YListItem* item = GetItem(i); item != nullptr && item->GetText().CompareNoCase(wanted) == 0) return i;
  return -1;
}

YRect YListBox::GetCheckBoxRect(std::int32_t index) const {
  const YListItem* item = IsValid(index) ? GetItem(index) : nullptr;
  if (!HasItemChecks() || item == nullptr || !item->HasCheckBox()) return {0, 0, -1, -1};
  const YRect cell = GetItemRect(index);
  const std::int32_t left = cell.left + checkBoxGap;
  // Centres the box, with both halves rounded down: a row height of 20 and a box of 13 give an
  // offset of 10 - 6 = 4. The right and bottom edges are inclusive, hence the - 1 below.
  const std::int32_t top = cell.top + rowHeight / 2 - checkBoxSize / 2;
  return {left, top, left + checkBoxSize - 1, top + checkBoxSize - 1};
}

void YListBox::ClickMultiSelection(const YInputEvent& event, std::int32_t row) {
  // In an empty list the row becomes -1, GetItem gives null and the click ends without an event.
  row = std::min(row, GetItemCount() - 1);
  YListItem* item = GetItem(row);
  if (item == nullptr) return;
  const std::int32_t current = GetSelectedRow();
  const auto deselectAll = [this] {
    for (std::int32_t i = 0; i < GetItemCount(); ++i)
      if (YListItem* each = GetItem(i)) each->SetSelected(false);
    Invalidate();
  };
  if ((event.modifiers & YInputEvent::kShift) != 0) {
    deselectAll();
    // The range runs either way from the anchor and is cut to the list. With the anchor at 5, a
    // click on row 2 selects 2 to 5, and a next Shift click on row 7 selects 5 to 7.
    const std::int32_t from = std::max(0, std::min(anchor, row));
    const std::int32_t to = std::min(GetItemCount() - 1, std::max(anchor, row));
    for (std::int32_t i = from; i <= to; ++i)
      if (YListItem* each = GetItem(i)) each->SetSelected(true);
    // The anchor stays where the range began.
    const std::int32_t keptAnchor = anchor;
    SetSelectedRow(row, false);
    anchor = keptAnchor;
  } else {
    if ((event.modifiers & YInputEvent::kControl) != 0) {
      item->SetSelected(!item->IsSelected());
    } else if (row == current) {
      // A plain click on the current row selects it alone if it was unselected, clears everything
      // if all rows were selected, and otherwise leaves the selection as it is.
      if (!item->IsSelected()) {
        deselectAll();
        item->SetSelected(true);
      } else if (AreAllSelected()) {
        deselectAll();
      }
    } else {
      // Keeping the other rows selected lets a drag that follows move the whole group, since
      // DragMoveTo moves the selected items.
      const bool keep = IsWindow() && !HasFlag(flags::kHostedChild) && item->IsSelected();
      if (!keep) deselectAll();
      item->SetSelected(true);
    }
    InvalidateItem(row);
    SetSelectedRow(row, false);
  }
  PostListEvent(SelectionEvent);
}

void YListBox::DragMoveTo(std::int32_t target) {
  const std::int32_t current = GetSelectedRow();
  if (!IsValid(target) || target == current || current < 0) return;
  // Set by the first step only, so later steps still report the row where the whole drag began.
  if (moveStart < 0) moveStart = current;
  const std::int32_t count = GetItemCount();
  if (!IsMultiSelection()) {
    source->Move(current, target);
  } else {
    const std::int32_t delta = target - current;
    if (delta >= 0) {
      // Moving down goes from the last row up, so a move does not shift selected rows still to be
      // handled. The limit stops them from passing each other at the end: with 5 rows, 2 and 4
      // selected and delta 1, row 4 stays at 4 and row 2 goes to 3.
      std::int32_t limit = count - 1;
      for (std::int32_t i = count - 1; i >= 0; --i) {
        const YListItem* item = GetItem(i);
        if (item == nullptr || !item->IsSelected()) continue;
        const std::int32_t placed = std::min(i + delta, limit);
        source->Move(i, placed);
        limit = placed - 1;
      }
    } else {
      // The mirror case goes from the first row down: with rows 0 and 2 selected and delta -1, row
      // 0 stays at 0 and row 2 goes to 1.
      std::int32_t limit = 0;
      for (std::int32_t i = 0; i < count; ++i) {
        const YListItem* item = GetItem(i);
        if (item == nullptr || !item->IsSelected()) continue;
        const std::int32_t placed = std::clamp(std::max(i + delta, limit), 0, count - 1);
        source->Move(i, placed);
        limit = placed + 1;
      }
    }
  }
  SetSelectedRow(target, false);
  moveCurrent = target;
  Invalidate();
  YListMoveArgs args;
  args.list = this;
  args.from = moveStart;
  args.to = moveCurrent;
  ItemMoving.ExecuteImmediately(args);
}

void YListBox::EndDragMove(bool cancelled) {
  buttonDown = false;
  if (moveStart < 0) return;
  // Cleared before the cancel test, so either way the next drag records a new start.
  const std::int32_t from = std::exchange(moveStart, -1);
  if (cancelled) return;
  YListMoveArgs args;
  args.list = this;
  args.from = from;
  args.to = moveCurrent;
  ItemMoved.Post(&GlobalEventQueue(), args);
  PostListEvent(SelectionEvent);
}
