/*
 * Paints the tree rows that fall inside both the control's frame and the drawer's clip. Paint
 * walks down from the scroll position and narrows the clip to one row at a time. PaintRow then
 * draws the style's row, the connecting lines, the caption and the check icon, in that order.
 * Paint puts back the clip and PaintRow the state flags.
 */
#include <algorithm>

#include "gui/controls/base/PaintRects.h"
#include "gui/controls/lists/YTreeControl.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/YStyle.h"

namespace {

constexpr std::uint8_t kRowCurrent = 0x08;

}  // namespace

void YTreeControl::Paint(YDrawer& drawer) {
  if (root == nullptr || rowHeight <= 0) return;
  const YRect clipBefore = drawer.GetClipRect();
  const YRect area = paint_rects::Intersect(GetFrameRect(), clipBefore);
  if (area.IsEmpty()) return;
  // Rows above the view are skipped by division: position 45 with rowHeight 20 starts at row 2.
  // The check at the top keeps the divisor above zero.
  for (std::int32_t row = GetVerticalBar().GetScrollPosition() / rowHeight; row < GetRowCount(); ++row) {
    const YRect rect = GetRowRect(row);
    if (rect.top > area.bottom) break;
    const YRect clip = paint_rects::Intersect(rect, area);
    if (clip.IsEmpty()) continue;
    drawer.SetClipRect(clip);
    PaintRow(drawer, {rect.left + 2, rect.top, rect.right - 2, rect.bottom}, area, row);
  }
  drawer.SetClipRect(clipBefore);
}

YCaptionRef YTreeControl::GetItemCaption(const YTreeControlItem& item, std::uint8_t) { return item.GetCaption(); }

void YTreeControl::PaintRow(YDrawer& drawer, const YRect& rect, const YRect&, std::int32_t row) {
  if (row < 0 || row >= GetRowCount()) return;
  YStyle* style = GetStyle();
  YTreeControlItem& item = *rows[std::size_t(row)];
  std::uint8_t state = GetDrawState();
  if (!item.IsEnabled()) state = std::uint8_t(state & ~kDrawEnabled);
  const std::uint8_t stateBefore = drawer.GetStateFlags();
  drawer.SetStateFlags(state);
  const bool current = &item == currentItem;
  // A disabled current item does not get kRowCurrent, but the style still learns of it through the
  // separate current argument.
  const std::uint8_t rowFlags = std::uint8_t(item.GetFlags() | (current && item.IsEnabled() ? kRowCurrent : 0));
  if (style != nullptr) style->PaintListItem(*this, drawer, rect, rowFlags, current);

  const bool withBox = ShowsCheckBox(item);
  const std::int32_t boxLeft = CheckBoxLeft(rect.left, item);
  const std::int32_t boxTop = rect.top + rowHeight / 2 - checkBoxSize / 2;
  // Edges are inclusive: with rowHeight 20 and checkBoxSize 13 the box runs from rect.top + 4 to
  // rect.top + 16.
  const YRect box{boxLeft, boxTop, boxLeft + checkBoxSize - 1, boxTop + checkBoxSize - 1};
  const std::int32_t captionLeft = withBox ? box.right + checkBoxGap : boxLeft;

  if (showLines != 0 && style != nullptr) {
    std::int32_t x = ExpanderLeft(rect.left, item) + lineOffset;
    const std::int32_t middle = (rect.top + rect.bottom) / 2;
    style->PaintTreeLine(*this, drawer, x, rect.top, x, item.GetNextSibling() != nullptr ? rect.bottom : middle);
    style->PaintTreeLine(*this, drawer, x, middle, captionLeft - lineGap, middle);
    if (CanOpen(item)) {
      const YRect expander{x - expanderSize / 2, middle - expanderSize / 2, x - expanderSize / 2 + expanderSize - 1,
                           middle - expanderSize / 2 + expanderSize - 1};
      style->PaintTreeNodeMark(*this, drawer, expander, expander.left, expander.top, item.IsOpen());
    }
    // Each ancestor's column lies one indent further left; its line passes through this row only
    // if a later sibling of that ancestor follows below.
    for (const YTreeControlItem* up = item.GetParent(); up != nullptr; up = up->GetParent()) {
      if (up == root && !ShowsRoot()) break;
      x -= indent;
      if (up->GetNextSibling() != nullptr) style->PaintTreeLine(*this, drawer, x, rect.top, x, rect.bottom);
    }
  }

  // The style was handed the same drawer, so the row's flags are set again for the caption.
  drawer.SetStateFlags(state);
  YCaption::Paint(GetItemCaption(item, rowFlags), drawer, {captionLeft, rect.top, rect.right, rect.bottom},
                  YCaption::kLeftCentred, 255);
  if (withBox && style != nullptr) style->PaintCheckIcon(*this, drawer, item.GetCheckState(), box);
  drawer.SetStateFlags(stateBefore);
}
