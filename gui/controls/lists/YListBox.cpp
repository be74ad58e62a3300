#include "gui/controls/lists/YListBox.h"

#include <algorithm>

#include "gui/controls/lists/VirtualKeys.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/YStyle.h"

namespace {

constexpr std::int32_t kMetricDefaultListBoxItemHeight = 8;
constexpr std::int32_t kMetricListBoxItemCheckBoxSize = 9;
constexpr std::uint8_t kRowSelected = 0x08;
constexpr std::int32_t kLeftCentred = 1;

bool IsMouse(std::int32_t type) { return type >= YInputEvent::kLeftDown && type <= YInputEvent::kMouseMove; }

}  // namespace

YListBox::YListBox(YControl* parent, const YString& name) : YScrollList(parent, name) {}

YListBox::~YListBox() {
  if ((flagByte & kOwnsSource) != 0) delete std::exchange(source, nullptr);
}

void YListBox::SetItemSource(YListModel* newSource, bool owned) {
  if (newSource != source && (flagByte & kOwnsSource) != 0) delete source;
  source = newSource;
  flagByte = std::uint8_t(owned ? flagByte | kOwnsSource : flagByte & ~kOwnsSource);
  selection.clear();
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
  UpdateRowHeight();
  YScrollBar& bar = GetVerticalBar();
  const YRect& frame = GetFrameRect();
  const std::int64_t runLength = std::int64_t(GetRowsPerColumn()) * rowHeight;
  bar.SetRange(0, std::int32_t(std::min<std::int64_t>(runLength, INT32_MAX)) - 1, bar.GetScrollPosition(),
               frame.bottom - frame.top + 1, false);
}

YRect YListBox::GetRowRect(std::int32_t row) const {
  const YRect& frame = GetFrameRect();
  const std::int32_t perColumn = std::max(1, GetRowsPerColumn());
  const std::int32_t columnWidth = (frame.right - frame.left + 1) / columns;
  const std::int32_t column = row / perColumn;
  const std::int32_t left = frame.left + column * columnWidth;
  const std::int32_t top = frame.top + (row % perColumn) * rowHeight - GetVerticalBar().GetScrollPosition();
  return {left, top, left + columnWidth - 1, top + rowHeight - 1};
}

std::int32_t YListBox::GetRowAt(YPoint point) const {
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
  selection.clear();
  if (row >= 0) selection.push_back(row);
  if (before >= 0) InvalidateRect(GetRowRect(before));
  if (row >= 0) {
    InvalidateRect(GetRowRect(row));
    if (columns == 1 && rowHeight > 0)
      GetVerticalBar().EnsureVisible(row * rowHeight, row * rowHeight + rowHeight, true);
  }
  if (notify) PostListEvent(SelectionEvent);
}

void YListBox::Paint(YDrawer& drawer) {
  if (source == nullptr || rowHeight <= 0) return;
  YStyle* style = GetStyle();
  const YRect clipBefore = drawer.GetClipRect();
  const std::uint8_t stateBefore = drawer.GetStateFlags();
  const std::int32_t selected = GetSelectedRow();
  for (std::int32_t row = 0; row < GetItemCount(); ++row) {
    const YRect rect = GetRowRect(row);
    const YRect clip{std::max(rect.left, clipBefore.left), std::max(rect.top, clipBefore.top),
                     std::min(rect.right, clipBefore.right), std::min(rect.bottom, clipBefore.bottom)};
    if (clip.IsEmpty()) continue;
    const YListItem* item = source->GetItem(row);
    if (item == nullptr) continue;
    drawer.SetClipRect(clip);
    std::uint8_t state = GetDrawState();
    if ((item->GetState() & YListItem::kEnabled) == 0) state = std::uint8_t(state & ~kDrawEnabled);
    drawer.SetStateFlags(state);
    const std::uint8_t rowFlags = std::uint8_t(item->GetState() | (row == selected ? kRowSelected : 0));
    if (style != nullptr) style->PaintListItem(*this, drawer, rect, rowFlags, row == selected);
    YRect captionRect = rect;
    if (HasItemChecks()) {
      const std::int32_t top = rect.top + rowHeight / 2 - checkBoxSize / 2;
      const YRect box{rect.left + checkBoxGap, top, rect.left + checkBoxGap + checkBoxSize - 1, top + checkBoxSize - 1};
      if (style != nullptr) style->PaintCheckIcon(*this, drawer, item->GetState() & 0x03, box);
      captionRect.left = box.right + checkBoxGap + 1;
    }
    PaintItemCaption(drawer, row, item->GetCaption(rowFlags), captionRect, state);
  }
  drawer.SetStateFlags(stateBefore);
  drawer.SetClipRect(clipBefore);
}

void YListBox::PaintItemCaption(YDrawer& drawer, std::int32_t, const YCaptionRef& caption, const YRect& rect,
                                std::uint8_t state) {
  const std::uint8_t before = drawer.GetStateFlags();
  drawer.SetStateFlags(state);
  YCaption::Paint(caption, drawer, rect, kLeftCentred, 255);
  drawer.SetStateFlags(before);
}

void YListBox::OnItemMouse(YInputEvent* event, std::int32_t row) {
  const bool held = event->type == YInputEvent::kMouseMove && (event->modifiers & YInputEvent::kLeftButton) != 0;
  if (event->type == YInputEvent::kLeftDown || event->type == YInputEvent::kLeftDoubleClick || held)
    SetSelectedRow(row, true);
}

std::int32_t YListBox::MoveSelection(std::int32_t key) {
  const std::int32_t count = GetItemCount();
  if (count == 0) return 0;
  const std::int32_t current = GetSelectedRow();
  const std::int32_t page = rowHeight > 0 ? std::max(1, GetVerticalBar().GetPageSize() / rowHeight) : 1;
  std::int32_t target = current;
  switch (key) {
    case virtual_keys::kUp: target = current < 0 ? 0 : current - 1; break;
    case virtual_keys::kDown: target = current + 1; break;
    case virtual_keys::kPageUp: target = current - page; break;
    case virtual_keys::kPageDown: target = current + page; break;
    case virtual_keys::kHome: target = 0; break;
    case virtual_keys::kEnd: target = count - 1; break;
    default: return 0;
  }
  SetSelectedRow(std::clamp(target, 0, count - 1), true);
  return 1;
}

std::int32_t YListBox::OnEvent(YInputEvent* event) {
  if (IsMouse(event->type)) {
    const std::int32_t row =
        GetRowAt({event->x - GetWindowPosition().x, event->y - GetWindowPosition().y});
    if (row >= 0) OnItemMouse(event, row);
    return row >= 0 ? 1 : YControl::OnEvent(event);
  }
  if (event->type == YInputEvent::kKeyDown) {
    if (event->key == virtual_keys::kEnter && GetSelectedRow() >= 0) {
      PostListEvent(ActivationEvent, GetItem(GetSelectedRow()));
      return 1;
    }
    if (MoveSelection(event->key) != 0) return 1;
  }
  return YControl::OnEvent(event);
}
