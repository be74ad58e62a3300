/*
 * Shows a row of tabs, keeps one of them selected and posts an event when the user picks another.
 * GetContentSize measures the captions and stores their widths; GetTabRect turns these into
 * positions for painting, hit tests and scrolling, so measuring has to come first. Clicks, arrow
 * keys, the context menu and loaded state end in SelectTab, which writes the selection through a
 * pointer that may lead to a variable elsewhere. Actualise then scrolls the selected tab into view
 * and refreshes the scroll buttons. In fit-all mode the tabs share the client width and nothing
 * scrolls.
 */
#include "gui/controls/standard/YTabSet.h"

#include <algorithm>

#include "foundation/system/Guard.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::uint32_t kLeftTriangleIcon = 9;
constexpr std::uint32_t kRightTriangleIcon = 8;
constexpr std::uint8_t kHotState = 4;

// Rectangles that do not meet give a right below left or a bottom above top, so the caller has to
// test the result for being empty.
YRect Intersect(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool TabContains(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

YTabSet::YTabSet(YControl* parent, const YString& name, bool fitAll) : YControl(parent, name), fitAll(fitAll) {
  SetControlType(style::kLookTabSet);
  const auto makeButton = [this](const char* buttonName, std::uint32_t icon, std::int32_t side,
                                 std::int32_t (YTabSet::*handler)(YControlEventArgs&)) {
    auto* button = new YRepeaterButton(this, YString::Literal(buttonName), YCaption::FromStdIcon(icon, 0));
    button->AddActionHandler(this, handler);
    button->SetFlag(flags::kUseParentHelp, true);
    // The buttons stay out of the tab order, so the keyboard reaches the tab set itself, whose
    // arrow keys select tabs instead of scrolling.
    button->SetFlag(flags::kTabStop, false);
    auto* layout = new YSideLayout(this, side);
    layout->AddControl(*button);
    return button;
  };
  leftButton = makeButton("Left", kLeftTriangleIcon, YSideLayout::kLeft, &YTabSet::ScrollLeft);
  rightButton = makeButton("Right", kRightTriangleIcon, YSideLayout::kRight, &YTabSet::ScrollRight);
}

YTabSet::~YTabSet() = default;

void YTabSet::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  // GetAttribute takes no name and relies on the HasAttribute call just before it. Without the
  // attribute the constructor's choice stays.
  if (node.HasAttribute("fitallbuttons")) fitAll = node.GetAttribute().AsInt32() != 0;
  YXMLItem* items = node.GetOrAddSubItem(YString::Literal("items"));
  for (YXMLItem* item = items->GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (!(item->GetName() == YString::Literal("item"))) continue;
    YCaptionRef caption;
    caption.ReadDefinition(*item);
    AddTab(caption);
  }
}

// The caption is not measured here: the tab's width comes with the next GetContentSize.
void YTabSet::AddTab(const YCaptionRef& caption) {
  tabs.push_back(std::make_unique<YTabSetItem>(caption));
}

YBarItemSides YTabSet::GetItemSides() const {
  YStyle* scaled = GetStyle();
  if (scaled == nullptr) return {};
  return {scaled->ScaleX(scaled->GetMetric(kLeftSizeMetric)), scaled->ScaleX(scaled->GetMetric(kRightSizeMetric)),
          scaled->ScaleX(scaled->GetMetric(kOverlapMetric))};
}

// The inner max keeps the upper bound at 0 when there are no tabs; std::clamp is undefined if the
// upper bound lies below the lower one.
std::int32_t YTabSet::Clamp(std::int32_t index) const { return std::clamp(index, 0, std::max(GetTabCount() - 1, 0)); }

// A bound variable can hold any number, so it is limited at each read and not corrected in place:
// with 3 tabs, a stored 7 reads as 2.
std::int32_t YTabSet::GetSelectedTab() const { return Clamp(*selection); }

// The index must be that of an existing tab; it is not checked. Without tabs, or with an inverted
// client area, the client rectangle comes back as it is.
YRect YTabSet::GetTabRect(std::int32_t index) const {
  const YRect& client = GetClientRect();
  if (tabs.empty() || client.right < client.left || client.bottom < client.top) return client;
  const YBarItemSides m = GetItemSides();
  // A tab is its caption plus both sides, and the next one starts overlap pixels before it ends.
  // With sides of 10, an overlap of 4, captions of 50 and 30, and a client area starting at 0
  // without scrolling, e is 20 and f is 16: the first tab covers 0 to 69, the second 66 to 115.
  const std::int32_t e = m.left + m.right;
  const std::int32_t f = e - m.overlap;
  YRect rect{0, client.top, 0, client.bottom};
  if (!fitAll) {
    std::int32_t left = client.left - scrollOffset;
    for (std::int32_t k = 0; k < index; ++k) left += f + tabs[std::size_t(k)]->measuredWidth;
    rect.left = left;
    rect.right = left + e + tabs[std::size_t(index)]->measuredWidth - 1;
    return rect;
  }
  const auto n = std::int32_t(tabs.size());
  std::int32_t free = client.right - client.left;
  for (const auto& tab : tabs) free -= f + tab->measuredWidth;
  // Shared front to back: the remainders of the divisions go to the later tabs.
  std::int32_t left = client.left + index * f;
  std::int32_t share = 0;
  for (std::int32_t k = 0; k <= index; ++k) {
    // Each tab takes an equal part of what is still left: 10 spare pixels over 3 tabs give 3, 3
    // and 4. The loop has to start at the first tab because every share depends on those before
    // it. With too little room free is negative, and the same division narrows the tabs.
    share = free / (n - k);
    free -= share;
    if (k < index) left += share + tabs[std::size_t(k)]->measuredWidth;
  }
  rect.left = left;
  rect.right = left + e + share + tabs[std::size_t(index)]->measuredWidth;
  return rect;
}

// Neighbours overlap by a few pixels, and there the lower index wins.
std::int32_t YTabSet::GetTabAt(YPoint point) const {
  for (std::int32_t i = 0; i < GetTabCount(); ++i)
    if (TabContains(GetTabRect(i), point)) return i;
  return -1;
}

void YTabSet::EnsureTabVisible(std::int32_t index) {
  if (GetTabCount() <= 1) {
    scrollOffset = 0;
    return;
  }
  if (fitAll) return;
  index = Clamp(index);
  const YRect& client = GetClientRect();
  const std::int32_t old = scrollOffset;
  const YRect last = GetTabRect(GetTabCount() - 1);
  // If the tabs end before the right edge, the row moves back to fill the gap: an end at 180
  // against an edge at 199 lowers an offset of 40 to 21. This can go below 0 when all tabs fit,
  // which the max further down undoes.
  if (last.right < client.right) scrollOffset += last.right - client.right;
  // Read only now, since the rectangle depends on the offset that was just adjusted.
  const YRect tab = GetTabRect(index);
  if (tab.left < client.left) {
    scrollOffset += tab.left - client.left;
  } else if (tab.top < client.top || tab.right > client.right || tab.bottom > client.bottom) {
    // A tab narrower than the client area is moved until its right edge fits; a wider one is
    // aligned at its left edge, so that its start can be seen.
    if (client.right - client.left + 1 > tab.right - tab.left + 1) {
      scrollOffset += tab.right - client.right;
    } else {
      scrollOffset += tab.left - client.left;
    }
  }
  scrollOffset = std::max(scrollOffset, 0);
  if (scrollOffset != old) {
    Invalidate();
    UpdateScrollButtons();
  }
}

void YTabSet::UpdateScrollButtons() {
  if (fitAll || tabs.empty()) {
    leftButton->SetVisible(false);
    rightButton->SetVisible(false);
    return;
  }
  const YRect& client = GetClientRect();
  const YBarItemSides m = GetItemSides();
  // The probes lie a side's width inside the edges, so a tab of which no more than the outer side
  // still shows counts as scrolled out. A probe that meets no tab gives -1, which disables its
  // button.
  const std::int32_t first = GetTabAt({client.left + m.right, client.top});
  const std::int32_t last = GetTabAt({client.right - m.left, client.bottom});
  leftButton->SetEnabled(first > 0);
  leftButton->SetVisible(true);
  rightButton->SetEnabled(last >= 0 && last < GetTabCount() - 1);
  rightButton->SetVisible(true);
}

std::int32_t YTabSet::ScrollLeft(YControlEventArgs&) {
  if (scrollOffset <= 0) return 0;
  const YRect& client = GetClientRect();
  // The tab before the one at the left edge is brought into view, without selecting it. The max
  // turns both 0 and -1 (no tab there) into a request for the first tab.
  EnsureTabVisible(std::max(GetTabAt({client.left, client.top}), 1) - 1);
  return 0;
}

std::int32_t YTabSet::ScrollRight(YControlEventArgs&) {
  const YRect& client = GetClientRect();
  EnsureTabVisible(std::max(std::min(GetTabCount() - 1, GetTabAt({client.right, client.bottom}) + 1), 0));
  return 0;
}

void YTabSet::BindSelection(std::int32_t* variable) {
  // The variable is not copied, so it has to outlive the binding; null goes back to the control's
  // own number. No change event is posted.
  selection = variable != nullptr ? variable : &ownSelection;
  Actualise();
}

// Without notify the selection changes silently, as loading state needs; the context menu also
// uses this because it posts the event itself.
void YTabSet::SelectTab(std::int32_t value, bool notify) {
  if (tabs.empty() || *selection == value) return;
  *selection = Clamp(value);
  Actualise();
  YControl* window = GetWindow();
  window->RefreshLayout();
  if (notify) Post(Events().Changed);
}

void YTabSet::Actualise() {
  // Showing or scrolling things below may lead back here through a new layout; the depth counter
  // makes such a nested call return at once.
  if (actualiseDepth > 0 || tabs.empty()) return;
  ++actualiseDepth;
  Guarded("YTabSet::Actualise", [&] {
    EnsureTabVisible(GetSelectedTab());
    UpdateScrollButtons();
  });
  --actualiseDepth;
}

void YTabSet::UpdatePlacement() {
  YControl::UpdatePlacement();
  // Every placement brings the selected tab back into view, even if the user had scrolled away
  // from it with the buttons.
  Actualise();
  UpdateScrollButtons();
}

void YTabSet::GetContentSize(std::int32_t& width, std::int32_t& height) {
  if (tabs.empty()) {
    width = height = 0;
    return;
  }
  UpdateScrollButtons();
  YMeasuringDrawer measuring(*this);
  YDrawer& drawer = measuring.Get();
  // The height passed in serves as a hint: the result is never lower, and a wrapping caption that
  // is less tall than the tallest so far may be narrowed to the width it needs at that height.
  const std::int32_t hint = height;
  std::int32_t tallest = hint;
  std::int64_t sum = 0;
  std::int32_t widest = 0;
  for (const auto& tab : tabs) {
    const YSize natural = YCaption::GetSize(tab->caption, drawer);
    // The natural width is stored, even if the narrower wrapped width is used for the sum below.
    tab->measuredWidth = natural.width;
    std::int32_t w = natural.width;
    std::int32_t h = natural.height;
    if (h < tallest && YCaption::WrapsText(tab->caption, 0)) {
      w = std::min(w, YCaption::GetWidthForHeight(tab->caption, drawer, hint));
      h = hint;
    }
    tallest = std::max(tallest, h);
    sum += w;
    widest = std::max(widest, w);
  }
  const YBarItemSides m = GetItemSides();
  const std::int64_t e = m.left + m.right;
  const std::int64_t n = GetTabCount();
  // With e of 20, an overlap of 4 and captions of 50 and 30, fit-all asks for 40 + 80 - 4 = 116
  // pixels. Otherwise room for the widest tab is enough, 70 here, as the others can be scrolled
  // to. The 64-bit sum is limited before it is narrowed.
  const std::int64_t wide = fitAll ? n * e + sum - (n - 1) * m.overlap : e + widest;
  width = std::int32_t(std::clamp<std::int64_t>(wide, 0, 1 << 30));
  height = tallest;
}

void YTabSet::Paint(YDrawer& drawer) {
  if (tabs.empty()) return;
  YStyle* scaled = GetStyle();
  if (scaled == nullptr) return;
  const std::int32_t selected = GetSelectedTab();
  // The hot bit is taken out of the control's own state, so that only the tab under the pointer
  // gets it back in paintOne.
  const std::uint8_t base = std::uint8_t(GetDrawState() & ~kHotState);
  const bool styled = GetControlType() == style::kLookTabSet;
  const YRect saved = drawer.GetClipRect();
  if (!styled) {
    const std::uint32_t color = scaled->GetColor(style::kColorShape, this, base);
    // Scales the colour's alpha to about 30/256 of itself: 255 becomes 30 and 0 stays 0.
    const std::uint32_t alpha = ((((color >> 24) & 0xFF) + 1) * 30) >> 8;
    drawer.FillRectangle(saved, (color & 0x00FFFFFF) | (alpha << 24), 0);
  }
  const YRect& client = GetClientRect();
  const std::int32_t height = (IsCollapsed() ? GetCollapsedSize() : GetSize()).height;
  const YBarItemSides m = GetItemSides();
  const auto paintOne = [&](std::int32_t i) {
    const YRect tab = GetTabRect(i);
    const YRect frame{tab.left, 0, tab.right, height - 1};
    // Limited to the client area sideways, so that tabs partly scrolled out do not paint past it,
    // and to the clip that was set on entry.
    YRect clip = Intersect(Intersect(frame, {client.left, frame.top, client.right, frame.bottom}), saved);
    if (clip.IsEmpty()) return;
    drawer.SetClipRect(clip);
    if (styled) {
      scaled->PaintTab(*this, drawer, frame, i == selected);
    } else if (i == selected) {
      drawer.FillRectangle(frame, scaled->GetColor(style::kColorShape, this, base), 0);
    }
    const std::uint8_t state = std::uint8_t(base | (i == hotTab ? kHotState : 0));
    PaintTab(drawer, i, {tab.left + m.left, tab.top, tab.right - m.right, tab.bottom}, state);
    drawer.SetClipRect(saved);
  };
  for (std::int32_t i = 0; i < GetTabCount(); ++i)
    if (i != selected) paintOne(i);
  // The selected tab comes last so that it covers the overlapping edges of its neighbours.
  paintOne(selected);
}

void YTabSet::PaintTab(YDrawer& drawer, std::int32_t index, const YRect& rect, std::uint8_t state) {
  const std::uint8_t saved = drawer.GetStateFlags();
  drawer.SetStateFlags(state);
  YCaption::Paint(tabs[std::size_t(index)]->caption, drawer, rect, -1, 255);
  drawer.SetStateFlags(saved);
}

std::int32_t YTabSet::OnEvent(YInputEvent* event) {
  const YPoint point{event->x - GetWindowPosition().x, event->y - GetWindowPosition().y};
  const auto hover = [&] {
    const std::int32_t hot = GetTabAt(point);
    if (hot != hotTab) {
      hotTab = hot;
      Invalidate();
    }
  };
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick: {
      // Tabs scrolled out of view still have rectangles beyond the client area, so GetTabAt alone
      // could select one that cannot be seen.
      if (TabContains(GetClientRect(), point)) {
        const std::int32_t tab = GetTabAt(point);
        if (tab >= 0) SelectTab(tab, true);
      }
      // Looked up again after the selection, which may have scrolled another tab under the
      // pointer.
      hover();
      return 1;
    }
    case YInputEvent::kRightDown:
      return 1;
    case YInputEvent::kRightUp:
      if (fitAll) return YControl::OnEvent(event);
      ShowContextMenu();
      return 1;
    case YInputEvent::kMouseMove:
      hover();
      return 1;
    case YInputEvent::kKeyDown: {
      const std::int32_t current = GetSelectedTab();
      if (event->key == virtual_keys::kRight) {
        if (current < GetTabCount() - 1) SelectTab(current + 1, true);
        return 1;
      }
      if (event->key == virtual_keys::kLeft) {
        if (current > 0) SelectTab(current - 1, true);
        return 1;
      }
      return YControl::OnEvent(event);
    }
    case YInputEvent::kKeyUp:
      if (event->key == virtual_keys::kRight || event->key == virtual_keys::kLeft) return 1;
      return YControl::OnEvent(event);
    case YInputEvent::kWindowResult:
      // The result names its sender by address, so the menu object has to be kept after it closes;
      // results from other windows go to the base class.
      if (contextMenu != nullptr && event->firstArgument == reinterpret_cast<std::intptr_t>(contextMenu.get())) {
        if (event->secondArgument == YPopupMenu::kChosen) OnTabMenuClosed(contextMenu->GetChosenValue());
        return 1;
      }
      return YControl::OnEvent(event);
    default:
      return YControl::OnEvent(event);
  }
}

void YTabSet::ShowContextMenu() {
  contextMenu.reset();
  contextMenu = std::make_unique<YPopupMenu>(*this, YString::Literal("YTabSetContextMenu"));
  for (std::int32_t i = 0; i < GetTabCount(); ++i)
    contextMenu->AddItem(std::make_unique<YMenuItem>(tabs[std::size_t(i)]->caption, i));
  contextMenu->PrepareAsRoot(this);
  contextMenu->Show();
}

void YTabSet::OnTabMenuClosed(std::int32_t command) {
  if (command < 0) return;
  // Silent, because the event is posted below in any case and would otherwise go out twice.
  SelectTab(command, false);
  // Posted even when the tab was selected already.
  Post(Events().Changed);
}

std::int32_t YTabSet::GetCursorShape(YPoint point) {
  const std::int32_t tab = GetTabAt(point);
  if (tab >= 0 && tab != GetSelectedTab()) return kCursorHand;
  return YControl::GetCursorShape(point);
}

bool YTabSet::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  YVariant value;
  value.SetInt32(GetSelectedTab());
  node.SetAttribute("selected", value);
  return true;
}

void YTabSet::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  const std::int32_t wanted = node.HasAttribute("selected") ? node.GetAttribute().AsInt32() : *selection;
  // The tabs have to exist by now, since SelectTab does nothing without them. A stored index
  // beyond the end selects the last tab: 5 becomes 2 when there are 3 tabs.
  SelectTab(Clamp(wanted), false);
}

void YTabSet::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  ExportControlHelp(
      node, "Tab-set",
      "Tab-set is typically used wherever there is too much to edit, but not enough space to display it all. It can "
      "be also used to switch between possible alternatives.",
      {"<control>Left mouse button</control> selects a tab.",
       "<control>Ctrl + Left mouse button or Right mouse button</control> displays the whole tab in a pop-up window "
       "(this is not used for all sets of tabs). This comes handy when you want to have multiple tabs visible at the "
       "same time.",
       "<control>Left and Right arrows</control> select the neighbouring tab.",
       "Click on one of the buttons on the border to scroll the control and show tabs that are currently invisible."});
}
