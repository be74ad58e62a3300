#include "gui/controls/lists/YListBox.h"

#include <algorithm>

#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"

namespace {

constexpr std::int32_t kMetricListBoxItemCheckBoxSize = 9;
constexpr std::uint8_t kRowSelected = 0x08;

constexpr std::int32_t kAlphaBlend = 1;

bool Inside(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

YListBox::YListBox(YControl* parent, const YString& name) : YScrollList(parent, name) {}

YListBox::~YListBox() {
  if ((flagByte & kOwnsSource) != 0) delete std::exchange(source, nullptr);
}

void YListBox::SetItemSource(YListModel* newSource, bool owned) {
  if (newSource != source && (flagByte & kOwnsSource) != 0) delete source;
  source = newSource;
  flagByte = std::uint8_t(owned ? flagByte | kOwnsSource : flagByte & ~kOwnsSource);
  current.Unbind();
  current = -1;
}

void YListBox::UpdateRowHeight() { ComputeRowHeight(kMetricDefaultListBoxItemHeight, kMetricListBoxItemCheckBoxSize); }

void YListBox::GetContentSize(std::int32_t& width, std::int32_t& height) {
  UpdateRowHeight();
  width = 0;
  height = minimalVisibleRows * rowHeight;
}

std::int32_t YListBox::GetRowsPerColumn() const {
  const std::int32_t count = GetItemCount();
  return (count + columns - 1) / columns;
}

void YListBox::UpdatePlacement() {
  YControl::UpdatePlacement();
  // A relayout ends a drag-move without a word.
  moveStart = moveCurrent = -1;
  Actualise();
}

void YListBox::Actualise() {
  if (source != nullptr) source->Refresh();
  const std::int32_t count = GetItemCount();
  if ((flagByte & kSkipDisabled) != 0 && GetSelectedRow() >= 0) {
    std::int32_t row = GetSelectedRow();
    while (row < count && !GetItem(row)->IsEnabled()) ++row;
    current = std::min(row, count - 1);
  }
  UpdateRowHeight();
  const YRect& frame = GetFrameRect();
  const std::int32_t clientWidth = frame.right - frame.left + 1;
  if ((flagByte & kComputeColumnCount) != 0) {
    std::int32_t widest = 0;
    if (count >= 2) {
      YMeasuringDrawer measuring(*this);
      for (std::int32_t i = 0; i < count; ++i)
        if (const YListItem* item = GetItem(i))
          widest = std::max(widest, YCaption::GetSize(item->GetCaption(item->GetState()), measuring.Get()).width);
    }
    SetColumnCount(count < 2 ? 1 : std::clamp(clientWidth / (widest + 20), 1, count));
  }
  columnWidth = clientWidth / columns;
  YScrollBar& bar = GetVerticalBar();
  const std::int64_t runLength = std::int64_t(GetRowsPerColumn()) * rowHeight;
  bar.SetRange(0, std::int32_t(std::min<std::int64_t>(runLength, INT32_MAX)) - 1, bar.GetScrollPosition(),
               frame.bottom - frame.top + 1, false);
  // Keep-one-selected gives the current item back its selection when none is left.
  const std::uint8_t keepOne = kMultiSelection | kKeepOneSelected;
  if ((flagByte & keepOne) == keepOne && GetSelectedRow() >= 0) {
    bool any = false;
    for (std::int32_t i = 0; i < count && !any; ++i) any = GetItem(i) != nullptr && GetItem(i)->IsSelected();
    if (!any) SetItemSelected(GetSelectedRow(), true, false);
  }
  if (pendingScroll >= 0) ScrollToIndex(std::exchange(pendingScroll, -1));
  Invalidate();
}

void YListBox::ScrollToIndex(std::int32_t index) {
  const std::int32_t count = GetItemCount();
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  if (rowHeight <= 0) {
    pendingScroll = index;
    return;
  }
  YScrollBar& bar = GetVerticalBar();
  const std::int64_t position = bar.GetScrollPosition();
  const std::int64_t page = bar.GetPageSize();
  const std::int64_t y = std::int64_t(index % std::max(1, GetRowsPerColumn())) * rowHeight;
  const std::int64_t y2 = y + rowHeight - 1;
  // Exactly the rows inside [position, position + page - 1] are in view.
  if (position <= y && position + page - 1 >= y2) {
    Invalidate();
    return;
  }
  std::int64_t target = position > y || page < rowHeight ? y : y2 - page + 1;
  target = std::max<std::int64_t>(bar.GetMinimum(), std::min<std::int64_t>(target, std::int64_t(bar.GetMaximum()) - page + 1));
  bar.SetPosition(std::int32_t(target), true);
  Invalidate();
}

YRect YListBox::GetItemRect(std::int32_t row) const {
  if (!IsValid(row)) return {0, 0, -1, -1};
  const YRect& frame = GetFrameRect();
  const std::int32_t perColumn = std::max(1, GetRowsPerColumn());
  const std::int32_t columnWidth = (frame.right - frame.left + 1) / columns;
  const std::int32_t column = row / perColumn;
  const std::int32_t left = frame.left + column * columnWidth;
  const std::int32_t top = frame.top + (row % perColumn) * rowHeight - GetVerticalBar().GetScrollPosition();
  return {left, top, left + columnWidth - 1, top + rowHeight - 1};
}

std::int32_t YListBox::ItemAtPoint(YPoint point) const {
  const YRect& frame = GetFrameRect();
  if (rowHeight <= 0 || point.x < frame.left || point.x > frame.right || point.y < frame.top || point.y > frame.bottom)
    return -1;
  const std::int32_t columnWidth = (frame.right - frame.left + 1) / columns;
  if (columnWidth <= 0) return -1;
  const std::int32_t column = (point.x - frame.left) / columnWidth;
  const std::int64_t inColumn =
      (std::int64_t(point.y) - frame.top + GetVerticalBar().GetScrollPosition()) / rowHeight;
  const std::int32_t perColumn = GetRowsPerColumn();
  if (column >= columns || inColumn >= perColumn) return -1;
  const std::int64_t row = std::int64_t(column) * perColumn + inColumn;
  return row < GetItemCount() ? std::int32_t(row) : -1;
}

void YListBox::SetSelectedRow(std::int32_t row, bool notify) {
  if (row < 0 || row >= GetItemCount()) row = -1;
  if (row == GetSelectedRow()) return;
  const std::int32_t before = GetSelectedRow();
  current = row;
  if (row >= 0) anchor = row;
  if (before >= 0) InvalidateRect(GetItemRect(before));
  if (row >= 0) {
    InvalidateRect(GetItemRect(row));
    ScrollToIndex(row);
  }
  if (notify) PostListEvent(SelectionEvent);
}

void YListBox::SelectItem(const YValueLink<std::int32_t>& link, bool notify) {
  bool changed = false;
  if (!link.IsOwnStorage()) {
    if (!IsValid(link.Get())) return;
    changed = current.GetStorage() != link.GetStorage();
  } else if (link.IsAssigned()) {
    if (!IsValid(link.Get())) return;
    changed = !current.IsOwnStorage() || current.Get() != link.Get();
  } else {
    changed = !current.IsOwnStorage();
  }
  if (!changed) return;
  const std::int32_t before = GetSelectedRow();
  current = link;
  if (before >= 0) InvalidateItem(before);
  const std::int32_t row = GetSelectedRow();
  if (row >= 0) {
    anchor = row;
    InvalidateItem(row);
    ScrollToIndex(row);
  }
  if (notify) PostListEvent(SelectionEvent);
}

void YListBox::Paint(YDrawer& drawer) {
  if (source == nullptr || rowHeight <= 0) return;
  source->Refresh();
  YStyle* style = GetStyle();
  const YRect clipBefore = drawer.GetClipRect();
  const std::uint8_t stateBefore = drawer.GetStateFlags();
  const std::int32_t selected = GetSelectedRow();
  const std::int32_t count = GetItemCount();
  const std::int32_t perColumn = std::max(1, GetRowsPerColumn());
  const YRect& frame = GetFrameRect();
  // Only the rows the client area shows: the first is the one the scroll position lies in.
  const std::int32_t firstRow = std::max(0, GetVerticalBar().GetScrollPosition() / rowHeight);
  const std::int32_t shownRows = (frame.bottom - frame.top + 1) / rowHeight + 2;
  for (std::int32_t column = 0; column < columns; ++column) {
    const std::int64_t columnStart = std::int64_t(column) * perColumn;
    for (std::int32_t inColumn = firstRow; inColumn < perColumn && inColumn < firstRow + shownRows; ++inColumn) {
      const std::int64_t index = columnStart + inColumn;
      if (index >= count) break;
      const std::int32_t row = std::int32_t(index);
      const YRect rect = GetItemRect(row);
      const YRect clip{std::max({rect.left, clipBefore.left, frame.left}), std::max({rect.top, clipBefore.top, frame.top}),
                       std::min({rect.right, clipBefore.right, frame.right}),
                       std::min({rect.bottom, clipBefore.bottom, frame.bottom})};
      if (clip.IsEmpty()) continue;
      YListItem* item = source->GetItem(row);
      if (item == nullptr) continue;
      drawer.SetClipRect(clip);
      std::uint8_t state = GetDrawState();
      if (!item->IsEnabled()) state = std::uint8_t(state & ~kDrawEnabled);
      const bool single = !IsMultiSelection();
      const std::uint8_t rowFlags = std::uint8_t(item->GetState() | (single && row == selected ? kRowSelected : 0));
      if (!item->PaintCustom(*this, drawer, rect, state, row)) {
        drawer.SetStateFlags(state);
        std::uint32_t fill = 0, frameColor = 0;
        const bool own = item->GetColors(*this, rowFlags, rect, fill, frameColor);
        if ((fill >> 24) != 0) drawer.FillRectangle(rect, fill, kAlphaBlend);
        if ((frameColor >> 24) != 0) drawer.Rectangle(rect, frameColor, kAlphaBlend);
        if (!own && style != nullptr) style->PaintListItem(*this, drawer, rect, rowFlags, row == selected);
        YRect captionRect = rect;
        if (const YRect box = GetCheckBoxRect(row); !box.IsEmpty()) {
          if (style != nullptr) style->PaintCheckIcon(*this, drawer, rowFlags & YListItem::kCheckMask, box);
          captionRect.left = box.right + checkBoxGap + 1;
        }
        PaintItemCaption(drawer, row, item->GetCaption(rowFlags), captionRect, state);
      }
    }
  }
  drawer.SetStateFlags(stateBefore);
  drawer.SetClipRect(clipBefore);
}

void YListBox::PaintItemCaption(YDrawer& drawer, std::int32_t, const YCaptionRef& caption, const YRect& rect,
                                std::uint8_t state) {
  const std::uint8_t before = drawer.GetStateFlags();
  drawer.SetStateFlags(state);
  YCaption::Paint(caption, drawer, rect, YCaption::kLeftCentred, 255);
  drawer.SetStateFlags(before);
}

void YListBox::OnItemMouse(YInputEvent* event, std::int32_t row) {
  const bool held = event->type == YInputEvent::kMouseMove && (event->modifiers & YInputEvent::kLeftButton) != 0;
  const bool press = event->type == YInputEvent::kLeftDown || event->type == YInputEvent::kLeftDoubleClick ||
                     event->type == YInputEvent::kRightDown || event->type == YInputEvent::kRightUp;
  if (!press && !held) return;
  if (event->type == YInputEvent::kLeftDown || event->type == YInputEvent::kLeftDoubleClick ||
      event->type == YInputEvent::kRightDown) {
    YListItem* item = GetItem(row);
    bool handled = false;
    if (event->type == YInputEvent::kLeftDown) {
      handled = (item != nullptr && item->OnLeftClick(*this)) || OnItemLeftClick(row);
    } else if (event->type == YInputEvent::kRightDown) {
      handled = (item != nullptr && item->OnRightClick(*this)) || OnItemRightClick(row);
    } else {
      handled = (item != nullptr && item->OnDoubleClick(*this)) || OnItemDoubleClick(row);
    }
    if (handled) {
      Invalidate();
      return;
    }
  }
  if (IsMultiSelection() && !held) {
    ClickMultiSelection(*event, row);
  } else {
    SetSelectedRow(row, true);
  }
}

std::int32_t YListBox::MoveSelection(std::int32_t key) {
  const std::int32_t count = GetItemCount();
  if (count == 0) return 0;
  const std::int32_t current = GetSelectedRow();
  const std::int32_t page = rowHeight > 0 ? std::max(1, GetVerticalBar().GetPageSize() / rowHeight) : 1;
  const std::int32_t perColumn = std::max(1, GetRowsPerColumn());
  std::int32_t target = current;
  switch (key) {
    case virtual_keys::kUp: target = current < 0 ? 0 : current - 1; break;
    case virtual_keys::kDown: target = current + 1; break;
    case virtual_keys::kLeft:
      if (columns < 2) return 1;
      target = current - perColumn;
      break;
    case virtual_keys::kRight:
      if (columns < 2) return 1;
      target = current + perColumn;
      break;
    case virtual_keys::kPageUp: target = current - page; break;
    case virtual_keys::kPageDown: target = current + page; break;
    case virtual_keys::kHome: target = 0; break;
    case virtual_keys::kEnd: target = count - 1; break;
    default: return 0;
  }
  target = std::clamp(target, 0, count - 1);
  if (IsMultiSelection()) {
    YInputEvent plain;
    ClickMultiSelection(plain, target);
  } else {
    SetSelectedRow(target, true);
  }
  return 1;
}

void YListBox::OnDragFinished(YControl*, const YString&, YPoint, bool accepted) { EndDragMove(!accepted); }

std::int32_t YListBox::GetCursorShape(YPoint point) {
  const std::int32_t row = ItemAtPoint(point);
  const YRect box = GetCheckBoxRect(row);
  if (!box.IsEmpty() && Inside(box, point)) return GetItem(row)->IsEnabled() ? kCursorHand : kCursorNo;
  return YControl::GetCursorShape(point);
}

std::int32_t YListBox::OnEvent(YInputEvent* event) {
  if (source == nullptr || GetItemCount() == 0) return YControl::OnEvent(event);
  const YPoint point{event->x - GetWindowPosition().x, event->y - GetWindowPosition().y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick: {
      doubleClicked = event->type == YInputEvent::kLeftDoubleClick;
      moveStart = moveCurrent = -1;
      const std::int32_t row = ItemAtPoint(point);
      if (row < 0) return Inside(GetFrameRect(), point) ? 1 : YControl::OnEvent(event);
      buttonDown = true;
      if (const YRect box = GetCheckBoxRect(row);
          event->type == YInputEvent::kLeftDown && !box.IsEmpty() && Inside(box, point)) {
        ToggleItemCheck(row, true);
        return 1;
      }
      if ((flagByte & kSkipDisabled) != 0 && !GetItem(row)->IsEnabled()) return 1;
      OnItemMouse(event, row);
      return 1;
    }
    case YInputEvent::kLeftUp: {
      const bool moving = moveStart >= 0;
      EndDragMove(false);
      if (moving) return 1;
      const std::int32_t row = ItemAtPoint(point);
      if (row >= 0) OnItemMouse(event, row);
      return row >= 0 ? 1 : YControl::OnEvent(event);
    }
    case YInputEvent::kMouseMove: {
      const std::int32_t row = ItemAtPoint(point);
      const bool held = buttonDown && (event->modifiers & YInputEvent::kLeftButton) != 0;
      if (held && (flagByte & kDragText) != 0 && row >= 0) {
        YControl::StartDragDrop(this, text);
        return 1;
      }
      if (held && (flagByte & kItemsMovable) != 0 && !doubleClicked) {
        DragMoveTo(row);
        return 1;
      }
      if (row >= 0) OnItemMouse(event, row);
      return row >= 0 ? 1 : YControl::OnEvent(event);
    }
    case YInputEvent::kRightDown:
    case YInputEvent::kRightUp: {
      const std::int32_t row = ItemAtPoint(point);
      if (row >= 0) OnItemMouse(event, row);
      return row >= 0 ? 1 : YControl::OnEvent(event);
    }
    case YInputEvent::kKeyDown:
      return OnKeyDown(event);
    case YInputEvent::kActivation:
      if (event->activated == 0) EndDragMove(false);
      return YControl::OnEvent(event);
    default:
      if (event->type >= YInputEvent::kLeftDown && event->type <= YInputEvent::kMouseMove) {
        const std::int32_t row = ItemAtPoint(point);
        if (row >= 0) OnItemMouse(event, row);
        return row >= 0 ? 1 : YControl::OnEvent(event);
      }
      return YControl::OnEvent(event);
  }
}

std::int32_t YListBox::OnKeyDown(YInputEvent* event) {
  const std::int32_t current = GetSelectedRow();
  const bool ctrl = (event->modifiers & YInputEvent::kControl) != 0;
  switch (event->key) {
    case virtual_keys::kEnter:
      if (IsMultiSelection() && IsValid(current)) {
        SetItemSelected(current, !GetItem(current)->IsSelected(), true);
        return 1;
      }
      if (HasItemChecks() && IsValid(current) && GetItem(current)->HasCheckBox()) {
        ToggleItemCheck(current, true);
        return 1;
      }
      if (IsValid(current) && ActivationEvent.GetHandlerCount() > 0) {
        PostListEvent(ActivationEvent, GetItem(current));
        return 1;
      }
      return YControl::OnEvent(event);
    case virtual_keys::kSpace:
      if (HasItemChecks() && IsValid(current)) {
        ToggleItemCheck(current, true);
        return 1;
      }
      return YControl::OnEvent(event);
    case virtual_keys::kEscape:
      if (!IsMultiSelection()) return YControl::OnEvent(event);
      SelectAll(false, false);
      return 1;
    case virtual_keys::kDelete:
      return OnDeleteKey() ? 1 : YControl::OnEvent(event);
    case virtual_keys::kA:
      if (!IsMultiSelection() || !ctrl) return YControl::OnEvent(event);
      SelectAll(true, true);
      return 1;
    default:
      if (MoveSelection(event->key) != 0) return 1;
      return YControl::OnEvent(event);
  }
}
