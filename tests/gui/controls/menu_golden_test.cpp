/*
 * Paints a tree, menu bars, popup menus and a list box and compares the pixels with stored golden
 * images. The headless tests bring the controls into the wanted state by direct calls and then
 * take a screenshot; the X11 tests reach the same state with pointer and key input in native
 * windows and reuse the golden images of the open menu and the context menu. ShapesStyle supplies
 * flat painters and small fixed icons for both kinds. Row heights are set to 18 on the style
 * before the controls are built, because the pointer positions and control sizes are worked out
 * from that number.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MenuFixtures.h"
#include "TreeFixtures.h"
#include "X11TestModule.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/menus/YContextMenuOpener.h"
#include "gui/controls/menus/YMenuBar.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace menu_golden_test {

// A tree of six rows with lines, expanders and check boxes and a menu bar of three items with the
// middle one hot, painted by the software drawer through a style whose painters draw plain shapes;
// the menu it drops down, and the same menu in a real X11 window.
namespace {

constexpr std::uint32_t kBackground = 0xFF1C2024;
constexpr std::uint32_t kLine = 0xFF808890;
constexpr std::uint32_t kHighlight = 0xFF305878;

struct ShapesStyle : MenuStyle {
  // Answers metric 9 in GetMetric. It stays 0 except in the list test, which sets 11 before it
  // builds its list.
  std::int32_t checkBoxSize = 0;
  // Every standard icon is a 10-pixel disc; the submenu arrow a 6-pixel one.
  ShapesStyle() {
    disc.SetSize({10, 10});
    // The mask is cleared to 0 before the circle goes in at 255, so the corners outside the disc
    // stay empty.
    disc.Fill(0);
    disc.FillCircle(5, 5, 4, 255);
    arrow.SetSize({6, 6});
    arrow.Fill(0);
    arrow.FillCircle(3, 3, 2, 255);
  }
  // Index 1 gets the arrow and every other index the disc, with no range check. The pointers lead
  // to members, so they are good only as long as the style lives.
  const YAlphaMask* GetIcon(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 1 ? &arrow : &disc;
  }
  YAlphaMask disc;
  YAlphaMask arrow;
  void Rect(YDrawer& drawer, const YRect& r, std::uint32_t color) { drawer.Rectangle(r, color, 1); }
  void Fill(YDrawer& drawer, const YRect& r, std::uint32_t color) { drawer.FillRectangle(r, color, 1); }
  // Only bit 0x08 leads to any painting. The result is true for plain rows as well, although
  // nothing was drawn for them.
  bool PaintListItem(YStyledControl&, YDrawer& drawer, const YRect& rect, std::int32_t flags, bool) override {
    if ((flags & 0x08) != 0) Fill(drawer, rect, kHighlight);
    return true;
  }
  void PaintTreeLine(YStyledControl&, YDrawer& drawer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2) override {
    // The end points may come in either order, while a rectangle needs its smaller edges first.
    // Edges are inclusive, so a line from (10, 7) to (3, 7) becomes {3, 7, 10, 7}, one pixel high.
    Fill(drawer, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, kLine);
  }
  void PaintTreeNodeMark(YStyledControl&, YDrawer& drawer, const YRect& r, std::int32_t, std::int32_t,
                         bool open) override {
    // Covers whatever lies under the mark, such as a tree line running through it, before the
    // frame is drawn.
    Fill(drawer, r, kBackground);
    Rect(drawer, r, 0xFFC0C8D0);
    const std::int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The horizontal bar is there in both states and the vertical one only when closed, giving a
    // minus or a plus. For {0, 0, 8, 8} the centre is (4, 4) and the bars are {2, 4, 6, 4} and {4,
    // 2, 4, 6}.
    Fill(drawer, {r.left + 2, cy, r.right - 2, cy}, 0xFFFFFFFF);
    if (!open) Fill(drawer, {cx, r.top + 2, cx, r.bottom - 2}, 0xFFFFFFFF);
  }
  void PaintCheckIcon(YStyledControl&, YDrawer& drawer, std::int32_t state, const YRect& r) override {
    Fill(drawer, r, kBackground);
    Rect(drawer, r, 0xFFC0C8D0);
    // Every state but 0 gets the same inner square, so states 1 and 2 look alike in the pictures.
    if (state != 0) Fill(drawer, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 0xFF60D080);
  }
  std::int32_t GetMetric(std::int32_t index) override { return index == 9 ? checkBoxSize : MenuStyle::GetMetric(index); }
  // Menus paint their whole surface (the OpenGL drawer shows a pixel no one painted otherwise
  // than the software one); other controls paint as before.
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    if (dynamic_cast<YPopupMenu*>(&control) == nullptr) return MenuStyle::PaintLook(control, drawer);
    const YSize size = control.GetSize();
    // The right and bottom edges are part of the rectangle, hence the minus one: a width of 100
    // runs from 0 to 99.
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, 0xFF283038, 1);
    return true;
  }
  bool PaintMenuBarItem(YStyledControl&, YDrawer& drawer, const YRect& r, bool hot, bool enabled) override {
    // Hot is tested first, so a hot item gets the hot colour even when it is disabled.
    Fill(drawer, r, hot ? 0xFF4070A0 : enabled ? 0xFF303840 : 0xFF282828);
    Rect(drawer, r, 0xFF101010);
    return true;
  }
};

// Paints its whole surface, so no part of a window shows the desktop's background.
struct Filled : YControl {
  using YControl::YControl;
  bool PaintBackground(YDrawer& drawer) override {
    drawer.FillRectangle(GetFrameRect(), kBackground, 1);
    return true;
  }
};

// Fills with the colour that ShapesStyle::PaintLook uses for menus, so both ways of painting the
// surface give the same pixels. Change the two together.
struct FilledMenu : YPopupMenu {
  using YPopupMenu::YPopupMenu;
  bool PaintBackground(YDrawer& drawer) override {
    drawer.FillRectangle(GetFrameRect(), 0xFF283038, 1);
    return true;
  }
};

YTreeControl* BuildTree(YControl* window) {
  auto* tree = new YTreeControl(window, YString("Tree"));
  tree->SetListFlags(YScrollList::kItemChecks);
  const std::uint8_t boxed = YTreeControlItem::kEnabled | YTreeControlItem::kHasCheckBox;
  auto root = Item("Presets");
  YTreeControlItem* a = root->AddChild(Item("Bands"));
  a->AddChild(Item("Low shelf", boxed));
  a->AddChild(Item("Peak", boxed))->SetCheckState(1);
  root->AddChild(Item("Dynamics", boxed));
  // "Output" is never opened, so "Gain" takes no row. The rows are Presets 0, Bands 1, Low shelf
  // 2, Peak 3, Dynamics 4 and Output 5.
  YTreeControlItem* c = root->AddChild(Item("Output"));
  c->AddChild(Item("Gain"));
  root->SetOpen(true);
  a->SetOpen(true);
  // After release() the unique_ptr is empty and no longer frees the items, so root must not be
  // used below this line.
  tree->SetRoot(root.release(), true);
  // Six rows of 18 pixels give a height of 108, from y 8 to 115, which ends above the menu bar at
  // y 124.
  tree->Place({10, 8}, {220, 6 * 18});
  return tree;
}

// The window: the tree above a menu bar "Preset", "Edit" (hot), "Help".
std::unique_ptr<YControl> BuildWindow(YControl* desktop, const YRect& screenRect, YMenuBar*& bar) {
  std::unique_ptr<YControl> window = std::make_unique<Filled>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({240, 156});
  // A failure here returns before bar is assigned, so callers start with a null bar and check the
  // window before they use it. The rectangle has inclusive edges and must span 240 x 156, as {100,
  // 100, 339, 255} does.
  if (!window->CreateNativeWindow(screenRect, false)) return nullptr;
  YTreeControl* tree = BuildTree(window.get());
  bar = new YMenuBar(window.get(), YString("Bar"));
  const char* captions[] = {"Preset", "Edit", "Help"};
  for (const char* caption : captions) {
    auto* menu = new FilledMenu(*bar, YString::FromLatin1(caption));
    // The last argument is the value that Choices reads back with GetValue: choosing "Copy
    // settings" reports 2. All three menus get the same rows.
    menu->AddItem(Latin("Undo"), YString(), -1, 1);
    menu->AddItem(Latin("Copy settings"), YString(), -1, 2);
    menu->AddItem(Latin("Paste"), YString(), -1, 3);
    bar->AddItem(YCaptionRef(Latin(caption), YCaption::kSingleLineCentred), menu, true, true);
  }
  bar->Place({10, 124}, {220, 24});
  window->LayoutWindow();
  window->ShowWindow();
  // Row 5 is "Output", the last row of the tree, and item 1 of the bar below is "Edit".
  tree->SelectRow(5, false);
  bar->SetHotItem(1);
  return window;
}

struct MenuGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no picture is compared without
    // a loaded style.
    ASSERT_TRUE(shapes.loaded);
    shapes.barOverlap = 3;
    shapes.rowHeight = 18;
    shapes.treeRowHeight = 18;
    desktop->SetDefaultStyle(&shapes);
  }
  void TearDown() override {
    // The shapes member is destroyed before the base fixture's members, so the desktop is given
    // the base style again while both styles still exist.
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  ShapesStyle shapes;
};

TEST_F(MenuGolden, TreeRowsAndMenuBarWithTheMiddleItemHot) {
  YMenuBar* bar = nullptr;
  std::unique_ptr<YControl> window = BuildWindow(desktop, {100, 100, 339, 255}, bar);
  ASSERT_NE(window, nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "tree_and_menu_bar");
}

TEST_F(MenuGolden, TheMenuAnItemDropsDown) {
  YMenuBar* bar = nullptr;
  std::unique_ptr<YControl> window = BuildWindow(desktop, {100, 100, 339, 255}, bar);
  ASSERT_NE(window, nullptr);
  // The point is in window coordinates: the bar starts at x 10, and 4 pixels further lies inside
  // item 1. A y of 130 is 6 pixels below the bar's top at 124. The button press alone has to open
  // the menu, since no release is sent.
  YInputEvent press = MakeInput(YInputEvent::kLeftDown, 10 + bar->GetItemLeft(1) + 4, 130);
  Send(window.get(), press);
  YPopupMenu* menu = bar->GetItem(1)->GetSubmenu();
  ASSERT_TRUE(system->IsWindowVisible(*menu));
  // Selects by call the row that the X11 test selects with the pointer, so that both can share one
  // golden image.
  menu->SetSelectedRow(1, false);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*menu, shot));
  GoldenImages::ExpectMatchesGolden(shot, "menu_bar_open_menu");
}

// Nine captioned items in three columns with check boxes: some checked, some selected, one
// disabled, the current one in the middle column.
TEST_F(MenuGolden, AThreeColumnCheckedListWithSelectedAndDisabledItems) {
  shapes.checkBoxSize = 11;
  std::unique_ptr<YControl> window = std::make_unique<Filled>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({330, 80});
  ASSERT_TRUE(window->CreateNativeWindow({100, 100, 429, 179}, false));
  auto* list = new YListBox(window.get(), YString("List"));
  auto* model = new YItemArrayModel(true);
  const char* texts[] = {"Low", "Mid", "High", "Shelf", "Peak", "Notch", "Gate", "Duck", "Clip"};
  for (const char* text : texts) {
    auto* item = new YCaptionListItem;
    item->GetSharedCaption().SetText(Latin(text));
    model->Append(item);
  }
  list->SetItemSource(model, true);
  // Multi-selection is switched on before the items are selected, as items 1, 4 and 7 are to be
  // selected at the same time.
  list->SetFlagByte(YListBox::kOwnsSource | YListBox::kMultiSelection);
  list->SetListFlags(YScrollList::kItemChecks);
  list->SetColumnCount(3);
  list->Place({5, 5}, {320, 3 * 18});
  window->LayoutWindow();
  window->ShowWindow();
  // The states overlap on purpose: item 4 is checked, current and selected, item 5 has check state
  // 2, and item 7 is disabled but selected.
  for (std::int32_t checked : {0, 4, 8}) list->SetItemCheck(checked, 1, false);
  list->SetItemCheck(5, 2, false);
  list->SetSelectedRow(4, false);
  for (std::int32_t selected : {1, 4}) list->SetItemSelected(selected, true, false);
  list->GetItem(7)->SetEnabled(false);
  // Set on the item itself and not through the list, after the item was disabled, so the picture
  // shows a disabled item that is also selected.
  list->GetItem(7)->SetSelected(true);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "list_box_three_checked_columns");
}

// A menu of icon rows, a submenu row with its arrow and a separator between the groups.
TEST_F(MenuGolden, AMenuWithIconsASubmenuArrowAndASeparator) {
  std::unique_ptr<YControl> window = std::make_unique<Filled>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({100, 60});
  ASSERT_TRUE(window->CreateNativeWindow({100, 100, 199, 159}, false));
  window->LayoutWindow();
  window->ShowWindow();
  // Declared after the window it is made for, so it is destroyed first, while that window still
  // exists.
  FilledMenu menu(*window, YString("Menu"));
  menu.AddItem(Latin("Help"), YString(), 30, 1);
  menu.AddItem(Latin("Reset"), YString(), 116, 2);
  menu.AddSeparator();
  YMenuItem* more = menu.AddItem(Latin("More"), YString(), -1, 3);
  auto* sub = new FilledMenu(*window, YString("Sub"));
  sub->AddItem(Latin("Inner"), YString(), -1, 4);
  more->SetSubmenu(sub, true);
  menu.AddItem(Latin("Off"), YString(), 92, 5)->SetEnabled(false);
  // Show() is given no position, so the pointer is put at a fixed point first.
  backend->SetPointerPosition({150, 130});
  menu.Show();
  // Row 1 is "Reset". It comes before the separator, so its index does not depend on whether
  // separators count as rows.
  menu.SetSelectedRow(1, false);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(menu, shot));
  GoldenImages::ExpectMatchesGolden(shot, "menu_icons_arrow_separator");
}

struct Choices : YTrackedObject {
  // Events without a menu leave the value alone. The menu values start at 1, so -1 means that no
  // choice has arrived yet.
  std::int32_t Chosen(YMenuBarEventArgs& args) {
    if (args.menu != nullptr) chosen = static_cast<YMenuItem*>(args.chosen)->GetValue();
    return 0;
  }
  std::int32_t chosen = -1;
};

using X11MenuBar = X11StyledTest<ShapesStyle>;

TEST_F(X11MenuBar, AClickDropsTheMenuAsItsOwnWindowAndASecondClickChooses) {
  ASSERT_TRUE(style.loaded);
  style.barOverlap = 3;
  style.rowHeight = 18;
  style.treeRowHeight = 18;
  {
    YMenuBar* bar = nullptr;
    std::unique_ptr<YControl> window = BuildWindow(desktop, {60, 60, 299, 215}, bar);
    ASSERT_NE(window, nullptr);
    // BuildWindow leaves item 1 hot. Clearing it makes the later checks tell what the input did:
    // -1 after a choice, 1 after Escape.
    bar->SetHotItem(-1);
    Choices choices;
    bar->MenuEvent.AddHandler(&choices, &Choices::Chosen);
    ASSERT_TRUE(ShowsUp(*window));
    // All pointer positions start from the rectangle the system reports, not from the (60, 60)
    // asked for, so the test does not rely on getting exactly that place.
    const YRect placed = system->GetWindowRect(*window);
    const std::int32_t itemX = bar->GetItemLeft(1);
    input.MovePointer(placed.left + 10 + itemX + 4, placed.top + 124 + 10);
    // Gives the pointer motion time to be handled before the button goes down.
    Settle(100);
    input.Click(1);
    YPopupMenu* menu = bar->GetItem(1)->GetSubmenu();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return system->IsWindowVisible(*menu); }));
    Settle(300);
    const platform::NativeWindowId menuId = system->GetWindowRecord(*menu)->window.id;
    EXPECT_NE(menuId, system->GetWindowRecord(*window)->window.id);
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(input.GetGeometry(menuId, x, y, width, height));
    // The menu hangs from its item: its left edge is the item's, and its top lies just under the
    // bar, 124 + 24 = 148 pixels below the window's top.
    EXPECT_EQ(x, placed.left + 10 + itemX);
    EXPECT_EQ(y, placed.top + 124 + 24);
    // The pointer over the second row selects it: the picture of the headless golden.
    input.MovePointer(x + 10, y + 18 + 9);
    Settle(300);
    EXPECT_EQ(menu->GetSelectedRow(), 1);
    YBitmap screen(YSize{width, height});
    // The bitmap already has the size read from the window, as the pixels are written straight
    // into it. The temporary writer lives until the call has returned.
    ASSERT_TRUE(backend->ReadWindowPixels(menuId, YBitmapWriter(screen).Pixels(), width, height));
    ExpectScreenMatchesGolden(screen, "menu_bar_open_menu");
    input.Click(1);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !system->IsWindowVisible(*menu); }));
    // The choice may be reported after the menu is hidden, so messages are pumped a while longer.
    // The result is not checked here because a timeout fails the next line with the value it
    // found.
    PumpMessagesUntil(*system, [&] { return choices.chosen >= 0; }, 1000);
    EXPECT_EQ(choices.chosen, 2);
    EXPECT_EQ(bar->GetHotItem(), -1);

    // Open again and leave with Escape: the item stays hot.
    input.MovePointer(placed.left + 10 + itemX + 4, placed.top + 124 + 10);
    Settle(100);
    input.Click(1);
    ASSERT_TRUE(ShowsUp(*menu));
    input.Key("Escape", true);
    input.Key("Escape", false);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !system->IsWindowVisible(*menu); }));
    EXPECT_EQ(bar->GetHotItem(), 1);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

// Fills context menus with "Copy" (1) and "Paste" (2).
struct CopyPasteOpener : YContextMenuOpener {
  void FillContextMenu(YPopupMenu& menu, YControl&) override {
    menu.AddItem(Latin("Copy"), YString(), -1, 1);
    menu.AddItem(Latin("Paste"), YString(), -1, 2);
  }
  void OnContextMenuCommand(YPopupMenu&, std::int32_t command, YControl*) override { chosen = command; }
  // A start value that neither row uses as its command (1 and 2); ChooseFromContextMenu waits for
  // it to change.
  std::int32_t chosen = -2;
};

// A window that opens its context menu on a right click, as the controls' own menus open.
struct ContextArea : Filled {
  using Filled::Filled;
  // Acts on the release of the right button and returns 1 without calling the base; every other
  // event goes on to Filled.
  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type != YInputEvent::kRightUp) return Filled::OnEvent(event);
    opener.OpenContextMenu(*this);
    return 1;
  }
  CopyPasteOpener opener;
};

// A 200 x 120 context area at (80, 80) of the screen; null when it got no window.
std::unique_ptr<ContextArea> ShowContextArea(YControl* desktop) {
  auto window = std::make_unique<ContextArea>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({200, 120});
  if (!window->CreateNativeWindow({80, 80, 279, 199}, false)) return nullptr;
  window->LayoutWindow();
  window->ShowWindow();
  return window;
}

TEST_F(MenuGolden, AContextMenuWithItsSecondRowSelected) {
  std::unique_ptr<ContextArea> window = ShowContextArea(desktop);
  ASSERT_NE(window, nullptr);
  // This is 60 pixels right and 40 below the area's corner at (80, 80), the same spot that the X11
  // test clicks.
  backend->SetPointerPosition({140, 120});
  window->opener.OpenContextMenu(*window);
  YPopupMenu* menu = window->opener.GetContextMenu();
  ASSERT_NE(menu, nullptr);
  menu->SetSelectedRow(1, false);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*menu, shot));
  GoldenImages::ExpectMatchesGolden(shot, "context_menu_copy_paste");
}

// A right click opens the context menu at the pointer, the pointer over the second row selects
// it (the picture of the headless golden, read with the drawing mode of "GPU.xml": 0 software,
// 1 OpenGL) and a click on the row chooses it.
class X11ContextMenu : public X11StyledTest<ShapesStyle> {
 protected:
  // Why the menu is gone: what it ended with, and which window has the keyboard.
  std::string WhyTheMenuClosed(ContextArea& window) {
    const YWindowDrawer* area = system->GetWindowRecord(window);
    return "the menu closed with " + std::to_string(window.opener.chosen) + " chosen; the focus is on window " +
           std::to_string(backend->GetForegroundWindow()) + ", the area's is " +
           std::to_string(area != nullptr ? area->window.id : 0);
  }
  // Assertions and the skip return from this helper only, not from the calling test, so callers
  // must have nothing after it that relies on its success.
  void ChooseFromContextMenu(std::int32_t drawing, const std::string& shotName) {
    ASSERT_TRUE(style.loaded);
    style.rowHeight = 18;
    // Set before any window of the test is made, so the area and its menu are both created under
    // this mode.
    GetGPUSettings().enable = drawing;
    std::unique_ptr<ContextArea> window = ShowContextArea(desktop);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowsUp(*window));
    const YRect placed = system->GetWindowRect(*window);
    const int px = placed.left + 60, py = placed.top + 40;
    input.MovePointer(px, py);
    Settle(100);
    // Button 3 is the right button in X11. Its release is what makes ContextArea open the menu.
    input.Click(3);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] {
      // Runs again on each pass of the pump, at first with no menu there, so the null test must
      // come before the dereference.
      return window->opener.GetContextMenu() != nullptr && system->IsWindowVisible(*window->opener.GetContextMenu());
    }));
    Settle(300);
    // Fetched again after the wait, because the menu may have closed in the meantime; the message
    // then says how.
    YPopupMenu* menu = window->opener.GetContextMenu();
    ASSERT_NE(menu, nullptr) << WhyTheMenuClosed(*window);
    const YWindowDrawer* record = system->GetWindowRecord(*menu);
    ASSERT_NE(record, nullptr) << "the menu has no window";
    const platform::NativeWindowId menuId = record->window.id;
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(input.GetGeometry(menuId, x, y, width, height));
    EXPECT_EQ(x, px);
    EXPECT_EQ(y, py);
    const YRect area = system->GetWorkAreaAt(nullptr);
    EXPECT_GE(x, area.left);
    // The last column is x + width - 1: a menu at 140 that is 100 wide ends at 239.
    EXPECT_LE(x + width - 1, area.right);
    EXPECT_LE(y + height - 1, area.bottom);
    input.MovePointer(x + 10, y + 18 + 9);
    Settle(300);
    // Makes sure the pointer fetched earlier still names the open menu before it is dereferenced
    // in the next check.
    ASSERT_EQ(window->opener.GetContextMenu(), menu) << WhyTheMenuClosed(*window);
    EXPECT_EQ(menu->GetSelectedRow(), 1);
    // Software drawing is read back from the X11 window itself and must match exactly as the
    // comparison's defaults demand. The OpenGL branch takes a screenshot instead and allows a
    // difference of 1.
    if (drawing == 0) {
      YBitmap screen(YSize{width, height});
      ASSERT_TRUE(backend->ReadWindowPixels(menuId, YBitmapWriter(screen).Pixels(), width, height));
      ExpectScreenMatchesGolden(screen, "context_menu_copy_paste");
    } else if (system->GetWindowRecord(*menu)->openGL != nullptr) {
      // The back bitmap goes through a texture: one step of rounding per channel at most.
      YBitmap screen;
      ASSERT_TRUE(system->TakeScreenshot(*menu, screen));
      ExpectScreenMatchesGolden(screen, "context_menu_copy_paste", 1, shotName);
    } else {
      // Reached when the menu's window has no OpenGL drawer although mode 1 was asked for. The
      // click and the checks after it are then not run.
      GTEST_SKIP() << "no OpenGL on this display";
    }
    input.Click(1);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return window->opener.chosen != -2; }, 1000));
    // The second row is "Paste" with command 2, and once it is chosen the opener no longer holds a
    // menu.
    EXPECT_EQ(window->opener.chosen, 2);
    EXPECT_EQ(window->opener.GetContextMenu(), nullptr);
  }
};

TEST_F(X11ContextMenu, ARightClickOpensTheMenuAtThePointerAndAClickOnARowChoosesIt) {
  ChooseFromContextMenu(0, "context_menu_copy_paste");
}

// Under AddressSanitizer, allocations made during this test are left out of the leak report,
// including those of the menu code. The software test above has no such exemption.
TEST_F(X11ContextMenu, TheOpenGLDrawerShowsTheSameMenuWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  ChooseFromContextMenu(1, "context_menu_copy_paste-opengl");
}

}  // namespace

}  // namespace menu_golden_test
