/*
 * Lays out, paints and drives a strip of menu items from two pieces of state, the hot item and the
 * open flag. Input events change these mainly through SetHotItem, which closes the old item's menu
 * and has OpenItemMenu show the new one while the bar is open. A finished menu reports back as a
 * window result, which resets the flag and posts the choice if there was one. Painting, hit
 * testing and sizing all use the stored item widths, so MeasureItems must run before them.
 */
#include "gui/controls/menus/YMenuBar.h"

#include <algorithm>

#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YWindowSystem.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kMetricMenuBarLeftSize = 15;
constexpr std::int32_t kMetricMenuBarRightSize = 16;
constexpr std::int32_t kMetricMenuBarOverlapSize = 17;

}  // namespace

YMenuBar::YMenuBar(YControl* parent, const YString& name) : YControl(parent, name) {
  SetLayoutRatio(GetLayoutRatioX(), 0);
  SetFlag(flags::kRepaintsOnHover, true);
}

YMenuBar::~YMenuBar() {
  // The items' menus may report back while they go: nothing is hot or open any more.
  hotItem = -1;
  open = 0;
  items.clear();
}

void YMenuBar::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("item")) != 0) continue;
    YPopupMenu* menu = nullptr;
    // A child without nested items keeps a null menu, which makes it a command: a press on it
    // posts its selection event instead of opening anything.
    if (child->FindSubItem(YString("item")) != nullptr) {
      menu = new YPopupMenu(*this, YString());
      menu->ReadDefinition(*child);
    }
    YCaptionRef caption;
    caption.ReadDefinition(*child);
    AddItem(caption, menu, true, true);
  }
}

YMenuBarItem* YMenuBar::AddItem(YCaptionRef caption, YPopupMenu* submenu, bool ownsSubmenu, bool enabled) {
  items.push_back(std::make_unique<YMenuBarItem>(std::move(caption), submenu, ownsSubmenu, enabled));
  return items.back().get();
}

YMenuBarItem* YMenuBar::GetItem(std::int32_t index) const {
  // Null for a bad index lets callers pass the hot item straight in, even when it is -1.
  return IsItem(index) ? items[std::size_t(index)].get() : nullptr;
}

YBarItemSides YMenuBar::GetItemSides() const {
  YBarItemSides sides{4, 4, 0};
  if (YStyle* style = GetStyle()) {
    sides.left = style->GetMetric(kMetricMenuBarLeftSize);
    sides.right = style->GetMetric(kMetricMenuBarRightSize);
    sides.overlap = style->GetMetric(kMetricMenuBarOverlapSize);
  }
  return sides;
}

void YMenuBar::MeasureItems(std::int32_t height) {
  YMeasuringDrawer measuring(*this);
  YDrawer& drawer = measuring.Get();
  for (const std::unique_ptr<YMenuBarItem>& item : items) {
    YCaptionRef& caption = item->GetCaption();
    caption.Edit().ContentPlacement = 0;
    const YSize natural = YCaption::GetSize(caption, drawer);
    YSize measured = natural;
    // A caption that can wrap and is lower than the bar is measured again to fill the height. Its
    // width never drops below the natural one.
    if (natural.height < height && YCaption::WrapsText(caption, 0)) {
      measured.width = std::max(YCaption::GetWidthForHeight(caption, drawer, height), natural.width);
      measured.height = height;
    }
    item->SetMeasuredSize(measured.width, measured.height);
  }
}

// Each item takes its left side, caption width and right side, less the overlap with the next.
// With sides 4 and 4, overlap 0, a first width of 30 and the frame at 0, item 1 starts at 38; with
// overlap 3 it starts at 35. An index of 0 or less gives the frame's left edge, one past the end
// the position after the last item.
std::int32_t YMenuBar::GetItemLeft(std::int32_t index) const {
  const YBarItemSides sides = GetItemSides();
  std::int64_t x = GetFrameRect().left;
  for (std::int32_t i = 0; i < index && i < GetItemCount(); ++i)
    x += sides.left + sides.right + items[std::size_t(i)]->GetWidth() - sides.overlap;
  return std::int32_t(x);
}

std::int32_t YMenuBar::GetItemRight(std::int32_t index) const {
  const YBarItemSides sides = GetItemSides();
  const std::int32_t width = IsItem(index) ? items[std::size_t(index)]->GetWidth() : 0;
  // The right edge is inclusive, hence the 1 taken off: an item at 0 with sides 4 and 4 and width
  // 30 ends at column 37.
  return GetItemLeft(index) + sides.left + sides.right + width - 1;
}

std::int32_t YMenuBar::HitTestItem(std::int32_t x, std::int32_t y) const {
  const YRect& frame = GetFrameRect();
  if (y < frame.top || y > frame.bottom) return -1;
  const YBarItemSides sides = GetItemSides();
  std::int64_t left = frame.left;
  for (std::int32_t i = 0; i < GetItemCount(); ++i) {
    const std::int64_t right = left + sides.left + sides.right + items[std::size_t(i)]->GetWidth() - 1;
    // Overlapped columns belong to the left item, which is tried first.
    if (x >= left && x <= right) return i;
    // Steps exactly as GetItemLeft does, so hits match what is painted. If item 0 covers 0 to 37
    // and the overlap is 3, item 1 starts at 35, yet x = 36 still returns item 0.
    left = right + 1 - sides.overlap;
  }
  return -1;
}

void YMenuBar::GetContentSize(std::int32_t& width, std::int32_t& height) {
  if (items.empty()) {
    width = height = 0;
    return;
  }
  // The height is input as well as output: on entry it is the height that wrapping captions are
  // fitted to, and it is replaced below by the tallest item.
  MeasureItems(height);
  const YBarItemSides sides = GetItemSides();
  std::int64_t total = 0;
  std::int32_t tallest = 0;
  for (const std::unique_ptr<YMenuBarItem>& item : items) {
    total += sides.left + sides.right + item->GetWidth();
    tallest = std::max(tallest, item->GetHeight());
  }
  // Items overlap only between neighbours, so n items lose n - 1 overlaps. The sum is kept in 64
  // bits and clamped before it is narrowed.
  total -= std::int64_t(GetItemCount() - 1) * sides.overlap;
  width = std::int32_t(std::clamp<std::int64_t>(total, 0, INT32_MAX));
  height = tallest;
}

void YMenuBar::UpdatePlacement() {
  YControl::UpdatePlacement();
  // Item widths can depend on the height, so they are measured again once the frame is known.
  // Frame edges are inclusive: top 0 and bottom 23 give a height of 24.
  MeasureItems(GetFrameRect().bottom - GetFrameRect().top + 1);
}

void YMenuBar::Paint(YDrawer& drawer) {
  if (items.empty()) return;
  const std::uint8_t state = GetDrawState();
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (i != hotItem) PaintItem(drawer, i, state);
  // The hot item lies over its neighbours where they overlap.
  if (IsItem(hotItem)) PaintItem(drawer, hotItem, state);
}

void YMenuBar::PaintItem(YDrawer& drawer, std::int32_t index, std::uint8_t drawState) {
  const YRect& frame = GetFrameRect();
  const std::int32_t height = GetEffectiveSize().height;
  const std::int32_t left = GetItemLeft(index);
  const std::int32_t right = GetItemRight(index);
  const YRect before = drawer.GetClipRect();
  // The clip is the common part of the old clip, the frame and the item, so painting cannot spill
  // onto neighbours. Returning on an empty one is fine without a restore, since the drawer has not
  // been changed yet.
  const YRect clip{std::max({before.left, frame.left, left}), std::max(before.top, 0),
                   std::min({before.right, frame.right, right}), std::min(before.bottom, height - 1)};
  if (clip.IsEmpty()) return;
  drawer.SetClipRect(clip);
  const YMenuBarItem& item = *items[std::size_t(index)];
  if (YStyle* style = GetStyle())
    style->PaintMenuBarItem(*this, drawer, {left, 0, right, height - 1}, index == hotItem, item.IsEnabled());
  const YBarItemSides sides = GetItemSides();
  PaintItemCaption(drawer, index, {left + sides.left, frame.top, right - sides.right, frame.bottom}, drawState);
  drawer.SetClipRect(before);
}

void YMenuBar::PaintItemCaption(YDrawer& drawer, std::int32_t index, const YRect& rect, std::uint8_t drawState) {
  if (!IsItem(index)) return;
  // The drawer is shared with the other items, so its state flags are put back after the caption.
  const std::uint8_t before = drawer.GetStateFlags();
  drawer.SetStateFlags(drawState);
  YCaption::Paint(items[std::size_t(index)]->GetCaption(), drawer, rect, -1, 255);
  drawer.SetStateFlags(before);
}

std::int32_t YMenuBar::GetCursorShape(YPoint point) {
  const std::int32_t index = HitTestItem(point.x, point.y);
  if (IsItem(index) && items[std::size_t(index)]->IsEnabled()) return kCursorHand;
  return YControl::GetCursorShape(point);
}

std::int32_t YMenuBar::ItemAtX(std::int32_t windowX) const {
  // The window x is made relative to the control, and the frame's middle row is passed so that the
  // row test does not reject the point.
  const YRect& frame = GetFrameRect();
  // Only x decides.
  return HitTestItem(windowX - GetWindowPosition().x, (frame.top + frame.bottom) / 2);
}

void YMenuBar::PostMenuEvent(YPopupMenu* menu, void* chosen) {
  YMenuBarEventArgs args;
  args.bar = this;
  args.menu = menu;
  args.chosen = chosen;
  MenuEvent.Post(&GlobalEventQueue(), args);
}

void YMenuBar::CloseHotMenu() {
  YMenuBarItem* hot = GetItem(hotItem);
  if (hot == nullptr || !hot->IsEnabled() || hot->GetSubmenu() == nullptr) return;
  YPopupMenu& menu = *hot->GetSubmenu();
  YPopupMenu::CloseChain(menu);
  menu.OnWindowClosed();
  // Cleared last: a focus loss that arrives while the chain closes still finds the flag set and
  // leaves the hot item alone.
  SetFlag(flags::kMenuShown, false);
}

// Moving from item 1 to 2 on an open bar closes menu 1, stores 2 and opens menu 2. The same index
// on an open bar only makes sure its menu is shown; on a closed bar it closes the menu and keeps
// the highlight.
void YMenuBar::SetHotItem(std::int32_t index) {
  if (index != hotItem || open == 0) {
    // Must run before hotItem changes, because it finds the menu to close through hotItem.
    CloseHotMenu();
    if (index != hotItem) {
      hotItem = index;
      Invalidate();
      Post(Events().Changed);
    }
  }
  OpenItemMenu(index);
}

void YMenuBar::OpenItemMenu(std::int32_t index) {
  YMenuBarItem* item = GetItem(index);
  if (open == 0 || item == nullptr || !item->IsEnabled() || item->GetSubmenu() == nullptr) return;
  YPopupMenu& menu = *item->GetSubmenu();
  // Already down: a second opening would cut off the submenus shown from it.
  if (menu.HasFlag(flags::kVisible) && menu.GetOwnerControl() == this) return;
  const YPoint screen = GetWindow()->GetScreenPosition();
  // Menus are placed in screen coordinates: window origin, plus the bar's position in it, plus the
  // item's left edge, just below the bar's height.
  const YPoint at{screen.x + GetWindowPosition().x + GetItemLeft(index),
                  screen.y + GetWindowPosition().y + GetEffectiveSize().height};
  menu.MeasureAndPlace(at);
  menu.PrepareAsRoot(this);
  menu.ShowWindow();
  menu.UpdateWindowNow();
  SetFlag(flags::kMenuShown, true);
}

std::int32_t YMenuBar::OnEvent(YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kLeftDown: {
      const std::int32_t index = ItemAtX(event->x);
      YMenuBarItem* item = GetItem(index);
      if (item != nullptr && item->GetSubmenu() == nullptr) {
        // A disabled command is not pressed, as it is not painted, pointed at or opened as enabled.
        if (!item->IsEnabled()) return 1;
        YMenuBarItemEventArgs args;
        args.item = item;
        item->SelectionEvent.Post(&GlobalEventQueue(), args);
        PostMenuEvent(nullptr, item);
        open = 0;
        SetHotItem(-1);
        return 1;
      }
      // A press toggles the bar. Pressing the hot item of an open bar sets open to 0, and
      // SetHotItem then closes its menu although the index is unchanged.
      open = open != 0 ? 0 : 1;
      SetHotItem(index);
      return 1;
    }
    case YInputEvent::kMouseMove:
      SetHotItem(ItemAtX(event->x));
      return 1;
    case YInputEvent::kMouseLeave:
      // With the focus or an open menu the highlight stays, as the keyboard or the menu still
      // depends on it.
      if (!HasFocus() && open == 0) SetHotItem(-1);
      return YControl::OnEvent(event);
    case YInputEvent::kKeyDown:
      if (event->key == virtual_keys::kEnter) {
        // The hot item does not change here, so its menu is opened directly.
        open = 1;
        OpenItemMenu(hotItem);
        return 1;
      }
      if (event->key == virtual_keys::kRight || event->key == virtual_keys::kLeft) {
        const std::int64_t next = std::int64_t(hotItem) + (event->key == virtual_keys::kRight ? 1 : -1);
        // Stops at the ends instead of wrapping: with three items, Right on item 2 gives 3, cut
        // back to 2, and Left with no hot item gives -2, raised to 0. An empty bar also yields 0,
        // which the range checks elsewhere turn into no item.
        SetHotItem(std::int32_t(std::max<std::int64_t>(0, std::min<std::int64_t>(next, GetItemCount() - 1))));
        return 1;
      }
      if (hotItem < 0) SetHotItem(0);
      return YControl::OnEvent(event);
    case YInputEvent::kKeyUp:
      // These keys were handled on the way down, so their release is consumed too.
      if (event->key == virtual_keys::kEnter || event->key == virtual_keys::kLeft || event->key == virtual_keys::kRight) return 1;
      if (hotItem < 0) SetHotItem(0);
      return YControl::OnEvent(event);
    case YInputEvent::kFocusGained:
      if (hotItem < 0) SetHotItem(0);
      return YControl::OnEvent(event);
    case YInputEvent::kFocusLost:
      // Showing one of its own menus takes the focus from the window; the bar stays as it is.
      if (!HasFlag(flags::kMenuShown)) SetHotItem(-1);
      return YControl::OnEvent(event);
    case YInputEvent::kWindowResult: {
      // Has to be reset before SetHotItem, which would otherwise open a menu again.
      open = 0;
      auto* root = reinterpret_cast<YPopupMenu*>(static_cast<std::intptr_t>(event->firstArgument));
      if (event->secondArgument == YPopupMenu::kCancelled) {
        // With open at 0 and an unchanged index this closes the menu but keeps the item
        // highlighted.
        SetHotItem(hotItem);
      } else {
        // The chosen item is read before the hot item is dropped, as that closes the menu.
        PostMenuEvent(root, root != nullptr ? root->GetChosenItem() : nullptr);
        SetHotItem(-1);
      }
      ActivateWindow();
      return 1;
    }
    default:
      return YControl::OnEvent(event);
  }
}
