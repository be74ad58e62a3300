/*
 * Tests a menu bar: how its items are measured and hit, how presses, pointer moves and keys open,
 * swap and close the menus, and how a bar item and its menu survive each other's deletion.
 * Captions of a fixed size make the layout computable without a font. The fixture builds a bar
 * with two menus and one command, and its log collects the events the bar posts. Those events wait
 * in the GUI queue, so the log drains the queue before it is compared.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntryLog.h"
#include "MenuFixtures.h"
#include "foundation/system/YException.h"
#include "gui/controls/menus/YMenuBar.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "support/RecordingDrawer.h"
#include "support/StringPrinting.h"

namespace menu_bar_test {

namespace {

constexpr std::int32_t kEnter = 13, kEscape = 27, kLeft = 37, kRight = 39, kDown = 40;

// A caption of a fixed size that paints nothing.
struct FixedPainter : YCaptionPainter {
  explicit FixedPainter(YSize size) : size(size) {}
  // Gives a new object of the same size, so copies of a caption measure alike and do not share a
  // painter.
  YCaptionPainter* Clone() const override { return new FixedPainter(size); }
  YSize GetSize(YDrawer&) override { return size; }
  std::int32_t GetMinimalWidth(YDrawer&) override { return size.width; }
  std::int32_t GetHeight(YDrawer&) override { return size.height; }
  // The width asked for is ignored and the fixed one is reported. The out pointer may be null when
  // the caller needs the height alone.
  std::int32_t GetHeightForWidth(YDrawer&, std::int32_t, std::int32_t* outWidth) override {
    if (outWidth != nullptr) *outWidth = size.width;
    return size.height;
  }
  std::int32_t GetWidthForHeight(YDrawer&, std::int32_t) override { return size.width; }
  bool WrapsText(std::int32_t) override { return false; }
  void Paint(const YCaptionRef&, YDrawer&, const YRect&, std::uint32_t) override {}
  YSize size;
};

YCaptionRef Fixed(YSize size) {
  YCaptionRef caption;
  caption.Edit().SetPainter(new FixedPainter(size), true);
  return caption;
}

// What the bar posts, as "menu <root or -> <chosen value or item>", "item <index>" and "changed".
struct BarLog : EntryLog {
  // Turns one posted event into text. An event from a menu carries the menu and the chosen row; an
  // event from a command carries no menu, and the chosen object is the bar item itself.
  std::int32_t Menu(YMenuBarEventArgs& args) {
    std::string chosen = "?";
    // The cast holds only when there is a menu, since the chosen object is a menu row then and a
    // bar item otherwise.
    if (args.menu != nullptr) chosen = std::to_string(static_cast<YMenuItem*>(args.chosen)->GetValue());
    // Finds a command by comparing addresses with the bar's items, so item C becomes "bar item 2".
    // A row of a menu matches none of them and keeps its value.
    for (std::int32_t i = 0; i < args.bar->GetItemCount(); ++i)
      if (args.chosen == args.bar->GetItem(i)) chosen = "bar item " + std::to_string(i);
    entries.push_back(std::string("menu ") + (args.menu != nullptr ? Printable(args.menu->GetName()) : "-") + " " +
                      chosen);
    return 0;
  }
  std::int32_t Item(YMenuBarItemEventArgs&) { return entries.push_back("item"), 0; }
  // Handles the posted events first, then joins the entries with commas. The script test relies on
  // getting just the entries added since the previous call.
  std::string Text() {
    DrainGuiQueue();
    return Joined();
  }
};

struct MenuBarTest : MenuStyleTest<> {
  // Items A (menu "MenuA": 1, 2), B (menu "MenuB": 3, 4) and C (a command), 30, 40 and 50 wide,
  // in a bar at (10, 20) of the window, 200 x 24.
  YMenuBar* MakeBar() {
    auto* bar = new YMenuBar(window, YString("Bar"));
    const char* names[] = {"MenuA", "MenuB"};
    // The last round leaves the menu null, which makes item C a command.
    for (std::int32_t i = 0; i < 3; ++i) {
      YPopupMenu* menu = nullptr;
      if (i < 2) {
        menu = new YPopupMenu(*bar, YString::FromLatin1(names[i]));
        // The values run on from menu to menu: the first menu gets 1 and 2, the second 2 * 1 + 1 =
        // 3 and 2 * 1 + 2 = 4, so a logged value also tells which menu it came from.
        menu->AddItem(Latin("First"), YString(), -1, 2 * i + 1);
        menu->AddItem(Latin("Second"), YString(), -1, 2 * i + 2);
      }
      bar->AddItem(Fixed({30 + 10 * i, 12}), menu, true, true);
    }
    bar->Place({10, 20}, {200, 24});
    window->LayoutWindow();
    bar->MenuEvent.AddHandler(&events, &BarLog::Menu);
    bar->GetItem(2)->SelectionEvent.AddHandler(&events, &BarLog::Item);
    return bar;
  }
  // Gives a window x inside an item: 10 for the bar's left edge, then the item's offset, then 5
  // columns to get past an overlap with its left neighbour. An item at 36 is hit at 10 + 36 + 5 =
  // 51.
  std::int32_t At(YMenuBar* bar, std::int32_t item) { return 10 + bar->GetItemLeft(item) + 5; }
  // Goes through the window, so the event has to find the bar by position. Row 30 lies 10 below
  // the bar's top at 20.
  std::int32_t Press(YMenuBar* bar, std::int32_t item) {
    return Send(window, MakeInput(YInputEvent::kLeftDown, At(bar, item), 30));
  }
  std::int32_t Move(YMenuBar* bar, std::int32_t item) {
    return Send(window, MakeInput(YInputEvent::kMouseMove, At(bar, item), 30));
  }
  // Hands the key straight to the bar without going through the window, so it does not depend on
  // the focus.
  static std::int32_t BarKey(YMenuBar* bar, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    return bar->OnEvent(&event);
  }
  // The target has to be set by hand here, because the event does not come through the window's
  // own routing.
  static std::int32_t MenuKey(YPopupMenu* menu, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    event.target = menu;
    return menu->DispatchEvent(&event);
  }
  // For items with a menu only: the submenu is dereferenced, so item C must not be passed.
  bool Shown(YMenuBar* bar, std::int32_t item) { return system->IsWindowVisible(*bar->GetItem(item)->GetSubmenu()); }

  BarLog events;
};

// The style adds 8 to each caption width, giving items 38, 48 and 58 wide. With an overlap of 2
// they start at 0, 38 - 2 = 36 and 36 + 48 - 2 = 82 and end at 82 + 58 = 140; without overlap they
// start at 0, 38 and 86 and end at 144.
TEST_F(MenuBarTest, ItemsLieSideBySideAndOverlappedColumnsBelongToTheLeftItem) {
  struct Case {
    std::int32_t overlap;
    std::int32_t left1;
    std::int32_t left2;
    std::int32_t width;
  };
  for (const Case c : {Case{2, 36, 82, 140}, Case{0, 38, 86, 144}}) {
    SCOPED_TRACE(c.overlap);
    // Set before the bar is made, since the layout done in MakeBar already uses it.
    menuStyle.barOverlap = c.overlap;
    YMenuBar* bar = MakeBar();
    std::int32_t width = 0, height = 0;
    bar->GetContentSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(bar->GetItemLeft(0), 0);
    EXPECT_EQ(bar->GetItemLeft(1), c.left1);
    EXPECT_EQ(bar->GetItemLeft(2), c.left2);
    struct Hit {
      YPoint at;
      std::int32_t item;
    };
    // With overlap 2, columns 36 and 37 lie in both A and B and go to A, and 38 is the first that
    // goes to B. Column 139 is the last of C and 140 hits nothing. Vertically the whole bar
    // counts: row 23 hits although the captions are 12 high, while rows -1 and 24 miss.
    for (const Hit h : {Hit{{c.left1 - 1, 5}, 0}, Hit{{c.left1 + c.overlap - 1, 5}, 0},
                        Hit{{c.left1 + c.overlap, 5}, 1}, Hit{{c.left2 + 57, 5}, 2}, Hit{{c.left2 + 58, 5}, -1},
                        Hit{{5, -1}, -1}, Hit{{5, 24}, -1}, Hit{{5, 23}, 0}}) {
      SCOPED_TRACE(std::to_string(h.at.x) + "," + std::to_string(h.at.y));
      EXPECT_EQ(bar->HitTestItem(h.at.x, h.at.y), h.item);
    }
    delete bar;
  }
  YMenuBar empty(window, YString("Empty"));
  // Starting at 5 shows that an empty bar writes both results and does not just leave them alone.
  std::int32_t width = 5, height = 5;
  empty.GetContentSize(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

// An item whose caption can wrap takes the bar's height, yet it keeps its natural width and is not
// squeezed to use the extra rows.
TEST_F(MenuBarTest, WrappingCaptionsFillTheBarsHeightButNeverGetNarrower) {
  auto* bar = new YMenuBar(window, YString("Bar"));
  bar->AddItem(YCaptionRef(Latin("File and more"), 0), nullptr, false, true);
  bar->AddItem(YCaptionRef(Latin("Single"), YCaption::kSingleLineCentred), nullptr, false, true);
  bar->MeasureItems(30);
  const YMenuBarItem& wrapping = *bar->GetItem(0);
  EXPECT_EQ(wrapping.GetHeight(), 30);
  YMeasuringDrawer measuring(*bar);
  EXPECT_EQ(wrapping.GetWidth(), YCaption::GetSize(bar->GetItem(0)->GetCaption(), measuring.Get()).width);
  EXPECT_LT(bar->GetItem(1)->GetHeight(), 30) << "single-line captions keep their own height";
}

// The steps build on one another: each starts from the hot item, open menu and selection that the
// previous one left, so they cannot be reordered or run alone.
TEST_F(MenuBarTest, ScriptOfPressesMovesKeysAndMenuResults) {
  YMenuBar* bar = MakeBar();
  YPopupMenu* menuA = bar->GetItem(0)->GetSubmenu();
  YPopupMenu* menuB = bar->GetItem(1)->GetSubmenu();
  struct Step {
    const char* name;
    std::function<void()> act;
    std::int32_t hot;
    bool open;
    const char* shown;
    const char* posted;
  };
  // Names the visible menus. If a swap left both open this would give "AB" and the step would
  // fail.
  auto shown = [&] { return std::string(Shown(bar, 0) ? "A" : "") + (Shown(bar, 1) ? "B" : ""); };
  const Step steps[] = {
      {"pressing A opens its menu below A", [&] { Press(bar, 0); }, 0, true, "A", ""},
      {"moving to B swaps the menus", [&] { Move(bar, 1); }, 1, true, "B", ""},
      {"pressing B again closes its menu, B stays hot", [&] { Press(bar, 1); }, 1, false, "", ""},
      {"pressing B opens it again", [&] { Press(bar, 1); }, 1, true, "B", ""},
      {"Escape in B's menu keeps B hot", [&] { MenuKey(menuB, kEscape); }, 1, false, "", ""},
      {"Enter opens the hot item's menu", [&] { BarKey(bar, kEnter); }, 1, true, "B", ""},
      {"Left at the root moves the open menu to A", [&] { MenuKey(menuB, kLeft); }, 0, true, "A", ""},
      {"Left on the first item stays on it", [&] { MenuKey(menuA, kLeft); }, 0, true, "A", ""},
      {"Right on a row without a submenu moves to B",
       [&] {
         // Down selects a row first, so that Right acts on a row without a submenu and passes on
         // to the next bar item.
         MenuKey(menuA, kDown);
         MenuKey(menuA, kRight);
       },
       1, true, "B", ""},
      {"choosing a row posts the root menu and the item",
       [&] {
         // The first Down selects row one and the second row two, whose value is 4.
         MenuKey(menuB, kDown);
         MenuKey(menuB, kDown);
         MenuKey(menuB, kEnter);
       },
       -1, false, "", "menu MenuB 4"},
      {"pressing the command C posts it with no menu", [&] { Press(bar, 2); }, -1, false, "",
       "item, menu - bar item 2"},
      {"a disabled command is not pressed",
       [&] {
         // The item stays disabled for the rest of the test.
         bar->GetItem(2)->SetEnabled(false);
         Press(bar, 2);
       },
       -1, false, "", ""},
      {"the pointer makes A hot without opening it", [&] { Move(bar, 0); }, 0, false, "", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(bar->GetHotItem(), s.hot);
    EXPECT_EQ(bar->IsOpen(), s.open);
    EXPECT_EQ(shown(), s.shown);
    // Draining after every step also keeps an event that was posted late from being counted for
    // the next step.
    EXPECT_EQ(events.Text(), s.posted);
  }
  // The menu dropped down from A's left edge, directly below the bar, in screen coordinates.
  Press(bar, 0);
  // The bar starts at row 20 of the window and is 24 high, so the menu's top lies 44 below the
  // window's top.
  const YRect placed = system->GetWindowRect(*menuA);
  const YPoint screen = window->GetScreenPosition();
  EXPECT_EQ(placed.left, screen.x + 10 + bar->GetItemLeft(0));
  EXPECT_EQ(placed.top, screen.y + 20 + 24);
  EXPECT_EQ(menuA->GetOwnerControl(), bar);
}

TEST_F(MenuBarTest, FocusHotItemRangeAndCursor) {
  YMenuBar* bar = MakeBar();
  YInputEvent focus = MakeInput(YInputEvent::kFocusGained);
  bar->OnEvent(&focus);
  EXPECT_EQ(bar->GetHotItem(), 0);
  focus.type = YInputEvent::kFocusLost;
  bar->OnEvent(&focus);
  EXPECT_EQ(bar->GetHotItem(), -1);
  YInputEvent key = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, kLeft);
  bar->OnEvent(&key);
  EXPECT_EQ(bar->GetHotItem(), 0) << "from no hot item either key gives item 0";
  // An index without an item is stored; painting, opening and the keys check the range.
  bar->SetHotItem(99);
  EXPECT_EQ(bar->GetHotItem(), 99);
  YInputEvent enter = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, kEnter);
  // The key counts as handled even though there is no item 99 to open.
  EXPECT_EQ(bar->OnEvent(&enter), 1);
  EXPECT_FALSE(Shown(bar, 0) || Shown(bar, 1));
  RecordingDrawer drawer;
  // Nothing is checked about the picture; painting just has to get through with a hot index beyond
  // the last item.
  bar->Paint(drawer);
  key.key = kRight;
  bar->OnEvent(&key);
  // Right from 99 lands on the last item, index 2, and not on 100.
  EXPECT_EQ(bar->GetHotItem(), 2);
  bar->GetItem(1)->SetEnabled(false);
  // The point is in the bar's own coordinates, so the bar's offset in the window is not added as
  // it is in At.
  EXPECT_EQ(bar->GetCursorShape({bar->GetItemLeft(0) + 3, 5}), 4);
  // A disabled item leaves the cursor to the control base.
  EXPECT_EQ(bar->GetCursorShape({bar->GetItemLeft(1) + 3, 5}), 0);
}

TEST_F(MenuBarTest, AnItemForgetsAMenuDestroyedElsewhere) {
  auto* bar = new YMenuBar(window, YString("Bar"));
  auto* menu = new YPopupMenu(*bar, YString("Menu"));
  YMenuBarItem* item = bar->AddItem(Fixed({20, 10}), menu, false, true);
  bar->Place({0, 0}, {100, 20});
  window->LayoutWindow();
  // This attachment is the menu's link back to its item. Through it the item learns that the menu
  // is being deleted.
  EXPECT_NE(menu->GetAttachment(YControl::Tag("MbIC")), nullptr);
  delete menu;
  EXPECT_EQ(item->GetSubmenu(), nullptr);
  bar->MenuEvent.AddHandler(&events, &BarLog::Menu);
  // The bar lies at the window's origin here, so (5, 5) is inside its first item.
  YInputEvent press = MakeInput(YInputEvent::kLeftDown, 5, 5);
  EXPECT_EQ(bar->OnEvent(&press), 1);
  EXPECT_FALSE(bar->IsOpen()) << "an item whose menu went is a command";
  EXPECT_EQ(events.Text(), "menu - bar item 0");
  // And a menu that outlives its item does not reach back into it.
  auto* kept = new YPopupMenu(*window, YString("Kept"));
  bar->AddItem(Fixed({20, 10}), kept, false, true);
  delete bar;
  delete kept;
}

TEST_F(MenuBarTest, AMenuWithNoFreeAttachmentEntryTakesNoLinkAndTheItemStillWorks) {
  auto* bar = new YMenuBar(window, YString("Bar"));
  auto* menu = new YPopupMenu(*bar, YString("Menu"));
  // The menu's own entries and the test's fill its table.
  int marks[16];
  // Counts the entries that were stored. When the table is full SetAttachment throws, and the loop
  // ends with the count of the successful calls.
  std::int32_t added = 0;
  try {
    for (; added < 16; ++added) {
      // Builds the distinct tags "Taga", "Tagb" and so on, so that each call needs an entry of its
      // own and does not replace an earlier one.
      const char tag[5] = {'T', 'a', 'g', char('a' + added), 0};
      menu->SetAttachment(YControl::Tag(tag), &marks[added], YControl::kBorrowed, false);
    }
  } catch (const YException&) {
  }
  ASSERT_GT(added, 0);
  YMenuBarItem* item = bar->AddItem(Fixed({20, 10}), menu, true, true);
  EXPECT_EQ(menu->GetAttachment(YControl::Tag("MbIC")), nullptr);
  // The item still reaches its menu; what is lost is the way back from the menu to the item.
  EXPECT_EQ(item->GetSubmenu(), menu);
  // The item owns its menu and deletes it; nothing of the refused link is left behind.
  delete bar;
}

}  // namespace

}  // namespace menu_bar_test
