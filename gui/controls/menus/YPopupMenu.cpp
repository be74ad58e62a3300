/*
 * Runs a list box as a pop-up menu: entries go into the item list, GetContentSize turns them into
 * a column layout, and mouse or keys select and activate a row. Open menus form a doubly linked
 * chain through submenu and parentMenu. A choice made at any depth is written to the root, the
 * submenus are closed, and EndChain reports the result to the owner control or ends the root's
 * modal loop. PrepareAsRoot has to run before a menu is shown, because it wipes the links and the
 * previous choice.
 */
#include "gui/controls/menus/YPopupMenu.h"

#include <algorithm>

#include "foundation/text/Vocabularies.h"
#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/base/YPopupWindow.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YWindowSystem.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The standard icon of the submenu arrow.
constexpr std::int32_t kArrowIcon = 1;
// The rule of a separator row: mid grey at half opacity, alpha in the top byte.
constexpr std::uint32_t kSeparatorColor = 0x80808080;

// Gives 0 when the style has no arrow icon; measuring and painting both use this width, so they
// reserve the same space.
std::int32_t ArrowWidth(YDrawer& drawer) {
  const YAlphaMask* arrow = drawer.GetStyleIcon(kArrowIcon);
  return arrow != nullptr ? arrow->GetWidth() : 0;
}

// Rounds up for a positive b and a of 0 or more: 10 items at 4 per column need (10 + 3) / 4 = 3
// columns, and 0 items need 0.
std::int32_t CeilDivide(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

// Hides each menu of the chain below (and not including) the menu, unlinking it.
void CloseBelow(YPopupMenu*& link) {
  // The caller's link is cleared before any window closes, so a handler that runs meanwhile finds
  // the chain already cut.
  YPopupMenu* next = link;
  link = nullptr;
  while (next != nullptr) {
    YPopupMenu* current = next;
    // The next menu is read first, because PrepareAsRoot clears the submenu link. Passing the
    // menu's own owner back keeps that field while the rest is reset.
    next = current->GetOpenSubmenu();
    current->OnWindowClosed();
    current->PrepareAsRoot(current->GetOwnerControl());
  }
}

}  // namespace

YPopupMenu::YPopupMenu(YControl& owner, const YString& name)
    : YListBox(YDesktop::Of(owner.GetModule()), name), madeFor(owner), items(new YMenuItemList(true)) {
  YPopupWindow::MakePopup(*this, owner);
  // Placed by whoever opens it, never centred or put back where it was.
  SetFlag(flags::kMoveToScreenCentre, false);
  SetFlag(flags::kSaveWindowPosition, false);
  // F1 and Ctrl+H over an open menu open no help window over it.
  SetFlag(flags::kHelpKeys, false);
  SetItemSource(items, true);
  // A menu is as tall as its rows, and lays out in columns instead of scrolling.
  minimalVisibleRows = 0;
  GetVerticalBar().SetVisible(false);
}

// ShowModal and RunModal hold copies of the alive flag and learn from it that the menu is gone.
// The neighbours in the chain are unlinked only where they still point here, since they may have
// been linked elsewhere since.
YPopupMenu::~YPopupMenu() {
  *alive = false;
  if (parentMenu != nullptr && parentMenu->submenu == this) parentMenu->submenu = nullptr;
  if (submenu != nullptr && submenu->parentMenu == this) submenu->parentMenu = nullptr;
}

YMenuItem* YPopupMenu::AddItem(std::unique_ptr<YMenuItem> item) {
  return items->Append(item.release());
}

YMenuItem* YPopupMenu::AddItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command) {
  return AddItem(std::make_unique<YMenuItem>(caption, help, icon, command));
}

// Rows of a replaced item source do not correspond to this list, so they yield null rather than an
// unrelated item.
YMenuItem* YPopupMenu::GetMenuItem(std::int32_t row) const { return GetItemSource() == items ? items->At(row) : nullptr; }

void YPopupMenu::AddSeparator() {
  if (items->GetItemCount() == 0) return;
  // With a caption content maker the rule is ordinary mark-up; without one the item is marked, and
  // PaintItemCaption draws the line itself.
  const bool rich = HasCaptionContentMaker();
  auto* separator = AddItem(std::make_unique<YMenuItem>(rich ? MakeMarkupCaption(YString("<hline>")) : YCaptionRef(), 0));
  separator->SetEnabled(false);
  if (!rich) separator->MarkAsSeparator();
}

// Items and chain links are not taken over, and hasSubmenus is left out because GetContentSize
// works it out for each menu.
void YPopupMenu::CopySettingsFrom(const YPopupMenu& other) {
  SetFont(other.GetFontIndex());
  SetControlType(other.GetControlType());
  SetListFlags(other.GetListFlags());
  itemHeight = other.itemHeight;
  checkBoxSize = other.checkBoxSize;
  checkBoxGap = other.checkBoxGap;
  minimalVisibleRows = other.minimalVisibleRows;
  SetFlagByte(other.GetFlagByte());
  SetColumnCount(other.GetColumnCount());
  SetText(other.GetText());
  arrowGap = other.arrowGap;
  naturalLayout = other.naturalLayout;
}

void YPopupMenu::ReadDefinition(YXMLItem& node) {
  YListBox::ReadDefinition(node);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("item")) != 0) continue;
    const YString text = child->GetAttributeString("text", YString());
    // No icon attribute leaves -1, while an empty or unknown name becomes icon 0.
    std::int32_t icon = -1;
    if (child->HasAttribute("icon")) {
      const YString name = child->GetAttribute().AsString();
      icon = name.IsEmpty() ? 0 : std::max(0, Vocabularies::Icon.Lookup(name));
    }
    const std::int32_t id = child->HasAttribute("id") ? child->GetAttribute().AsInt32() : 0;
    YMenuItem* item = AddItem(text, YString(), icon, id);
    if (child->FindSubItem(YString("item")) == nullptr) continue;
    auto* sub = new YPopupMenu(madeFor, YString());
    // Settings are copied before the submenu reads its node, so that attributes on the item
    // element can override the inherited ones.
    sub->CopySettingsFrom(*this);
    item->SetSubmenu(sub, true);
    sub->ReadDefinition(*child);
  }
}

YPopupMenu* YPopupMenu::GetRootMenu() {
  YPopupMenu* root = this;
  while (root->parentMenu != nullptr) root = root->parentMenu;
  return root;
}

// Clears this menu's side of the links only. Neighbours that still point here have to be closed or
// unlinked by the caller.
void YPopupMenu::PrepareAsRoot(YControl* ownerControl) {
  chosenItem = nullptr;
  chosenValue = -1;
  submenu = nullptr;
  parentMenu = nullptr;
  owner = ownerControl;
}

// Works in two passes: the first finds the width at the normal row height, the second lets
// captions wrap at the work area's width and raises the row height to the tallest. Columns are
// then added until the rows fit the area's height, as far as its width allows. The natural layout
// skips this and stacks captions at their own size in one column.
void YPopupMenu::GetContentSize(std::int32_t& width, std::int32_t& height) {
  YListBox::GetContentSize(width, height);
  if (GetItemSource() == nullptr) return;
  const YRect area = GetLayoutWorkArea(HasNativeWindow() ? this : nullptr);
  const std::int32_t areaWidth = area.right - area.left + 1;
  const std::int32_t areaHeight = area.bottom - area.top + 1;
  YMeasuringDrawer measuring(*this);
  YDrawer& drawer = measuring.Get();
  const std::int32_t count = GetItemCount();
  hasSubmenus = 0;
  for (std::int32_t row = 0; row < count; ++row)
    if (const YListItem* item = GetItem(row); item != nullptr && item->GetSubmenu() != nullptr) hasSubmenus = 1;
  // Space for the arrow and the check box is added to each row's width, whether or not that row
  // shows them, so that captions line up.
  std::int32_t extra = hasSubmenus != 0 ? arrowGap + ArrowWidth(drawer) : 0;
  if (HasItemChecks()) extra += checkBoxSize + 2 * checkBoxGap;
  const std::int32_t r = rowHeight;
  YStyle* style = GetStyle();
  const std::int32_t smallest = style != nullptr ? style->ScaleY(style->GetMetric(kMetricDefaultListBoxItemHeight)) : 0;
  auto captionOf = [&](std::int32_t row) {
    const YListItem* item = GetItem(row);
    return item != nullptr ? item->GetCaption(item->GetState()) : YCaptionRef();
  };

  YSize found;
  if ((naturalLayout & kNaturalLayout) != 0) {
    std::int32_t widest = extra + 1, tallest = r;
    for (std::int32_t row = 0; row < count; ++row) {
      const YSize natural = YCaption::GetSize(captionOf(row), drawer);
      widest = std::max(widest, natural.width + extra);
      tallest = std::max(tallest, natural.height);
    }
    itemHeight = 0;
    SetColumnCount(1);
    // The product is formed in 64 bits and capped, so a huge item count cannot overflow the
    // height.
    found = {widest, std::int32_t(std::min<std::int64_t>(std::int64_t(count) * tallest, INT32_MAX))};
  } else {
    // Captions get two pixels less than the row height; the same two are added back when
    // itemHeight is set.
    std::int32_t widest = extra + 1, tallest = r - 2;
    for (std::int32_t row = 0; row < count; ++row) {
      const std::int32_t w = YCaption::GetWidthForHeight(captionOf(row), drawer, r - 2) + extra;
      if (w > areaWidth) {
        // One caption too wide for the area makes the single-line widths useless, so the width
        // starts again from 1 and the wrapping pass below decides it.
        widest = tallest = 1;
        break;
      }
      widest = std::max(widest, w);
    }
    // Captions wider than the work area wrap at its width.
    for (std::int32_t row = 0; row < count; ++row) {
      std::int32_t wrappedWidth = 0;
      const std::int32_t h = YCaption::GetHeightForWidth(captionOf(row), drawer, areaWidth - extra, &wrappedWidth);
      widest = std::max(widest, wrappedWidth + extra);
      tallest = std::max(tallest, h);
    }
    itemHeight = std::max({tallest + 2, smallest, r});
    // The height is already in final pixels, its minimum having gone through ScaleY, so the flag
    // is set before the row height is updated.
    listFlags |= kItemHeightUnscaled;
    UpdateRowHeight();
    // An item taller than the work area still gets a column of its own.
    const std::int32_t rowsPerColumn = std::max(1, areaHeight / itemHeight);
    // With 50 items of 20 pixels in an area 800 high, 40 rows fit, giving 2 columns of 25 rows and
    // a height of 500. The current column count acts as a minimum, and the area's width has the
    // last word. A column wider than the area gives 0 here, which becomes 1.
    std::int32_t columns = CeilDivide(count, rowsPerColumn);
    columns = std::max(columns, GetColumnCount());
    columns = std::min(columns, areaWidth / (widest + 4));
    if (columns < 2) columns = 1;
    SetColumnCount(columns);
    found = {(widest + 4) * columns,
             std::int32_t(std::min<std::int64_t>(std::int64_t(CeilDivide(count, columns)) * itemHeight, INT32_MAX))};
  }
  width = std::max(width, found.width);
  height = std::max(height, found.height);
}

void YPopupMenu::PaintItemCaption(YDrawer& drawer, std::int32_t row, const YCaptionRef& caption, const YRect& rect,
                                  std::uint8_t state) {
  // Relies on hasSubmenus from the last GetContentSize, so the menu must have been measured before
  // it is painted.
  YRect text = rect;
  if (const YMenuItem* item = GetMenuItem(row); item != nullptr && item->IsSeparator()) {
    const std::int32_t middle = rect.top + (rect.bottom - rect.top) / 2;
    drawer.FillRectangle({rect.left + 2, middle, rect.right - 2, middle}, kSeparatorColor, 1);
    return;
  }
  if (hasSubmenus != 0) {
    const std::int32_t arrowWidth = ArrowWidth(drawer);
    const YListItem* item = GetItem(row);
    if (item != nullptr && item->GetSubmenu() != nullptr && arrowWidth > 0) {
      const YCaptionRef arrow = YCaption::FromStdIcon(kArrowIcon, 0);
      // Rectangles include their right edge, hence the + 1. With right 99, a gap of 12 and an
      // arrow 8 wide, the arrow's area starts at 80 and the text ends at 79.
      YCaption::Paint(arrow, drawer, {rect.right - arrowGap - arrowWidth + 1, rect.top, rect.right, rect.bottom}, 0);
    }
    text.right -= arrowGap + arrowWidth;
  }
  YListBox::PaintItemCaption(drawer, row, caption, text, state);
}

void YPopupMenu::OnItemMouse(YInputEvent* event, std::int32_t row) {
  YListBox::OnItemMouse(event, row);
  // The release below acts on the selected row rather than on the row passed in, so the selection
  // has to follow the pointer.
  if (event->type == YInputEvent::kMouseMove) SetSelectedRow(row, true);
  if (event->type == YInputEvent::kLeftUp) ActivateSelectedItem();
}

std::int32_t YPopupMenu::GetCursorShape(YPoint point) { return ItemAtPoint(point) >= 0 ? kCursorHand : kCursorNo; }

void YPopupMenu::PlaceAt(YPoint screenPoint) {
  // GetContentSize asks for the work area through this window, so the window moves to the target
  // point before it is measured.
  MoveWindowOnScreen(screenPoint);
  MeasureAndPlace(screenPoint);
}

void YPopupMenu::MeasureAndPlace(YPoint screenPoint) {
  ComputeMinimalSizes();
  // Position and size go to the native window in one request: a move that carried the old size
  // would be reported back late and shrink the menu again.
  if (YWindowSystem* system = GetWindowSystem()) {
    const YRect area = system->GetWorkAreaAt(&screenPoint);
    const YSize outer = GetEffectiveSize();
    // With an area ending at 1919 and a menu 200 wide, x is at most 1720. The left and top limits
    // are applied last, so a menu larger than the area keeps its upper left corner visible.
    screenPoint.x = std::max(area.left, std::min(screenPoint.x, area.right - outer.width + 1));
    screenPoint.y = std::max(area.top, std::min(screenPoint.y, area.bottom - outer.height + 1));
  }
  SetScreenPosition(screenPoint);
  ApplyWindowRect();
}

std::int32_t YPopupMenu::ShowModal() {
  PlaceAt(GetScreenCursorPosition());
  // Clears the choice of an earlier run; a stale value would make a cancelled menu look chosen.
  PrepareAsRoot(nullptr);
  const std::shared_ptr<bool> token = alive;
  YControl::ShowModal();
  // The local copy of the flag is tested before any member is read, since a handler may have
  // destroyed the menu inside the loop. As -1 means no choice, an item whose value is -1 reports
  // as cancelled.
  if (!*token) return 2;
  return chosenValue == -1 ? 2 : 1;
}

std::int32_t YPopupMenu::RunModal() {
  const std::shared_ptr<bool> token = alive;
  const std::int32_t result = ShowModal();
  // The flag is tested again here, and first, because chosenValue may be read only while the menu
  // still exists.
  return *token && result == 1 ? chosenValue : -1;
}

void YPopupMenu::Show() {
  PlaceAt(GetScreenCursorPosition());
  PrepareAsRoot(nullptr);
  YControl::Show();
}

void YPopupMenu::CloseChain(YPopupMenu& root) { CloseBelow(root.submenu); }

void YPopupMenu::CancelChain() {
  // The root is looked up before closing, because CloseBelow clears the parentMenu links that lead
  // to it.
  YPopupMenu& root = *GetRootMenu();
  CloseChain(root);
  root.EndChain(kCancelled);
}

void YPopupMenu::EndChain(std::int64_t code) {
  // Submenus are opened without an owner, so this must be called on the root. The event carries
  // the menu's address for the owner to tell which menu ended.
  if (owner != nullptr) {
    YInputEvent result;
    result.type = YInputEvent::kWindowResult;
    result.target = owner;
    result.firstArgument = std::int64_t(reinterpret_cast<std::intptr_t>(this));
    result.secondArgument = code;
    owner->InjectEvent(&result);
  } else {
    EndModal(std::int32_t(code));
  }
}

void YPopupMenu::ActivateSelectedItem() {
  const std::int32_t row = GetSelectedRow();
  if (row < 0 || GetItemSource() == nullptr || row >= GetItemCount()) return;
  YListItem* item = GetItem(row);
  if (item == nullptr) return;
  const bool enabled = (item->GetState() & YListItem::kEnabled) != 0;
  if (item->GetSubmenu() != nullptr) {
    // A disabled item passes null, which closes the submenu open beside another row.
    OpenSubmenu(enabled ? item->GetSubmenu() : nullptr, row);
    return;
  }
  if (!enabled) return;
  // The choice goes to the root, since closing the chain resets the fields of each submenu,
  // including this one.
  YPopupMenu& root = *GetRootMenu();
  auto* menuItem = dynamic_cast<YMenuItem*>(item);
  root.chosenItem = menuItem;
  if (menuItem != nullptr) {
    YMenuItemEventArgs args;
    args.item = menuItem;
    menuItem->SelectionEvent.Post(&GlobalEventQueue(), args);
    root.chosenValue = menuItem->GetValue();
  } else {
    // Rows that are not YMenuItem have no command value, so the row index serves as the chosen
    // value and chosenItem stays null.
    item->OnItemChosen();
    root.chosenValue = row;
  }
  CloseChain(root);
  root.EndChain(kChosen);
}

void YPopupMenu::OpenSubmenu(YPopupMenu* menu, std::int32_t row) {
  // The submenu that is already open stays as it is, so activating its row again does not close
  // and reopen it.
  if (menu == submenu) return;
  CloseBelow(submenu);
  // A menu linked under itself would become its own parent, and GetRootMenu would never end.
  if (menu == nullptr || menu == this) return;
  submenu = menu;
  // Owned by this menu's window, so activating it does not bring the modal root back to the front.
  menu->SetOwnerWindow(GetWindow());
  menu->AdoptStyle(this);
  const YRect rowRect = GetItemRect(std::max(0, row));
  const YPoint screen = GetWindow()->GetScreenPosition();
  // The submenu starts at this menu's right edge, level with the row: at x 500 and width 180 that
  // is 680. Near the screen edge MeasureAndPlace pulls it back over this menu.
  menu->MeasureAndPlace({screen.x + GetSize().width, screen.y + rowRect.top});
  // PrepareAsRoot clears parentMenu, so the link is set after it. Both links must stand before the
  // window shows, because CloseOnDeactivation follows them to recognise the chain's own windows.
  menu->PrepareAsRoot(nullptr);
  menu->parentMenu = this;
  menu->ShowWindow();
  // The keyboard stays with this menu; the right arrow key moves it into the submenu explicitly.
  ActivateWindow();
}

void YPopupMenu::OpenItemSubmenu(std::int32_t row) {
  const YListItem* item = GetItem(row);
  if (item == nullptr) return;
  // Unlike ActivateSelectedItem this never ends the chain: an item that is disabled or has no
  // submenu just closes the open one.
  const bool enabled = (item->GetState() & YListItem::kEnabled) != 0;
  OpenSubmenu(enabled ? item->GetSubmenu() : nullptr, row);
}

void YPopupMenu::CloseOnDeactivation(YControl* window) {
  YPopupMenu& root = *GetRootMenu();
  // Owned menus are closed by their owner.
  if (root.owner != nullptr) return;
  // Activation moving down into a submenu or up to a parent stays within the chain and must not
  // close it. A null window matches no menu and so ends the chain.
  for (YPopupMenu* below = submenu; below != nullptr; below = below->submenu)
    if (below == window) return;
  for (YPopupMenu* above = parentMenu; above != nullptr; above = above->parentMenu)
    if (above == window) return;
  chosenValue = -1;
  CloseChain(root);
  root.EndModal(2);
}

std::int32_t YPopupMenu::OnKeyDown(YInputEvent* event) {
  switch (event->key) {
    case virtual_keys::kEnter:
    case virtual_keys::kSpace:
      ActivateSelectedItem();
      return 1;
    case virtual_keys::kEscape:
      chosenValue = -1;
      // Escape in a submenu cancels the whole chain, not just that level.
      CancelChain();
      return 1;
    case virtual_keys::kLeft:
      if (parentMenu != nullptr) {
        YPopupMenu* parent = parentMenu;
        // The parent is activated while the links still stand, so that the loss of activation here
        // is seen as a move within the chain. Only then is this menu cut off and closed together
        // with its own submenus.
        parent->ActivateWindow();
        parent->submenu = nullptr;
        parentMenu = nullptr;
        CloseBelow(submenu);
        OnWindowClosed();
      } else if (owner != nullptr) {
        // A root with an owner has no level to go back to, so the owner gets the key and can act
        // on it.
        ForwardEvent(owner, event);
      }
      return 1;
    case virtual_keys::kRight: {
      const std::int32_t row = GetSelectedRow();
      const YListItem* item = GetItem(row);
      if (item != nullptr && item->GetSubmenu() != nullptr) {
        OpenItemSubmenu(row);
        // OpenSubmenu leaves this menu active, so the submenu is activated here. The link is null
        // when the item is disabled.
        if (submenu != nullptr) submenu->ActivateWindow();
      } else if (owner != nullptr) {
        ForwardEvent(owner, event);
      }
      return 1;
    }
    default:
      return YListBox::OnEvent(event);
  }
}

std::int32_t YPopupMenu::OnEvent(YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kKeyDown:
      return OnKeyDown(event);
    case YInputEvent::kKeyUp:
      switch (event->key) {
        // The releases of keys that OnKeyDown consumes are consumed too, so the list box never
        // sees half a keystroke.
        case virtual_keys::kEnter:
        case virtual_keys::kEscape:
        case virtual_keys::kSpace:
        case virtual_keys::kLeft:
        case virtual_keys::kRight:
          return 1;
        default:
          return YListBox::OnEvent(event);
      }
    case YInputEvent::kActivation:
      // A modal result that is already set means the menu is ending, and the deactivation this
      // causes must not end it a second time.
      if (event->activated == 0 && GetModalResult() == 0 && HasFlag(flags::kEndOnDeactivation)) {
        CloseOnDeactivation(event->otherWindow);
        return 1;
      }
      return YListBox::OnEvent(event);
    default:
      return YListBox::OnEvent(event);
  }
}
