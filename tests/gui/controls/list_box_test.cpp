/*
 * Drives list boxes inside a test window with made-up mouse and key input and checks selection,
 * dragging, check marks, scrolling, painting and saved state. Many tests build a list with
 * MakeList, act on it through Click, Key or direct calls, and read the result back as short
 * strings. Notifications collect in one log that the watched lists of a test share. Posted ones
 * arrive when the GUI queue is drained, so Events drains before it reads, and reading empties the
 * log. A test therefore reads or discards earlier entries before the step it wants to judge.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuFixtures.h"
#include "description/DescriptionCreators.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YDescribedListBox.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/YMenuItemList.h"
#include "gui/controls/standard/YScrollBar.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/RecordingDrawer.h"

namespace list_box_test {

namespace {

constexpr std::int32_t kEnter = 13, kEscape = 27, kSpace = 32, kDown = 40, kA = 65;
constexpr std::uint8_t kShift = YInputEvent::kShift, kCtrl = YInputEvent::kControl;

// Cuts each character to one byte, so only Latin-1 text survives: U+00E9 comes out as "\xe9",
// which is how the state test spells its accents.
std::string Narrow(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

// The list's events in order: "sel", "check <text>", "moving a>b", "moved a>b".
struct ListLog : EntryLog {
  // An entry does not say which list sent it, so a test with several watched lists must empty the
  // log before it turns to the next one.
  void Watch(YListBox& list) {
    list.SelectionEvent.AddHandler(this, &ListLog::Selection);
    list.CheckChanged.AddHandler(this, &ListLog::Check);
    list.ItemMoving.AddHandler(this, &ListLog::Moving);
    list.ItemMoved.AddHandler(this, &ListLog::Moved);
  }
  std::int32_t Selection(YListEventArgs&) { return entries.push_back("sel"), 0; }
  std::int32_t Check(YListEventArgs& args) {
    entries.push_back("check " + Narrow(static_cast<YListItem*>(args.item)->GetText()));
    return 0;
  }
  std::int32_t Moving(YListMoveArgs& args) {
    entries.push_back("moving " + std::to_string(args.from) + ">" + std::to_string(args.to));
    return 0;
  }
  std::int32_t Moved(YListMoveArgs& args) {
    entries.push_back("moved " + std::to_string(args.from) + ">" + std::to_string(args.to));
    return 0;
  }
};

// Counts the rows the style paints.
struct CountingStyle : MenuStyle {
  // Counts and draws nothing, so a paint test needs no real output. The count is not reset; it
  // starts at zero because each test gets a fresh fixture.
  bool PaintListItem(YStyledControl&, YDrawer&, const YRect&, std::int32_t, bool) override {
    ++rowsPainted;
    return true;
  }
  // Metric 9 is pinned to 12 for these tests; other indexes keep the values of MenuStyle.
  std::int32_t GetMetric(std::int32_t index) override { return index == 9 ? 12 : MenuStyle::GetMetric(index); }
  std::int32_t rowsPainted = 0;
};

struct EventCounter : YTrackedObject {
  std::int32_t Count(YListEventArgs&) { return ++count, 0; }
  std::int32_t count = 0;
};

struct ListBoxTest : MenuStyleTest<CountingStyle, 300, 300> {
  // A list of captioned items, 20-pixel rows from the top of the window, 200 x 200.
  YListBox* MakeList(const std::vector<std::string>& texts, std::uint8_t flags, bool checks = false) {
    auto* list = new YListBox(window, YString("List"));
    auto* model = new YItemArrayModel(true);
    for (const std::string& text : texts) {
      auto* item = new YCaptionListItem;
      item->GetSharedCaption().SetText(YString::FromLatin1(text.c_str()));
      model->Append(item);
    }
    list->SetItemSource(model, true);
    // The flag byte is written as one value after the source is set, so kOwnsSource has to be
    // joined to the caller's flags here. The cast is needed because | yields an int.
    list->SetFlagByte(std::uint8_t(flags | YListBox::kOwnsSource));
    if (checks) list->SetListFlags(YScrollList::kItemChecks);
    list->Place({0, 0}, {200, 200});
    // Row geometry exists only after a layout, and Click relies on it, so the list is laid out
    // before it is returned.
    window->LayoutWindow();
    events.Watch(*list);
    return list;
  }
  // Aims at the middle of a row: row 4 gives y = 4 * 20 + 10 = 90. This holds only while the list
  // is unscrolled and has one column. The default x of 100 lies clear of the check box. The result
  // is the answer to the release; the answer to the press is dropped.
  std::int32_t Click(std::int32_t row, std::uint8_t modifiers = 0, std::int32_t x = 100) {
    Send(window, MakeInput(YInputEvent::kLeftDown, x, row * 20 + 10, modifiers));
    return Send(window, MakeInput(YInputEvent::kLeftUp, x, row * 20 + 10, modifiers));
  }
  std::int32_t Key(std::int32_t key, std::uint8_t modifiers = 0) {
    return Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, modifiers, key));
  }
  // Writes each selected row as one digit, so rows 1 and 3 give "13". Only the first ten rows have
  // a digit; row 10 would show as ':'.
  static std::string Selected(const YListBox& list) {
    std::string out;
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItem(i)->IsSelected()) out += char('0' + i);
    return out;
  }
  // Joins the texts without a separator, so one-character captions make a changed order easiest to
  // read.
  static std::string Order(const YListBox& list) {
    std::string out;
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i) out += Narrow(list.GetItem(i)->GetText());
    return out;
  }
  // Reading events.Joined() without this drain shows only what was told synchronously; the drag
  // test uses that difference.
  std::string Events() {
    DrainGuiQueue();
    return events.Joined();
  }

  ListLog events;
};

// The steps form one sequence: each starts from the selection, current row and anchor the step
// before it left. Shift keeps the anchor, so after row 1 a Shift click on 4 gives 1 to 4 and the
// next on 0 gives 0 to 1. Ctrl moves the anchor along, even when it deselects.
TEST_F(ListBoxTest, ClicksOfAMultiSelectionListSetSelectionCurrentAndAnchor) {
  YListBox* list = MakeList({"a", "b", "c", "d", "e", "f"}, YListBox::kMultiSelection | YListBox::kKeepOneSelected);
  struct Step {
    const char* name;
    std::int32_t row;
    std::uint8_t modifiers;
    const char* selected;
    std::int32_t current;
    std::int32_t anchor;
  };
  const Step steps[] = {
      {"plain click", 1, 0, "1", 1, 1},
      {"Shift selects the range from the anchor", 4, kShift, "1234", 4, 1},
      {"a second Shift extends from the same anchor", 0, kShift, "01", 0, 1},
      {"Ctrl inverts one item and makes it current", 3, kCtrl, "013", 3, 3},
      {"Ctrl again deselects it", 3, kCtrl, "01", 3, 3},
      {"a plain click on another item selects it alone", 5, 0, "5", 5, 5},
      {"a plain click on the current, unselected item selects it", 5, kCtrl, "", 5, 5},
  };
  for (const Step& step : steps) {
    Click(step.row, step.modifiers);
    EXPECT_EQ(Selected(*list), step.selected) << step.name;
    EXPECT_EQ(list->GetSelectedRow(), step.current) << step.name;
    EXPECT_EQ(list->GetAnchor(), step.anchor) << step.name;
    EXPECT_EQ(Events(), "sel") << step.name << ": one selection event per click";
  }
  // The last step left row 5 current but unselected, so this click has to select it again rather
  // than clear it.
  Click(5);
  EXPECT_EQ(Selected(*list), "5");
  list->SelectAll(true, false);
  Click(5);
  EXPECT_EQ(Selected(*list), "") << "the current, selected item while all are selected clears them all";
  // The keep-one rule is not applied by the click itself, which may leave nothing selected;
  // Actualise brings the current row back.
  list->Actualise();
  EXPECT_EQ(Selected(*list), "5") << "keep-one-selected selects the current item again";
  list->SelectAll(false, false);
  Events();
  EXPECT_EQ(Key(kA, kCtrl), 1);
  EXPECT_EQ(Selected(*list), "012345");
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_EQ(Selected(*list), "");
  EXPECT_EQ(Events(), "sel") << "Ctrl+A tells, Escape does not";
}

// Moves two selected rows down by one: 012345 becomes 012354 when 4 goes to 5, then 013254 when 2
// goes to 3. The selection travels with the items, from rows 2 and 4 to rows 3 and 5. Only the
// pressed item is reported, although two items move.
TEST_F(ListBoxTest, DraggingTheSelectedItemsMovesTheLowerOneFirst) {
  YListBox* list = MakeList({"0", "1", "2", "3", "4", "5"},
                            YListBox::kMultiSelection | YListBox::kKeepOneSelected | YListBox::kItemsMovable);
  Click(2);
  Click(4, kCtrl);
  ASSERT_EQ(Selected(*list), "24");
  ASSERT_EQ(list->GetSelectedRow(), 4);
  // A plain press on the current, selected item keeps the selection.
  Send(window, MakeInput(YInputEvent::kLeftDown, 100, 4 * 20 + 10));
  ASSERT_EQ(Selected(*list), "24");
  // Discards the selection events of the two clicks, so that the log starts with the drag.
  Events();
  // The held button is passed with the move, which makes it a drag. Going from y 90 to y 110
  // crosses into the next row.
  Send(window, MakeInput(YInputEvent::kMouseMove, 100, 5 * 20 + 10, YInputEvent::kLeftButton));
  EXPECT_EQ(Order(*list), "013254") << "4 went to 5 first, then 2 to 3";
  EXPECT_EQ(Selected(*list), "35");
  EXPECT_EQ(list->GetSelectedRow(), 5);
  // Read without draining: the moving event is synchronous, while the moved and selection events
  // appear after the release and a drain.
  EXPECT_EQ(events.Joined(), "moving 4>5") << "the step runs at once";
  Send(window, MakeInput(YInputEvent::kLeftUp, 100, 5 * 20 + 10));
  EXPECT_EQ(Events(), "moved 4>5, sel");
}

TEST_F(ListBoxTest, ChecksToggleByBoxSpaceAndEnterAndTellOnlyOnChange) {
  YListBox* list = MakeList({"a", "b", "c"}, 0, true);
  const YRect box = list->GetCheckBoxRect(1);
  ASSERT_FALSE(box.IsEmpty());
  // The rectangle comes from the list and the point lies one pixel inside its corner. No release
  // is sent, as the press alone toggles the box.
  Send(window, MakeInput(YInputEvent::kLeftDown, box.left + 1, box.top + 1));
  // The low two bits of the item state hold the check state, 0, 1 or 2; the mask drops the other
  // flags.
  EXPECT_EQ(list->GetItemState(1) & 3, 1);
  EXPECT_EQ(list->GetSelectedRow(), -1) << "a click on the box only checks";
  EXPECT_EQ(Events(), "check b");
  list->SetItemCheck(1, 1, true);
  EXPECT_EQ(Events(), "") << "the same state posts nothing";
  Click(0);
  Events();
  // Space checks the item, the first Enter unchecks it and the second checks it again: 0, 1, 0, 1.
  // That makes three events and a final state of 1.
  Key(kSpace);
  Key(kEnter);
  Key(kEnter);
  EXPECT_EQ(list->GetItemState(0) & 3, 1);
  EXPECT_EQ(Events(), "check a, check a, check a");
  list->GetItem(2)->SetEnabled(false);
  list->ToggleItemCheck(2, true);
  EXPECT_EQ(list->GetItemState(2) & 3, 0) << "a disabled item is left alone";
  EXPECT_EQ(list->GetCursorShape({box.left + 1, box.top + 1}), 4);
  const YRect disabledBox = list->GetCheckBoxRect(2);
  EXPECT_EQ(list->GetCursorShape({disabledBox.left + 1, disabledBox.top + 1}), 5);
  // A row outside the list gets a fixed answer instead of an item access. The right and bottom
  // edges are inclusive, so -1 there means an empty rectangle. Three rows end at y 60, so y 190
  // hits none.
  EXPECT_EQ(list->GetItemState(17), YListItem::kEnabled);
  EXPECT_EQ(list->GetItemRect(-1), (YRect{0, 0, -1, -1}));
  EXPECT_EQ(list->ItemAtPoint({100, 190}), -1);
}

// Takes right clicks and the Delete key itself, counting them.
struct HookedList : YListBox {
  using YListBox::YListBox;
  // Returning true marks the click as handled, which keeps the list from changing its selection.
  bool OnItemRightClick(std::int32_t row) override { return rightClicks.push_back(row), true; }
  bool OnDeleteKey() override { return ++deletes, true; }
  std::vector<std::int32_t> rightClicks;
  std::int32_t deletes = 0;
};

TEST_F(ListBoxTest, DerivedListsTakeClicksAndTheDeleteKeyBeforeTheSelection) {
  auto* list = new HookedList(window, YString("Hooked"));
  auto* model = new YItemArrayModel(true);
  for (std::int32_t i = 0; i < 3; ++i) model->Append(new YCaptionListItem);
  list->SetItemSource(model, true);
  list->Place({0, 0}, {200, 200});
  window->LayoutWindow();
  list->SetSelectedRow(0, false);
  Send(window, MakeInput(YInputEvent::kRightDown, 100, 2 * 20 + 10));
  EXPECT_EQ(list->rightClicks, std::vector<std::int32_t>{2});
  EXPECT_EQ(list->GetSelectedRow(), 0) << "a handled click selects nothing";
  YInputEvent del = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 46);
  // Calls the list directly, so the result is the list's own answer and not one passed on by the
  // window.
  EXPECT_EQ(list->OnEvent(&del), 1);
  EXPECT_EQ(list->deletes, 1);
}

TEST_F(ListBoxTest, EnterWithoutActivationHandlersGoesToTheBase) {
  YListBox* list = MakeList({"a", "b"}, 0);
  Click(1);
  YInputEvent enter = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, kEnter);
  EXPECT_EQ(list->OnEvent(&enter), 0) << "left to the base, so a dialog's default button can take it";
  EventCounter activations;
  // From here on the list has someone to tell, so the same key is consumed instead of refused.
  list->ActivationEvent.AddHandler(&activations, &EventCounter::Count);
  EXPECT_EQ(Key(kEnter), 1);
  // Activation is posted, so the counter still has to wait for the queue.
  DrainGuiQueue();
  EXPECT_EQ(activations.count, 1);
  Key(kDown);
  EXPECT_EQ(list->GetSelectedRow(), 1) << "clamped at the end";
}

TEST_F(ListBoxTest, PaintingAHugeListPaintsOnlyTheShownRows) {
  std::vector<std::string> texts(100000, "x");
  YListBox* list = MakeList(texts, 0);
  // Starts 7 pixels into row 50000. A 200-pixel page then ends 207 pixels after that row's top,
  // which touches 11 rows at most.
  list->GetVerticalBar().SetPosition(20 * 50000 + 7, false);
  RecordingDrawer drawer;
  // The clip is larger than the list and alone would admit 15 rows, so the upper bound below tests
  // the list's own page.
  drawer.clip = {0, 0, 299, 299};
  list->Paint(drawer);
  EXPECT_GE(menuStyle.rowsPainted, 10);
  EXPECT_LE(menuStyle.rowsPainted, 11);
}

TEST_F(ListBoxTest, ScrollingToAnIndexWaitsForTheFirstLayoutAndMovesAsLittleAsItCan) {
  auto* list = new YListBox(window, YString("Early"));
  auto* model = new YItemArrayModel(true);
  for (std::int32_t i = 0; i < 50; ++i) model->Append(new YCaptionListItem);
  list->SetItemSource(model, true);
  // Before the first layout the request can only be stored. Index 70 is clamped to 49, the last of
  // 50 rows, and the layout below carries it out.
  list->ScrollToIndex(70);
  EXPECT_EQ(list->GetPendingScrollIndex(), 49) << "clamped, kept until there is a row height";
  list->Place({0, 0}, {200, 100});
  window->LayoutWindow();
  YScrollBar& bar = list->GetVerticalBar();
  EXPECT_EQ(list->GetPendingScrollIndex(), -1);
  EXPECT_EQ(bar.GetScrollPosition(), 50 * 20 - 100) << "the last row's bottom at the page's bottom";
  struct Step {
    std::int32_t index;
    std::int32_t position;
  };
  // Each position depends on the one before. At 900 the page shows 900 to 1000, so row 45 is
  // already visible. Row 40 lies above and goes to the top, at 800. Row 44 ends at 900 and still
  // fits. Row 45 ends at 920, so the page moves only to 920 - 100 = 820.
  const Step steps[] = {{45, 900}, {40, 800}, {44, 800}, {45, 820}, {0, 0}};
  for (const Step& step : steps) {
    list->ScrollToIndex(step.index);
    EXPECT_EQ(bar.GetScrollPosition(), step.position) << step.index;
  }
}

TEST_F(ListBoxTest, ComputedColumnsFollowTheWidestCaption) {
  YListBox* list = MakeList({"a", "b", "c", "d", "e", "f", "g"}, YListBox::kComputeColumnCount);
  YMeasuringDrawer measuring(*list);
  const std::int32_t widest = YCaption::GetSize(list->GetItem(0)->GetCaption(0), measuring.Get()).width;
  const YRect& frame = list->GetFrameRect();
  // The edges are inclusive, hence the + 1. With a 200-pixel frame and a 10-pixel caption, 200 /
  // 30 gives 6 columns. The result stays between one and the number of items.
  const std::int32_t expected = std::clamp((frame.right - frame.left + 1) / (widest + 20), 1, 7);
  EXPECT_EQ(list->GetColumnCount(), expected);
  // Makes sure the match above does not come merely from the lower clamp.
  EXPECT_GT(expected, 1);
}

// Assigning a link changes which storage is used, while assigning a plain value writes through to
// the current storage. A default link switches back to the own storage without overwriting it, so
// the 4 set earlier returns.
TEST(ValueLink, AssignmentTakesStorageCopiesWrittenValuesAndRebinds) {
  std::int32_t elsewhere = 7;
  YValueLink<std::int32_t> link(3);
  link = YValueLink<std::int32_t>::Bound(&elsewhere);
  EXPECT_EQ(link.Get(), 7);
  link = 9;
  EXPECT_EQ(elsewhere, 9) << "writes go to the storage in use";
  link = YValueLink<std::int32_t>(4);
  EXPECT_TRUE(link.IsOwnStorage());
  EXPECT_EQ(link.Get(), 4);
  EXPECT_EQ(elsewhere, 9);
  link = YValueLink<std::int32_t>::Bound(&elsewhere);
  link = YValueLink<std::int32_t>();
  EXPECT_TRUE(link.IsOwnStorage());
  EXPECT_EQ(link.Get(), 4) << "rebinding keeps the own value";
}

TEST_F(ListBoxTest, TheCurrentIndexCanFollowAnotherObjectsInt) {
  YListBox* list = MakeList({"a", "b", "c"}, 0);
  std::int32_t owned = 2;
  list->SelectItem(YValueLink<std::int32_t>::Bound(&owned), true);
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_EQ(Events(), "sel");
  list->SelectItem(YValueLink<std::int32_t>::Bound(&owned), true);
  EXPECT_EQ(Events(), "") << "the same storage changes nothing";
  Click(0);
  EXPECT_EQ(owned, 0) << "a click writes the other object's int";
  // Written behind the list's back, so no event follows. Row 9 does not exist among three items,
  // and the list reports -1 without correcting the int.
  owned = 9;
  EXPECT_EQ(list->GetSelectedRow(), -1) << "a stale value names no item";
  list->SelectItem(YValueLink<std::int32_t>(5), true);
  EXPECT_FALSE(list->GetCurrentLink().IsOwnStorage()) << "an invalid value changes nothing";
  // Also detaches the list from the local int before that goes out of scope.
  list->SelectItem(YValueLink<std::int32_t>(1), true);
  EXPECT_TRUE(list->GetCurrentLink().IsOwnStorage());
  EXPECT_EQ(list->GetSelectedRow(), 1);
  EXPECT_EQ(list->GetAnchor(), 1);
  // One event comes from the click and one from the valid SelectItem; the direct write and the
  // refused value add none.
  EXPECT_EQ(Events(), "sel, sel");
}

TEST_F(ListBoxTest, StateNamesItemsByTextIgnoringCaseAndAccents) {
  // The bytes are Latin-1. A hex escape swallows every hex digit after it, so a letter from a to f
  // right behind one would need a split literal.
  YListBox* saved = MakeList({"Alpha", "Beta", "D\xe9j\xe0 vu", "Gamma"}, YListBox::kMultiSelection, true);
  Click(2);
  saved->SetItemSelected(1, true, false);
  saved->SetItemCheck(3, 2, false);
  YXMLItem state(YString("state"));
  EXPECT_TRUE(saved->SaveState(state));
  // The attribute names the current item by its text, not its index, so a list with a different
  // order or spelling can still find it.
  EXPECT_EQ(Narrow(state.GetAttributeString("selected", YString())), "D\xe9j\xe0 vu");

  YListBox* restored = MakeList({"ALPHA", "BETA", "deja vu", "gamma"}, YListBox::kMultiSelection, true);
  restored->SetItemCheck(0, 1, false);
  Events();
  restored->LoadState(state);
  EXPECT_EQ(restored->GetSelectedRow(), 2);
  EXPECT_EQ(Selected(*restored), "12");
  EXPECT_EQ(restored->GetItemState(3) & 3, 2);
  EXPECT_EQ(restored->GetItemState(0) & 3, 0) << "cleared before restoring";
  EXPECT_EQ(Events(), "sel, sel, sel, check gamma");

  // None of the saved names exists here, yet the old selection and check are still cleared, and
  // silently.
  YListBox* vanished = MakeList({"Other", "Names"}, YListBox::kMultiSelection, true);
  vanished->SetItemCheck(1, 1, false);
  vanished->SetItemSelected(0, true, false);
  Events();
  vanished->LoadState(state);
  EXPECT_EQ(Selected(*vanished), "");
  EXPECT_EQ(vanished->GetItemState(1) & 3, 0);
  EXPECT_EQ(Events(), "") << "nothing restored, nothing told";

  YListBox* single = MakeList({"One", "Two"}, 0);
  single->SetSelectedRow(1, false);
  YXMLItem singleState(YString("state"));
  single->SaveState(singleState);
  EXPECT_EQ(singleState.CountSubItems(YString("item")), 0) << "only \"selected\"";
  EXPECT_EQ(Narrow(singleState.GetAttributeString("selected", YString())), "Two");
  EXPECT_EQ(single->FindItemByText(Latin("TWO")), 1);
  EXPECT_EQ(single->FindItemByText(YString()), -1);
  EXPECT_EQ(single->FindItemByText(Latin("Three")), -1);
}

TEST_F(ListBoxTest, AMenuListWritesNoListState) {
  auto* list = new YListBox(window, YString("Menuish"));
  auto* model = new YMenuItemList(true);
  model->Append(new YMenuItem(Latin("Cut"), YString(), -1, 1));
  list->SetItemSource(model, true);
  // Gives the list a current row, so the missing attribute below is not just the result of an
  // empty selection.
  list->SetSelectedRow(0, false);
  YXMLItem state(YString("state"));
  list->SaveState(state);
  EXPECT_FALSE(state.HasAttribute("selected"));
  EXPECT_EQ(list->FindItemByText(Latin("Cut")), -1);
}

TEST_F(ListBoxTest, TheListboxElementReadsItsItemsThenItsSelection) {
  auto node = Description(
      "<listbox multiselect='0' itemmovable='1' selected='2' checkboxes='1'>"
      "<item text='One' check='1'/><item text='Two' hascheckbox='0'/><item text='Three' enabled='0'/><item text='Four' check='7'/>"
      "</listbox>");
  // Accepts the listbox element either as the returned node or as its first child.
  YXMLItem* element = node->GetName() == YString("listbox") ? node.get() : node->GetFirstSubItem();
  ASSERT_NE(element, nullptr);
  auto* list = new YDescribedListBox(window, YString("Described"));
  // The selected index counts from zero and can be applied only once the items exist; 2 names
  // "Three", although that item is disabled.
  list->ReadDefinition(*element);
  ASSERT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(Order(*list), "OneTwoThreeFour");
  EXPECT_EQ(list->GetItemState(3) & 3, 2) << "an out-of-range check is the third state";
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_TRUE(list->HasItemChecks());
  // 0x25 is 0x20 + 0x04 + 1. The item without a check box lacks 0x20, the disabled one lacks 0x04,
  // and the low bits are the check state.
  EXPECT_EQ(list->GetItemState(0), 0x25);
  EXPECT_EQ(list->GetItemState(1), 0x04);
  EXPECT_EQ(list->GetItemState(2), 0x20);
  EXPECT_NE(list->GetFlagByte() & YListBox::kItemsMovable, 0);

  YXMLItem help(YString("help"));
  list->ExportHelp(help);
  EXPECT_EQ(Narrow(help.GetAttributeString("controlname", YString())), "Listbox");
  EXPECT_EQ(help.CountSubItems(YString("controlitem")), 6) << "with the drag line, without the multi-selection ones";
}

}  // namespace

}  // namespace list_box_test
