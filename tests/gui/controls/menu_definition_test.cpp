/*
 * Tests how menus are described and built: the mark-up of rich rows, item lists, definitions read
 * from XML nodes, modal menus and context menus. A test maker that records the mark-up it is given
 * stands in for the real rich text wherever rows have to be told apart. It is installed globally
 * for a moment and the previous one is put back before anything is asserted. Keys are sent
 * straight to a menu, and results that are posted are seen after the GUI queue has been drained.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuFixtures.h"
#include "OneShot.h"
#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/dialogs/IconListItem.h"
#include "gui/controls/menus/MenuItemMarkup.h"
#include "gui/controls/menus/YContextMenuOpener.h"
#include "gui/controls/menus/YMenuBar.h"
#include "storage/tree/YXMLItem.h"

namespace menu_definition_test {

namespace {

constexpr std::int32_t kEnter = 13, kEscape = 27, kDown = 40;

// Narrows each character to one byte without encoding it, so it suits only text within ASCII, as
// used here.
std::string Utf8(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

// Stores the value as a string even for numbers such as ids and heights, so the reader under test
// has to convert it.
void SetText(YXMLItem& node, const char* key, const char* text) {
  YVariant value;
  value.SetString(YShortString::FromLatin1(text));
  node.SetAttribute(YHashedName(YString::Literal(key)), value);
}

// Appends an "item" node with its text and any further attributes. The node is returned so that a
// caller can nest items below it, which is how submenus are described.
YXMLItem* AddItem(YXMLItem& parent, const char* text, std::vector<std::pair<const char*, const char*>> more = {}) {
  YXMLItem* item = parent.AddSubItem(YString("item"));
  SetText(*item, "text", text);
  for (const auto& [key, value] : more) SetText(*item, key, value);
  return item;
}

// Marks the captions it makes, so a test can tell the rich row from the plain one.
struct MarkingMaker : YCaptionContentMaker {
  YCaptionRef MakeMarkupCaption(const YString& markup) override {
    made.push_back(Utf8(markup));
    YCaptionRef caption(YString("rich"), YCaption::kSingleLineCentred);
    // A value other than 0, so that a test can see whether the menu item resets the alignment of
    // the caption it is given.
    caption.Edit().Alignment = 0x05;
    return caption;
  }
  std::vector<std::string> made;
};

TEST(MenuItemMarkup, EscapesTheCaptionAndKeepsTheHelpAsMarkup) {
  const std::string row =
      "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX fillalpha=50 padding=3>"
      "<center>{icon}</center></td><td valign=center autosize=1><left><b>{text}</b><p><alpha value=128>{help}"
      "</td></tr>";
  // Fills the row template. Each of the three placeholders is 6 characters long, hence the same
  // count in every replacement. They are filled in from left to right, and the values used here
  // contain no placeholder themselves.
  auto expected = [&](const std::string& icon, const std::string& text, const std::string& help) {
    std::string out = row;
    out.replace(out.find("{icon}"), 6, icon);
    out.replace(out.find("{text}"), 6, text);
    out.replace(out.find("{help}"), 6, help);
    return out;
  };
  struct Case {
    const char* text;
    const char* help;
    std::int32_t icon;
    bool bold;
    std::string markup;
  };
  // The caption is escaped while the help text passes through as mark-up. Both -1 and 138 leave
  // the icon cell empty, and a bold item gets a second pair of bold tags inside the row's own.
  const Case cases[] = {
      {"a<b&c", "<b>x</b>", -1, false, expected("", "a&lt;b&amp;c", "<b>x</b>")},
      {"Help", "", 30, false, expected("<img icon=help align=center valign=center>", "Help", "")},
      {"Reset", "", 116, true, expected("<img icon=reset align=center valign=center>", "<b>Reset</b>", "")},
      {"Far", "", 138, false, expected("", "Far", "")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(BuildMenuItemMarkup(Latin(c.text), Latin(c.help), c.icon, c.bold)), c.markup) << c.text;
}

TEST(MenuItem, CaptionIsTheRichRowOnlyOnceAMakerIsInstalled) {
  // Made while no maker is installed, so the caption is the text as given and its "<" is neither
  // escaped nor read as a tag.
  YMenuItem plain(Latin("a<b"), YString(), 30, 7);
  EXPECT_EQ(Utf8(plain.GetCaption(0).GetText()), "a<b") << "never raw mark-up";
  EXPECT_EQ(plain.GetState(), 0x24) << "enabled, with a check box";
  EXPECT_EQ(plain.GetValue(), 7);

  MarkingMaker maker;
  YCaptionContentMaker* before = SetCaptionContentMaker(&maker);
  // The caption is made during construction, so the maker is needed for this line alone.
  YMenuItem rich(Latin("a<b"), Latin("<i>h</i>"), -1, 8);
  // Put back before the checks: a failing ASSERT returns at once and would otherwise leave the
  // global pointer on a maker that is gone.
  SetCaptionContentMaker(before);
  ASSERT_EQ(maker.made.size(), 1u);
  EXPECT_EQ(maker.made[0], Utf8(BuildMenuItemMarkup(Latin("a<b"), Latin("<i>h</i>"), -1, false)));
  EXPECT_EQ(Utf8(rich.GetCaption(0).GetText()), "rich");
  // The maker set 5, so a 0 here proves that the item cleared it.
  EXPECT_EQ(rich.GetCaption(0).GetAlignment(), 0) << "the row aligns itself";
}

TEST(IconRow, EscapesTheTextAndPutsTheIconInTheFirstCell) {
  const std::string start =
      "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX fillalpha=50 padding=3><center>";
  struct Case {
    const char* text;
    std::int32_t icon;
    bool bold;
    std::string cells;
  };
  // Unlike in the menu row, the text is bold only on request. Quotes and apostrophes are escaped
  // as well as "<", ">" and "&".
  const Case cases[] = {
      {"Bass & Drums", -1, true, "</center></td><td valign=center><left><b>Bass &amp; Drums</td></tr>"},
      {"Samples", 42, false,
       "<img icon=directory align=center valign=center></center></td><td valign=center><left>Samples</td></tr>"},
      {"<x> \"a\" 'b'", 12, false,
       "<img icon=add align=center valign=center></center></td><td valign=center><left>&lt;x&gt; &quot;a&quot; "
       "&apos;b&apos;</td></tr>"},
      {"Far", 138, false, "</center></td><td valign=center><left>Far</td></tr>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(FormatIconRow(Latin(c.text), c.icon, c.bold)), start + c.cells) << c.text;
}

TEST(IconListItem, IsTheIconRowAsRichTextWithItsValueUnselected) {
  MarkingMaker maker;
  YCaptionContentMaker* before = SetCaptionContentMaker(&maker);
  const std::unique_ptr<YMenuItem> item = CreateIconListItem(Latin("a<b&c"), 13, 10001, true);
  SetCaptionContentMaker(before);
  ASSERT_EQ(maker.made.size(), 1u);
  // Comparing with FormatIconRow ties the list item to the row tested above, so a change of the
  // row's mark-up needs no change here.
  EXPECT_EQ(maker.made[0], Utf8(FormatIconRow(Latin("a<b&c"), 13, true)));
  EXPECT_EQ(item->GetValue(), 10001);
  EXPECT_FALSE(item->IsSelected());
  EXPECT_EQ(item->GetCaption(0).GetAlignment(), 0) << "the row aligns itself";
}

TEST(CaptionBuilders, TextWithAnIconAtItsPlaceAndAContentObjectTheCaptionOwns) {
  const YCaptionRef drives = YCaption::FromTextAndIcon("Drives", 44, YCaption::kIconAbove);
  // A reference into the caption, so it is good only as long as drives lives.
  const YCaption& own = drives.Get();
  EXPECT_EQ(Utf8(own.GetText()), "Drives");
  EXPECT_EQ(own.IconKind, YCaption::kStdIcon);
  EXPECT_EQ(own.IconId, 44u);
  EXPECT_EQ(own.IconPlacement, YCaption::kIconAbove);
  EXPECT_TRUE(own.HasFlags(YCaption::kHasText | YCaption::kHasIcon));

  // The smallest painter that can be created; the test looks at the caption's flags and calls none
  // of these methods.
  struct Content : YCaptionPainter {
    YCaptionPainter* Clone() const override { return new Content; }
    YSize GetSize(YDrawer&) override { return {}; }
    std::int32_t GetMinimalWidth(YDrawer&) override { return 0; }
    std::int32_t GetHeight(YDrawer&) override { return 0; }
    std::int32_t GetHeightForWidth(YDrawer&, std::int32_t, std::int32_t*) override { return 0; }
    std::int32_t GetWidthForHeight(YDrawer&, std::int32_t) override { return 0; }
    bool WrapsText(std::int32_t) override { return false; }
    void Paint(const YCaptionRef&, YDrawer&, const YRect&, std::uint32_t) override {}
  };
  // The new object is not deleted here: the second flag checked below says that the caption owns
  // it.
  const YCaptionRef help = YCaption::FromText(new Content);
  EXPECT_TRUE(help.Get().HasFlags(YCaption::kCustomPainter | YCaption::kOwnsPainter));
}

TEST(MenuItemList, MovesShiftTheItemsBetween) {
  struct Case {
    std::int32_t from, to;
    const char* order;
  };
  // Indexes outside the list are clamped to its ends. {7, 2} takes the last item, 4, and puts it
  // at place 2, giving 01423; {-5, -1} becomes 0 to 0 and changes nothing. {0, 4} moves the first
  // item to the end and shifts the others down by one.
  const Case cases[] = {{7, 2, "01423"}, {0, 4, "12340"}, {3, 1, "03124"}, {2, 2, "01234"}, {-5, -1, "01234"}};
  for (const Case& c : cases) {
    YMenuItemList list(true);
    for (std::int32_t i = 0; i < 5; ++i) list.Append(new YMenuItem(YString(), YString(), -1, i));
    EXPECT_TRUE(list.Move(c.from, c.to));
    std::string order;
    for (std::int32_t i = 0; i < 5; ++i) order += char('0' + list.At(i)->GetValue());
    EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
    // After the move an item's index has to be the place where it now stands.
    EXPECT_EQ(list.IndexOf(list.At(3)), 3);
  }
  YMenuItemList empty(false);
  YMenuItem stranger(YString(), YString(), -1, 0);
  EXPECT_EQ(empty.IndexOf(&stranger), -1);
  // Moving in an empty list succeeds and does nothing; the indexes have nothing to be clamped to.
  EXPECT_TRUE(empty.Move(1, 0));
}

struct MenuDefinitionTest : MenuStyleTest<> {
  void TearDown() override {
    // The menu was made on the fixture's window, so it has to go before the base class takes its
    // part down.
    menu.reset();
    MenuStyleTest::TearDown();
  }
  // Replaces the menu held by the fixture, which deletes the previous one. A reference from an
  // earlier call is invalid afterwards.
  YPopupMenu& NewMenu() {
    menu = std::make_unique<YPopupMenu>(*window, YString("Menu"));
    return *menu;
  }
  // Sends the key to the menu directly, with the target set by hand, so the menu needs no keyboard
  // focus.
  static std::int32_t Key(YPopupMenu* target, std::int32_t key) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, key);
    event.target = target;
    return target->DispatchEvent(&event);
  }

  std::unique_ptr<YPopupMenu> menu;
};

TEST_F(MenuDefinitionTest, ItemsTakeTextIconAndIdAndEachSubmenuHoldsItsOwnItems) {
  YXMLItem node(YString("menu"));
  // Set on the outer menu only; the check on the submenu further down shows that it is passed on.
  SetText(node, "itemheight", "24");
  // The icon name is in capitals and still has to be found, so names are matched without regard to
  // case.
  AddItem(node, "Open", {{"icon", "HELP"}, {"id", "5"}});
  AddItem(node, "Empty icon", {{"icon", ""}});
  AddItem(node, "Unknown icon", {{"icon", "nosuchicon"}, {"id", "x7"}});
  YXMLItem* more = AddItem(node, "More", {{"id", "9"}});
  AddItem(*more, "Inner 1", {{"id", "11"}});
  YXMLItem* deeper = AddItem(*more, "Inner 2");
  AddItem(*deeper, "Deepest", {{"id", "31"}});
  // A child with another name is passed over: the count below stays at 4.
  node.AddSubItem(YString("other"));

  YPopupMenu& read = NewMenu();
  read.ReadDefinition(node);
  ASSERT_EQ(read.GetItemCount(), 4);
  struct Row {
    const char* text;
    std::int32_t icon;
    std::int32_t id;
  };
  // A missing icon attribute gives no icon, shown as -1, while an empty or unknown name gives icon
  // 0. A missing id and one that is not a number, such as "x7", both give 0.
  const Row rows[] = {{"Open", 30, 5}, {"Empty icon", 0, 0}, {"Unknown icon", 0, 0}, {"More", -1, 9}};
  for (std::int32_t i = 0; i < 4; ++i) {
    const YMenuItem* item = read.GetMenuItem(i);
    EXPECT_EQ(Utf8(item->GetCaption(0).GetText()), rows[i].text);
    const YCaption& caption = item->GetCaption(0).Get();
    // IconId means a standard icon only when the caption has an icon and it is of that kind, so
    // both are checked before it is read.
    const bool hasIcon = (caption.ContentFlags & YCaption::kHasIcon) != 0 && caption.IconKind == YCaption::kStdIcon;
    EXPECT_EQ(hasIcon ? std::int32_t(caption.IconId) : -1, rows[i].icon)
        << rows[i].text;
    EXPECT_EQ(item->GetValue(), rows[i].id) << rows[i].text;
  }
  YPopupMenu* sub = read.GetMenuItem(3)->GetSubmenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetItemCount(), 2);
  EXPECT_EQ(sub->GetItemHeight(), 24) << "the submenu takes the menu's settings";
  YPopupMenu* deepest = sub->GetMenuItem(1)->GetSubmenu();
  ASSERT_NE(deepest, nullptr);
  ASSERT_EQ(deepest->GetItemCount(), 1);
  EXPECT_EQ(deepest->GetMenuItem(0)->GetValue(), 31);
  EXPECT_EQ(sub->GetMenuItem(0)->GetSubmenu(), nullptr);
}

TEST_F(MenuDefinitionTest, SeparatorsGoOnlyBetweenItemsAndCannotBeChosen) {
  YPopupMenu& built = NewMenu();
  // In an empty menu there is nothing to separate, so the call adds no row.
  built.AddSeparator();
  EXPECT_EQ(built.GetItemCount(), 0);
  built.AddItem(Latin("One"), YString(), -1, 1);
  // Two separators in a row are both kept, which makes 1 + 2 = 3 rows.
  built.AddSeparator();
  built.AddSeparator();
  ASSERT_EQ(built.GetItemCount(), 3);
  for (std::int32_t row : {1, 2}) {
    EXPECT_FALSE(built.GetMenuItem(row)->IsEnabled());
    EXPECT_TRUE(built.GetMenuItem(row)->IsSeparator());
    EXPECT_EQ(Utf8(built.GetMenuItem(row)->GetCaption(0).GetText()), "") << "no raw <hline>";
  }
  // Even when a separator is selected directly, activating it chooses nothing and the value stays
  // -1.
  built.SetSelectedRow(1, false);
  built.ActivateSelectedItem();
  EXPECT_EQ(built.GetChosenValue(), -1);

  MarkingMaker maker;
  YCaptionContentMaker* before = SetCaptionContentMaker(&maker);
  // With a maker installed the separator is an ordinary row with a rich caption, so the menu does
  // not draw a line for it.
  built.AddSeparator();
  SetCaptionContentMaker(before);
  EXPECT_EQ(maker.made, std::vector<std::string>{"<hline>"});
  EXPECT_FALSE(built.GetMenuItem(3)->IsSeparator()) << "the rich rule draws itself";
}

TEST_F(MenuDefinitionTest, RunModalGivesTheChosenIdOrMinusOne) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> keys;
    std::int32_t id;
  };
  // With no row selected at first, one Down reaches "First" and the next "Second", whose id is 42.
  const Case cases[] = {{"Escape", {kEscape}, -1}, {"Enter on the second item", {kDown, kDown, kEnter}, 42}};
  for (const Case& c : cases) {
    YPopupMenu& run = NewMenu();
    run.AddItem(Latin("First"), YString(), -1, 41);
    run.AddItem(Latin("Second"), YString(), -1, 42);
    // RunModal does not return until the menu closes, so the keys have to come from a timer that
    // fires while it runs. The timer is therefore started before the call.
    OneShot script([&] {
      for (std::int32_t key : c.keys) Key(&run, key);
    });
    script.Start(1);
    EXPECT_EQ(run.RunModal(), c.id) << c.name;
    // Whatever the closed menu still has posted is handled before the next round replaces it.
    DrainGuiQueue();
  }
}

TEST_F(MenuDefinitionTest, AMenuBarReadsItsEntriesAndTheirMenusToAnyDepth) {
  YXMLItem node(YString("menubar"));
  // "File" holds two items, of which "Recent" holds two more, so the bar has to read two levels of
  // menus below itself. "Help" has no children and must become a plain command.
  YXMLItem* file = AddItem(node, "File");
  YXMLItem* recent = AddItem(*file, "Recent", {{"id", "1"}});
  AddItem(*recent, "a.kel", {{"id", "100"}});
  AddItem(*recent, "b.kel", {{"id", "101"}});
  AddItem(*file, "Quit", {{"id", "2"}});
  AddItem(node, "Help");

  auto* bar = new YMenuBar(window, YString("Bar"));
  bar->ReadDefinition(node);
  ASSERT_EQ(bar->GetItemCount(), 2);
  EXPECT_EQ(Utf8(bar->GetItem(0)->GetCaption().GetText()), "File");
  EXPECT_EQ(Utf8(bar->GetItem(1)->GetCaption().GetText()), "Help");
  EXPECT_EQ(bar->GetItem(1)->GetSubmenu(), nullptr);
  EXPECT_TRUE(bar->GetItem(1)->IsEnabled());
  YPopupMenu* fileMenu = bar->GetItem(0)->GetSubmenu();
  ASSERT_NE(fileMenu, nullptr);
  ASSERT_EQ(fileMenu->GetItemCount(), 2);
  YPopupMenu* recentMenu = fileMenu->GetMenuItem(0)->GetSubmenu();
  ASSERT_NE(recentMenu, nullptr);
  ASSERT_EQ(recentMenu->GetItemCount(), 2);
  EXPECT_EQ(recentMenu->GetMenuItem(1)->GetValue(), 101);
  EXPECT_EQ(fileMenu->GetMenuItem(1)->GetSubmenu(), nullptr);
}

// Fills each menu with the given captions (ids 1, 2, ...) and logs "<id> for <control name>".
struct TestOpener : YContextMenuOpener {
  // The ids follow the order of the captions, starting at 1. With no captions the menu stays
  // empty, which is the case in which it is not shown.
  void FillContextMenu(YPopupMenu& menu, YControl&) override {
    std::int32_t id = 1;
    for (const char* caption : captions) menu.AddItem(Latin(caption), YString(), -1, id++);
  }
  // Called after the menu has closed, with -1 when nothing was chosen. The control is null if it
  // was destroyed in the meantime, so it is tested before its name is read.
  void OnContextMenuCommand(YPopupMenu& menu, std::int32_t command, YControl* control) override {
    EXPECT_NE(&menu, GetContextMenu()) << "the closed menu is no longer held";
    log.push_back(std::to_string(command) + " for " + (control != nullptr ? Utf8(control->GetName()) : "none"));
  }
  std::vector<const char*> captions;
  std::vector<std::string> log;
};

TEST_F(MenuDefinitionTest, AContextMenuReportsItsCommandOnceClosed) {
  struct Case {
    const char* name;
    std::vector<const char*> captions;
    std::vector<std::int32_t> keys;
    bool destroyControl;
    std::vector<std::string> log;
  };
  // Two Downs and Enter pick the second caption, so the log has id 2. Escape is reported too, as
  // -1, while the empty menu reports nothing at all.
  const Case cases[] = {
      {"a choice", {"Cut", "Copy"}, {kDown, kDown, kEnter}, false, {"2 for Requester"}},
      {"Escape", {"Cut"}, {kEscape}, false, {"-1 for Requester"}},
      {"the control goes first", {"Cut"}, {kDown, kEnter}, true, {"1 for none"}},
      {"an empty menu", {}, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = new YControl(window, YString("Requester"));
    TestOpener opener;
    opener.captions = c.captions;
    // Returns while the menu is still open, so the keys can simply be sent afterwards; no timer is
    // needed as with RunModal.
    opener.OpenContextMenu(*control);
    YPopupMenu* menu = opener.GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(system->IsWindowVisible(*menu), !c.captions.empty());
    for (std::int32_t key : c.keys) Key(menu, key);
    // The keys have closed the menu, but the report still waits in the queue. Deleting the control
    // at this point makes the opener report the command without it.
    if (c.destroyControl) delete control;
    DrainGuiQueue();
    EXPECT_EQ(opener.log, c.log);
    EXPECT_EQ(opener.GetContextMenu() != nullptr, c.captions.empty()) << "an empty menu stays until the next request";
    // In the other cases the control lives until here, so the log could name it.
    if (!c.destroyControl) delete control;
  }
}

}  // namespace

}  // namespace menu_definition_test
