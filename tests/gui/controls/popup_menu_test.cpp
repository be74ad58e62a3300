/*
 * Runs popup menus through layout, pointer and keyboard choice, chains of submenus, owners and
 * deletion while open. Events go straight to a menu with Key, Send or Deactivate, and a choice is
 * posted, so choices stays empty until DrainGuiQueue runs the handlers. ShowModal and ShowMenu
 * return only once the menu has ended, so what ends them is started beforehand as a OneShot that
 * acts inside their loop. Results are 1 for a choice and 2 for a cancelled menu.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuFixtures.h"
#include "OneShot.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/YPopupMenuService.h"

namespace {

constexpr std::int32_t kEnter = 13, kEscape = 27, kLeft = 37, kRight = 39, kDown = 40;

struct PopupMenuTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    // A fatal failure here keeps the test body from running, so no test measures rows with a style
    // that did not load.
    ASSERT_TRUE(menuStyle.loaded);
    desktop->SetDefaultStyle(&menuStyle);
    backend->SetWorkArea({0, 0, 1920, 700});
    window = MakeWindow({400, 300});
  }
  void TearDown() override {
    // The menus go first, while the style they were measured with is still the default and before
    // the base tears down its part.
    menus.clear();
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  // Row r carries the value firstValue + r: MakeMenu(3, 10) has rows 0 to 2 with values 10 to 12.
  // Each item is watched, so a choice shows up in choices under its value. The fixture owns the
  // menu; callers get a borrowed pointer.
  YPopupMenu* MakeMenu(std::int32_t count, std::int32_t firstValue = 1) {
    menus.push_back(std::make_unique<YPopupMenu>(*window, YString("Menu")));
    YPopupMenu* menu = menus.back().get();
    for (std::int32_t i = 0; i < count; ++i)
      choices.Watch(menu->AddItem(Latin("Item " + std::to_string(firstValue + i)), YString(), -1, firstValue + i));
    return menu;
  }
  // Sends the key to this one menu whatever has the focus, so a script can address any menu of a
  // chain.
  static std::int32_t Key(YPopupMenu* menu, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    event.target = menu;
    return menu->DispatchEvent(&event);
  }
  // Tells the menu that another window comes to the front. The other control is passed both as
  // otherWindow and as an address in secondArgument; null stands for a window that is none of the
  // program's controls.
  static void Deactivate(YPopupMenu* menu, YControl* other) {
    YInputEvent event = MakeInput(YInputEvent::kActivation);
    event.target = menu;
    event.otherWindow = other;
    event.secondArgument = std::int64_t(reinterpret_cast<std::intptr_t>(other));
    menu->DispatchEvent(&event);
  }
  bool Visible(YControl* menu) { return system->IsWindowVisible(*menu); }
  // Measures the captions the way the test needs them, so expected widths follow the font instead
  // of being fixed numbers.
  std::int32_t WidestCaption(YPopupMenu* menu) {
    YMeasuringDrawer measuring(*menu);
    std::int32_t widest = 0;
    for (std::int32_t row = 0; row < menu->GetItemCount(); ++row)
      widest = std::max(widest, YCaption::GetSize(menu->GetItem(row)->GetCaption(0), measuring.Get()).width);
    return widest;
  }

  MenuStyle menuStyle;
  LogControl* window = nullptr;
  std::vector<std::unique_ptr<YPopupMenu>> menus;
  ChoiceLog choices;
};

TEST_F(PopupMenuTest, SizesInColumnsThatFitTheWorkArea) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::int32_t areaHeight;
    bool natural;
    std::int32_t columns;
    std::int32_t height;
  };
  // Rows are 20 high. 700 / 20 gives room for 35, so 60 rows need two columns, and these are
  // evened out to 30 rows each, 600 high rather than 700. In an area of 10 not even one row fits,
  // yet a column still takes one, which makes three columns of height 20.
  const Case cases[] = {
      {"60 rows of 20 in 700: 35 per column, two columns", 60, 700, false, 2, 30 * 20},
      {"a few rows: one column", 3, 700, false, 1, 3 * 20},
      {"natural layout: one column whatever the work area", 60, 700, true, 1, 60 * 20},
      {"rows taller than the work area: one row per column", 3, 10, false, 3, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the menu is measured, since the column count depends on the height of the area.
    backend->SetWorkArea({0, 0, 1920, c.areaHeight});
    YPopupMenu* menu = MakeMenu(c.count);
    menu->SetNaturalLayout(c.natural);
    std::int32_t width = 0, height = 0;
    menu->GetContentSize(width, height);
    EXPECT_EQ(menu->GetColumnCount(), c.columns);
    EXPECT_EQ(height, c.height);
    // Each column is 4 wider than its widest caption, except in the natural layout.
    const std::int32_t widest = WidestCaption(menu) + (c.natural ? 0 : 4);
    EXPECT_EQ(width, c.columns * widest);
  }
}

TEST_F(PopupMenuTest, CaptionsWiderThanTheWorkAreaWrapAndTheColumnsNeverShrink) {
  backend->SetWorkArea({0, 0, 120, 700});
  menus.push_back(std::make_unique<YPopupMenu>(*window, YString("Menu")));
  YPopupMenu* menu = menus.back().get();
  YCaptionRef wrapping(Latin("a caption that is much wider than the work area"), 0);
  // The item gets its own reference, because wrapping is measured again below.
  menu->AddItem(std::make_unique<YMenuItem>(YCaptionRef(wrapping), 1));
  menu->AddItem(Latin("short"), YString(), -1, 2);
  std::int32_t width = 0, height = 0;
  menu->GetContentSize(width, height);
  YMeasuringDrawer measuring(*menu);
  const std::int32_t wrappedHeight = YCaption::GetHeightForWidth(wrapping, measuring.Get(), 120);
  // Makes sure the caption really breaks into lines; if it fitted one row, the checks below would
  // show nothing about wrapping.
  ASSERT_GT(wrappedHeight, 20);
  // The tallest row sets the height of them all, so the short one takes the wrapped height plus 2
  // as well and the menu is twice that.
  EXPECT_EQ(menu->GetItemHeight(), wrappedHeight + 2);
  EXPECT_LE(width, 120 + 4);
  EXPECT_EQ(height, 2 * (wrappedHeight + 2));

  // Once measured in three columns, a menu keeps them.
  backend->SetWorkArea({0, 0, 1920, 700});
  YPopupMenu* columns = MakeMenu(4);
  // Four rows would fit in one column. With three columns kept, the longest holds two rows, hence
  // 40.
  columns->SetColumnCount(3);
  columns->GetContentSize(width, height);
  EXPECT_EQ(columns->GetColumnCount(), 3);
  EXPECT_EQ(height, 2 * 20);
}

TEST_F(PopupMenuTest, CursorIsALinkOverRowsAndNoElsewhere) {
  YPopupMenu* menu = MakeMenu(3);
  // 60 pixels of menu do not fit below 690 in an area of 700, so the menu has to move up. Edges
  // are inclusive, which puts its bottom at 699.
  backend->SetPointerPosition({1900, 690});
  menu->Show();
  // Shown at the pointer, pulled into the work area with its measured size.
  EXPECT_EQ(menu->GetSize(), (YSize{WidestCaption(menu) + 4, 60}));
  EXPECT_EQ(system->GetWindowRect(*menu).bottom, 700 - 1);
  const YRect frame = menu->GetFrameRect();
  // Three rows of 20 end 60 below the top of the frame: 5 is inside the first row, 65 is past the
  // last.
  EXPECT_EQ(menu->GetCursorShape({frame.left + 2, frame.top + 5}), 4)
      << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom << " rows " << menu->GetRowHeight();
  EXPECT_EQ(menu->GetCursorShape({frame.left + 2, frame.top + 65}), 5);
}

TEST_F(PopupMenuTest, ThePointerSelectsRowsColumnByColumnAndReleasingChooses) {
  YPopupMenu* menu = MakeMenu(60);
  menu->Show();
  ASSERT_EQ(menu->GetColumnCount(), 2);
  const YRect frame = menu->GetFrameRect();
  // The right edge belongs to the frame, so the width needs the + 1 before it is halved.
  const std::int32_t columnWidth = (frame.right - frame.left + 1) / 2;
  struct Case {
    YPoint at;
    std::int32_t row;
  };
  // The points sit on the borders of cells. 29 * 20 + 19 = 599 is the last pixel line of row 29; x
  // = columnWidth is the first pixel of the second column, row 30, while columnWidth - 1 still
  // belongs to the first.
  for (const Case c : {Case{{frame.left + 1, frame.top + 1}, 0}, Case{{frame.left + 1, frame.top + 29 * 20 + 19}, 29},
                       Case{{frame.left + columnWidth, frame.top + 1}, 30},
                       Case{{frame.left + columnWidth + 1, frame.top + 29 * 20}, 59},
                       Case{{frame.left + columnWidth - 1, frame.top + 20}, 1}}) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(menu->ItemAtPoint(c.at), c.row);
    Send(menu, MakeInput(YInputEvent::kMouseMove, c.at.x, c.at.y));
    EXPECT_EQ(menu->GetSelectedRow(), c.row);
  }
  EXPECT_EQ(menu->GetItemRect(30).left, frame.left + columnWidth);
  EXPECT_EQ(menu->GetItemRect(31).top, frame.top + 20);
  // 45 / 20 gives the third row of the second column, which is row 30 + 2 = 32. Values start at 1,
  // so the choice is 33.
  Send(menu, MakeInput(YInputEvent::kLeftDown, frame.left + columnWidth + 3, frame.top + 45));
  Send(menu, MakeInput(YInputEvent::kLeftUp, frame.left + columnWidth + 3, frame.top + 45));
  EXPECT_EQ(menu->GetChosenValue(), 33);
  EXPECT_FALSE(Visible(menu)) << "a modeless root without an owner ends as well";
  DrainGuiQueue();
  EXPECT_EQ(choices.Text(), "chose 33");
}

// The chain: root rows 1..3 with row 2 opening sub (rows 10..12, row 11 opening deep, rows 20..21).
struct Chain {
  // Borrowed pointers; the fixture's menus list owns all three.
  YPopupMenu* root;
  YPopupMenu* sub;
  YPopupMenu* deep;
};

struct PopupChainTest : PopupMenuTest {
  Chain MakeChain() {
    Chain chain{MakeMenu(3, 1), MakeMenu(3, 10), MakeMenu(2, 20)};
    // Items count from 0, so index 1 is the row with value 2 in root and the one with value 11 in
    // sub.
    chain.root->GetMenuItem(1)->SetSubmenu(chain.sub);
    chain.sub->GetMenuItem(1)->SetSubmenu(chain.deep);
    return chain;
  }
  // Opens sub and deep from the keyboard: Down to the row, Right.
  void OpenToDeep(const Chain& chain) {
    // The first Down goes from no selection to row 0, the second to row 1, which has the submenu.
    // A menu that already has a selected row would end up on another one, so the chain must start
    // without a selection.
    Key(chain.root, kDown);
    Key(chain.root, kDown);
    Key(chain.root, kRight);
    Key(chain.sub, kDown);
    Key(chain.sub, kDown);
    Key(chain.sub, kRight);
  }
};

TEST_F(PopupChainTest, ScriptsThroughAModalChain) {
  struct Case {
    const char* name;
    std::function<void(const Chain&)> script;
    std::int32_t result;
    std::int32_t chosenValue;
    const char* posted;
  };
  // Each script starts with all three menus open and must end the whole chain itself, or ShowModal
  // would not return. The expected value is -1 where nothing was chosen.
  const Case cases[] = {
      {"Escape in the deepest menu closes the chain", [&](const Chain& c) { Key(c.deep, kEscape); }, 2, -1, ""},
      {"Left closes only the deepest menu and activates its parent",
       [&](const Chain& c) {
         // Left takes back one level only: sub stays open and comes to the front, so a further
         // Escape is needed to end the loop.
         Key(c.deep, kLeft);
         EXPECT_FALSE(Visible(c.deep));
         EXPECT_TRUE(Visible(c.sub));
         EXPECT_EQ(c.sub->GetOpenSubmenu(), nullptr);
         EXPECT_EQ(system->GetForegroundControl(), c.sub);
         Key(c.sub, kEscape);
       },
       2, -1, ""},
      {"a foreign window coming to the front cancels", [&](const Chain& c) { Deactivate(c.sub, nullptr); }, 2, -1,
       ""},
      {"one of its own menus coming to the front does not",
       [&](const Chain& c) {
         // Moving between menus of the same chain counts as staying inside it. The chain is still
         // alive afterwards, which the choice of the first row, value 20, shows.
         Deactivate(c.root, c.deep);
         Deactivate(c.deep, c.root);
         EXPECT_TRUE(Visible(c.deep));
         Key(c.deep, kDown);
         Key(c.deep, kEnter);
       },
       1, 20, "chose 20"},
      {"a choice in the third menu is the root's",
       [&](const Chain& c) {
         Key(c.deep, kDown);
         Key(c.deep, kDown);
         Key(c.deep, kEnter);
       },
       1, 21, "chose 21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Chain chain = MakeChain();
    // Started before ShowModal but run from within its loop, when the root is on screen and takes
    // keys.
    OneShot script([&] {
      OpenToDeep(chain);
      ASSERT_TRUE(Visible(chain.deep));
      EXPECT_EQ(chain.deep->GetParentMenu(), chain.sub);
      c.script(chain);
    });
    script.Start(1);
    EXPECT_EQ(chain.root->ShowModal(), c.result);
    // The choice was made in sub menus further down, but it is read from the root, which is where
    // the caller looks for it.
    EXPECT_EQ(chain.root->GetChosenValue(), c.chosenValue);
    EXPECT_EQ(chain.root->GetChosenItem() != nullptr, c.chosenValue >= 0);
    for (YPopupMenu* menu : {chain.root, chain.sub, chain.deep}) EXPECT_FALSE(Visible(menu));
    EXPECT_EQ(chain.root->GetOpenSubmenu(), nullptr);
    EXPECT_EQ(choices.Text(), "") << "the choice is posted, not run";
    DrainGuiQueue();
    // Reading the text has to empty the log as well: the last case expects nothing before its
    // drain, though the case before it logged \"chose 20\".
    EXPECT_EQ(choices.Text(), c.posted);
  }
}

TEST_F(PopupChainTest, DisabledRowsOpenNothingAndChooseNothing) {
  const Chain chain = MakeChain();
  chain.root->Show();
  OpenToDeep(chain);
  ASSERT_TRUE(Visible(chain.deep));
  // The row is disabled while its submenu is already open, so activating it has to close deep and
  // not merely refuse to open it.
  chain.sub->GetMenuItem(1)->SetEnabled(false);
  chain.sub->SetSelectedRow(1, false);
  chain.sub->ActivateSelectedItem();
  EXPECT_FALSE(Visible(chain.deep)) << "a disabled submenu row closes the open submenu";
  EXPECT_EQ(chain.sub->GetOpenSubmenu(), nullptr);
  chain.root->GetMenuItem(0)->SetEnabled(false);
  chain.root->SetSelectedRow(0, false);
  chain.root->ActivateSelectedItem();
  EXPECT_EQ(chain.root->GetChosenValue(), -1);
  // -1 clears the selection; activating then has no item to work on and leaves the chosen value at
  // -1.
  chain.root->SetSelectedRow(-1, false);
  chain.root->ActivateSelectedItem();
  EXPECT_EQ(chain.root->GetChosenValue(), -1);
}

// Hears what its menus report back, like the menu bar does.
struct OwnerControl : YControl {
  using YControl::YControl;
  // Keeps the result code, which arrives in secondArgument, and the keys a menu passes on. Returns
  // 1 whatever the event is.
  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type == YInputEvent::kWindowResult) results.push_back(event->secondArgument);
    if (event->type == YInputEvent::kKeyDown) keys.push_back(event->key);
    return 1;
  }
  std::vector<std::int64_t> results;
  std::vector<std::int32_t> keys;
};

TEST_F(PopupChainTest, AnOwnedChainReportsToItsOwnerAndEndsNoLoop) {
  auto* owner = new OwnerControl(window, YString("Owner"));
  const Chain chain = MakeChain();
  chain.root->Show();
  // Ties the root to the owner, which from here on receives the keys the root does not use and the
  // results of the chain.
  chain.root->PrepareAsRoot(owner);
  // Left and Right at the root, on a row without a submenu, go to the owner.
  Key(chain.root, kLeft);
  Key(chain.root, kDown);
  Key(chain.root, kRight);
  // Left came without a selection and Right on row 0, which has no submenu, so both were passed
  // on. Down moved the selection and stayed in the menu.
  EXPECT_EQ(owner->keys, (std::vector<std::int32_t>{kLeft, kRight}));
  // Foreign activation leaves owned menus to their owner.
  Deactivate(chain.root, nullptr);
  EXPECT_TRUE(Visible(chain.root));
  // The Down above left row 0 selected, and OpenToDeep counts its steps from no selection.
  chain.root->SetSelectedRow(-1, false);
  OpenToDeep(chain);
  ASSERT_EQ(chain.root->GetOpenSubmenu(), chain.sub);
  Key(chain.deep, kDown);
  Key(chain.deep, kEnter);
  // A single 1 arrives for the whole chain, not one from each menu that closes, and the value
  // chosen in deep is found at the root.
  EXPECT_EQ(owner->results, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(chain.root->GetChosenValue(), 20);
  EXPECT_FALSE(Visible(chain.deep));
  // Escape reports 2 although the choice was already reported: the owner gets a result for each,
  // and no loop is involved.
  Key(chain.root, kEscape);
  EXPECT_EQ(owner->results, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(PopupChainTest, TheOwnerWindowGoingWhileTheModalChainRunsEndsItWith2) {
  // A window of its own on the desktop, so that it can be deleted without taking the fixture's
  // window along. Both menus belong to the unique_ptrs and are still used after the owner is gone.
  auto* owner = new LogControl(desktop, "O", &log);
  owner->SetSize({300, 200});
  ASSERT_TRUE(owner->CreateNativeWindow(true, false));
  owner->ShowWindow();
  auto root = std::make_unique<YPopupMenu>(*owner, YString("Root"));
  auto sub = std::make_unique<YPopupMenu>(*root, YString("Sub"));
  root->AddItem(Latin("Open"), YString(), -1, 1)->SetSubmenu(sub.get());
  sub->AddItem(Latin("Leaf"), YString(), -1, 2);
  // A posted handler deletes the owner window.
  struct Deleter : YTrackedObject {
    YControl* victim = nullptr;
    std::int32_t Run(YListEventArgs&) {
      // The pointer is cleared before the delete runs, so a handler call that comes again, even
      // during the delete, deletes null and does nothing.
      delete std::exchange(victim, nullptr);
      return 0;
    }
  } deleter;
  deleter.victim = owner;
  sub->SelectionEvent.AddHandler(&deleter, &Deleter::Run);
  OneShot script([&] {
    Key(root.get(), kDown);
    Key(root.get(), kRight);
    // Selecting the leaf posts the SelectionEvent; nothing is deleted until the queue is drained.
    Key(sub.get(), kDown);
  });
  script.Start(1);
  // Runs after the script and still inside the modal loop, so the owner disappears while ShowModal
  // is waiting. The loop must then end by itself with 2.
  OneShot drain([&] { DrainGuiQueue(); });
  drain.Start(5);
  EXPECT_EQ(root->ShowModal(), 2);
  EXPECT_EQ(deleter.victim, nullptr);
  EXPECT_FALSE(Visible(sub.get()));
}

TEST_F(PopupMenuTest, AnItemForgetsASubmenuDeletedElsewhere) {
  // The item must drop its pointer whether or not it was told to own the submenu.
  for (const bool owned : {false, true}) {
    YPopupMenu* root = MakeMenu(2);
    auto* replaced = new YPopupMenu(*window, YString("Replaced"));
    auto* sub = new YPopupMenu(*window, YString("Sub"));
    sub->AddItem(Latin("Leaf"), YString(), -1, 9);
    YMenuItem* item = root->GetMenuItem(0);
    item->SetSubmenu(replaced);
    item->SetSubmenu(sub, owned);
    // The one it held before is no longer its concern.
    delete replaced;
    EXPECT_EQ(item->GetSubmenu(), sub);
    // Deleted from outside even where the item owns it, so the item has to learn of it or it would
    // delete the same menu again.
    delete sub;
    EXPECT_EQ(item->GetSubmenu(), nullptr);
    root->OpenItemSubmenu(0);
    EXPECT_EQ(root->GetOpenSubmenu(), nullptr);
    std::int32_t width = 0, height = 0;
    root->GetContentSize(width, height);
    EXPECT_FALSE(root->HasSubmenus());
    // The item goes without deleting the submenu a second time.
    menus.clear();
  }
}

TEST_F(PopupMenuTest, TheControlBaseMenusAreRealPopupMenus) {
  // Cleared first, so that the service found afterwards is the one InstallIfNone has put in.
  SetControlMenuService(nullptr);
  YPopupMenuService::InstallIfNone();
  YControlMenuService* service = GetControlMenuService();
  ASSERT_NE(service, nullptr);
  std::vector<YControlMenuItem> items{{YString("Default value"), YString(), -1, 7}, {YString("Help"), YString(), -1, 9}};
  // ShowMenu waits for the answer, so the keys come from this callback, which finds the menu as
  // the foreground control. Two Downs reach the second item, whose command is 9.
  OneShot choose([&] {
    YControl* shown = system->GetForegroundControl()->GetControl();
    auto* menu = dynamic_cast<YPopupMenu*>(shown);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetOwnerWindow(), window);
    Key(menu, kDown);
    Key(menu, kDown);
    Key(menu, kEnter);
  });
  choose.Start(1);
  EXPECT_EQ(service->ShowMenu(*window, items), 9);
  OneShot cancel([&] { Key(dynamic_cast<YPopupMenu*>(system->GetForegroundControl()->GetControl()), kEscape); });
  cancel.Start(1);
  // A cancelled menu gives -1, which cannot be mistaken for one of the commands 7 and 9.
  EXPECT_EQ(service->ShowMenu(*window, items), -1);
  SetControlMenuService(nullptr);
}

}  // namespace
