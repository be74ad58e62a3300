/*
 * Exercises an edit field with a drop-down list: where the list opens, how a row is chosen or the
 * list cancelled, typing, reading a definition and exporting help. The fixture builds a combo
 * holding the text "typed" and a given number of items. Keys go directly to the combo or to its
 * list window, and the GUI queue is drained before the outcome is checked, so that work posted by
 * an event has run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YComboListItem.h"
#include "gui/windows/YWindowSystem.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/standard/EditFixtures.h"

namespace {

namespace vk = virtual_keys;

// Row n holds "item n", so a test can tell from the text which row was chosen. A count of 0 gives
// an empty list.
YStringList Texts(std::int32_t count) {
  YStringList texts;
  for (std::int32_t index = 0; index < count; ++index) texts.Add(Utf8("item " + std::to_string(index)));
  return texts;
}

class ComboEditTest : public EditTest {
 protected:
  // The Changed handler is attached after the items are set, so filling the list cannot add to the
  // count.
  YComboEdit* MakeCombo(std::int32_t items) {
    auto* combo = new YComboEdit(window, YString("Combo"), Utf8("typed"));
    combo->Place({10, 10}, {200, 20});
    window->LayoutWindow();
    combo->SetItems(Texts(items));
    combo->Events().Changed.AddHandler(&events, &EditEvents::Changed);
    return combo;
  }
  // Calls the target's own handler instead of going through the window, so the key reaches the
  // combo or the list whatever has the focus. The result is the handler's return value, 1 for the
  // keys used here.
  std::int32_t Send(YControl& target, std::int32_t type, std::int32_t key) {
    YInputEvent event = MakeInput(type, 0, 0, 0, key);
    event.target = &target;
    return target.OnEvent(&event);
  }
  // Where the list window lies on the screen.
  YRect ScreenRect(YComboDropDown& list) { return system->GetWindowRect(list); }
};

TEST_F(ComboEditTest, TheListOpensAtThePointerInsideTheWorkArea) {
  struct Case {
    platform::NativePoint pointer;
    std::int32_t items;
  };
  // The screen is 1920 by 1080. The cases are a corner with no room to the right or below, a point
  // where the list fits, a list too long for one column, and an empty list on the bottom row,
  // which has to move up but keeps its left edge at 0.
  const Case cases[] = {{{1900, 1060}, 3}, {{5, 5}, 3}, {{1900, 1060}, 200}, {{0, 1079}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y << " with " << c.items);
    YComboEdit* combo = MakeCombo(c.items);
    backend->SetPointerPosition(c.pointer);
    combo->OpenDropDown();
    YComboDropDown& list = combo->GetDropDown();
    ASSERT_TRUE(list.IsWindowShown());
    const YRect rect = ScreenRect(list);
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
    EXPECT_LE(rect.right, 1919);
    EXPECT_LE(rect.bottom, 1079);
    EXPECT_GE(list.GetSize().width, YComboDropDown::kMinimalClientWidth);
    // Edges are inclusive, so the width is right minus left plus one.
    EXPECT_GE(rect.right - rect.left + 1, YComboDropDown::kMinimalClientWidth);
    if (c.pointer.x < 100) {
      EXPECT_EQ(rect.left, c.pointer.x) << "opened at the pointer where it fits";
    } else {
      EXPECT_LT(rect.left, c.pointer.x) << "moved in from the edge";
    }
    if (c.items == 200) {
      EXPECT_GT(list.GetColumnCount(), 1) << "columns instead of scrolling";
    }
    // The list is closed and the queue emptied before the combo is deleted, so nothing posted by
    // the closing is left to run after it is gone.
    list.CloseWindow();
    DrainGuiQueue();
    delete combo;
  }
}

TEST_F(ComboEditTest, EnterChoosesWithoutAChangeEventEscapeAndAForeignWindowCancel) {
  YComboEdit* combo = MakeCombo(5);
  YComboDropDown& list = combo->GetDropDown();
  struct Case {
    const char* name;
    std::int32_t key;
    const char* text;
  };
  // One combo serves all cases, so the order matters: both cancelling cases run while the text is
  // still "typed", before Enter replaces it. The key -1 is no real key but selects the activation
  // event.
  const Case cases[] = {
      {"Escape", vk::kEscape, "typed"},
      {"another window became active", -1, "typed"},
      {"Enter", vk::kEnter, "item 2"},
      {"Space", vk::kSpace, "item 4"},
  };
  std::int32_t row = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send(*combo, YInputEvent::kKeyDown, vk::kDown), 1) << "the arrows open the list";
    EXPECT_EQ(Send(*combo, YInputEvent::kKeyUp, vk::kDown), 1);
    ASSERT_TRUE(list.IsWindowShown());
    // Space gets row 4, because Enter has already left "item 2" in the field and choosing row 2
    // again would prove nothing. In the cancelling cases row 2 is selected too, so a choice made
    // by mistake would show in the text.
    list.SetSelectedRow(c.key == vk::kSpace ? 4 : row, false);
    if (c.key >= 0) {
      EXPECT_EQ(Send(list, YInputEvent::kKeyDown, c.key), 1);
    } else {
      // The list is told that it lost the activation to the main window, which must close it
      // without taking the selected row.
      YInputEvent lost = MakeInput(YInputEvent::kActivation);
      lost.target = &list;
      lost.activated = 0;
      lost.otherWindow = window;
      list.OnEvent(&lost);
    }
    DrainGuiQueue();
    EXPECT_FALSE(list.IsWindowShown());
    EXPECT_EQ(Printable(combo->GetText()), c.text);
    EXPECT_EQ(events.changes, 0);
  }
}

TEST_F(ComboEditTest, TypingWorksAsInAnEditAndTheListIsNotFiltered) {
  YComboEdit* combo = MakeCombo(3);
  // "typed" has five characters, so position 5 is its end and the character is appended.
  combo->SetCaretPosition(5);
  YInputEvent typed = Character(u'!');
  typed.target = combo;
  combo->OnEvent(&typed);
  DrainGuiQueue();
  EXPECT_EQ(Printable(combo->GetText()), "typed!");
  EXPECT_EQ(events.changes, 1);
  // No item contains "typed!", so a list filtered by the text would be empty here.
  EXPECT_EQ(combo->GetDropDown().GetItemCount(), 3);
  ASSERT_NE(combo->GetMenuButton(), nullptr);
  EXPECT_EQ(Printable(combo->GetMenuButton()->GetName()), "Menu");
  EXPECT_NE(combo->GetKeyboardButton(), nullptr);
}

TEST_F(ComboEditTest, DescriptionItemsNeedTheirText) {
  YComboEdit* combo = MakeCombo(0);
  YXMLItem node(YString("comboedit"));
  YVariant value;
  value.SetString(YString("start"));
  node.SetAttribute("text", value);
  YXMLItem* items = node.AddSubItem(YString("items"));
  for (const char* text : {"low", "High"}) {
    value.SetString(YString::FromLatin1(text));
    // One child is named in capitals to show that the name is matched without regard to case. The
    // separator added below is skipped, so three children give two items.
    items->AddSubItem(YString(text[0] == 'H' ? "ITEM" : "item"))->SetAttribute("text", value);
  }
  items->AddSubItem(YString("separator"));
  combo->ReadDefinition(node);
  EXPECT_EQ(Printable(combo->GetText()), "start");
  ASSERT_EQ(combo->GetDropDown().GetItemCount(), 2);
  EXPECT_EQ(Printable(dynamic_cast<YComboListItem*>(combo->GetDropDown().GetMenuItem(1))->GetText()), "High");

  items->AddSubItem(YString("item"));
  // The new item has no text attribute, and reading the same node again fails on it instead of
  // adding an empty row.
  ExpectYException([&] { combo->ReadDefinition(node); }, "Could not find required attribute (text).");

  YXMLItem bare(YString("comboedit"));
  combo->ReadDefinition(bare);
  EXPECT_NE(bare.FindSubItem(YString("items")), nullptr) << "the reader adds the empty child";
  // Reading replaces the list rather than adding to it: without items in the description the
  // earlier rows are gone.
  EXPECT_EQ(combo->GetDropDown().GetItemCount(), 0);
}

TEST_F(ComboEditTest, HelpAddsOneLineToTheEditsFive) {
  YComboEdit* combo = MakeCombo(0);
  YXMLItem help(YString("help"));
  combo->ExportHelp(help);
  EXPECT_EQ(Printable(help.GetAttributeString("controlname", YString())), "Combo-edit");
  std::vector<std::string> lines;
  for (YXMLItem* child = help.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    lines.push_back(Printable(child->GetValue().AsString()));
  // The children come in the order they were added: the edit's five lines first, then the combo's
  // own at index 5.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5], "<control>Up, Down or Space key</control> or a click on the button shows the menu.");
}

}  // namespace
