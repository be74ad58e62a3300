/*
 * Checks how a discrete value is offered for choice: as a grid of buttons, a window with headed
 * columns, a plain menu, or a text entry when there are too many steps. The first group of tests
 * examines the listing and grouping rules on their own, using CaptionList values whose captions
 * are given as text. The ValueChooserTest cases then run the chooser itself, with a timer acting
 * from inside its modal loop, since Choose does not return until the window closes. Choosing
 * reports a step; applying it to the value is a separate action that raises the change.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/ValueChooserSteps.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YValueChooser.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/windows/YTimer.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/StringPrinting.h"
#include "values/YIntegerValue.h"
#include "values/YListValue.h"

namespace value_chooser_test {

namespace {

YString Text(const std::string& text) { return YString::FromLatin1(text.c_str()); }

// A discrete value whose steps show the given captions ("" for a caption without content).
struct CaptionList : YListValue {
  // The parameter hides the member of the same name and is empty after the move, so the count has
  // to come from this->texts. It is taken once: a test may blank a caption later, but not add or
  // remove one.
  CaptionList(std::vector<std::string> texts, std::int32_t chooserMode = 0) : texts(std::move(texts)), mode(chooserMode) {
    Count = std::int32_t(this->texts.size());
  }
  // The index is not checked and must lie in 0 to Count - 1. An empty text yields a reference
  // without a caption, which is how a step without content is made.
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override {
    const std::string& text = texts[std::size_t(index)];
    return text.empty() ? YCaptionRef() : YCaptionRef(Text(text), YCaption::kSingleLineCentred);
  }
  std::int32_t GetChooserMode() const override { return mode; }
  std::vector<std::string> texts;
  std::int32_t mode;
};

// The prefix brings its own space, so "Mode " gives "Mode 0", "Mode 1" and so on, which share the
// first word "Mode".
std::vector<std::string> Numbered(const std::string& prefix, std::int32_t count) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

// "header: a|b|c" per column.
std::string Columns(const std::vector<ValueChooserColumn>& columns) {
  std::string text;
  for (const ValueChooserColumn& column : columns) {
    // A column without a header still prints its colon, so a headless one reads "[: Solo]".
    text += (text.empty() ? "[" : " [") + Printable(column.header) + ":";
    for (std::size_t i = 0; i < column.entries.size(); ++i)
      text += (i == 0 ? " " : "|") + Printable(column.entries[i].caption.GetText());
    text += "]";
  }
  return text;
}

TEST(ValueChooserStepsTest, ExaminingListsStepsWithContentAndMarksTheCurrentOne) {
  CaptionList value(Numbered("Mode ", 12));
  // Blanked after construction, so the value still has 12 steps, one of them without content.
  value.texts[3] = "";
  value.Assign(5);
  const ValueChooserSteps steps = ValueChooserSteps::Examine(value);
  EXPECT_EQ(steps.count, 12);
  EXPECT_EQ(steps.current, 5);
  EXPECT_FALSE(steps.grouped);
  ASSERT_EQ(steps.indexes.size(), 11u) << "the empty caption is not listed";
  // Positions in the list and steps part ways after the gap: entry 3 is step 4. The captions run
  // parallel to indexes, so entry k has to be looked up through it.
  EXPECT_EQ(steps.indexes[3], 4);
  for (std::size_t k = 0; k < steps.indexes.size(); ++k) {
    const bool current = steps.indexes[k] == 5;
    // The current step is marked by its own font and colour index, 1 and 2, against -1 and 0 for
    // the rest.
    EXPECT_EQ(steps.captions[k].Get().FontIndex, current ? 1 : -1) << k;
    EXPECT_EQ(steps.captions[k].Get().ColorIndex, current ? 2 : 0) << k;
  }
  EXPECT_EQ(Printable(steps.firstWords[0]), "Mode");
  // Twelve steps are too few for the grouped window, even though they share a first word.
  EXPECT_FALSE(steps.WantsGroupedWindow());
  EXPECT_EQ(steps.GetMenuColumns(), 1);
  // The bold caption is the chooser's copy: the value's own stays as it was.
  EXPECT_EQ(value.GetCaptionForIndex(5).Get().FontIndex, -1);
}

TEST(ValueChooserStepsTest, AGroupSeparatorListsEveryStepAndLeavesTheCaptionsToTheWindow) {
  // The "#" splits a caption into group and entry. One such caption makes the whole value grouped,
  // and then the empty step 0 is listed too, to be dropped when the columns are built.
  CaptionList value({"", "Filter # Low", "Filter # High"});
  const ValueChooserSteps steps = ValueChooserSteps::Examine(value);
  EXPECT_TRUE(steps.grouped);
  EXPECT_EQ(steps.indexes, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_TRUE(steps.captions.empty());
  EXPECT_EQ(Columns(GroupChooserColumns(steps, value)), "[Filter: Low|High]") << "an empty caption gets no button";
}

TEST(ValueChooserStepsTest, LongListsWithRunsOfFirstWordsWantTheGroupedWindow) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    bool run;
    std::int32_t menuColumns;
  };
  std::vector<std::string> forty = Numbered("Step ", 40);
  std::vector<std::string> distinct;
  for (std::int32_t i = 0; i < 40; ++i) distinct.push_back("W" + std::to_string(i) + " x");
  std::vector<std::string> fourInARow = distinct;
  // Replaces the first four texts, one short of a run of five; from "W4 x" on the first words
  // differ again.
  for (std::int32_t i = 0; i < 4; ++i) fourInARow[std::size_t(i)] = "Same " + std::to_string(i);
  std::vector<std::string> seventy = Numbered("Item ", 70);
  const Case cases[] = {
      {"five equal first words", forty, true, 1},
      {"no first word twice", distinct, false, 1},
      {"only four in a row", fourInARow, false, 1},
      {"70 items: two columns", seventy, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionList value(c.texts);
    const ValueChooserSteps steps = ValueChooserSteps::Examine(value);
    // Length alone decides this, so it holds for the rows without a run as well. The run is a
    // separate question, and the chooser falls back to the menu when a long list has none.
    EXPECT_TRUE(steps.WantsGroupedWindow());
    EXPECT_EQ(steps.HasRunOfFiveFirstWords(), c.run);
    EXPECT_EQ(steps.GetMenuColumns(), c.menuColumns);
  }
}

TEST(ValueChooserStepsTest, GroupedColumnsTable) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    const char* columns;
  };
  // In the third row "Gain Boost" shortens to "Boost" and "Gain 3" to "3", while "Gain boost" and
  // "Gain x" stay whole because a small letter follows. "Solo" does not join the headed Gain
  // column but opens one without a header; in the last row "Mid" joins such a column after "Lone".
  const Case cases[] = {
      {"one group", {"Filter # Low", "Filter # High"}, "[Filter: Low|High]"},
      {"two groups, trimmed", {"Filter #  Low ", "Filter # High", "Gain # Boost"}, "[Filter: Low|High] [Gain: Boost]"},
      {"first words: a capital or a digit after the header drops it",
       {"Gain Boost", "Gain boost", "Gain Cut", "Gain 3", "Gain x", "Solo", "Mix A", "Mix B"},
       "[Gain: Boost|Gain boost|Cut|3|Gain x] [: Solo] [Mix: A|B]"},
      {"a step alone joins the column before",
       {"Bass Low", "Bass High", "Lone", "Mid"},
       "[Bass: Low|High] [: Lone|Mid]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionList value(c.texts);
    EXPECT_EQ(Columns(GroupChooserColumns(ValueChooserSteps::Examine(value), value)), c.columns);
  }
}

TEST(ValueChooserStepsTest, GridRowsHoldTheListedStepsOnly) {
  CaptionList value({"a", "b", "", "c", "d", "e", "f", "g"}, 3);
  std::vector<std::size_t> sizes;
  std::vector<std::int32_t> steps;
  // Seven of the eight steps have content, so rows of three come out as 3, 3 and 1. The empty step
  // 2 leaves no hole in its row, and the entries keep the value's own step numbers.
  for (const auto& row : ChooserGridRows(value, 3)) {
    sizes.push_back(row.size());
    for (const ValueChooserEntry& entry : row) steps.push_back(entry.step);
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 1}));
  EXPECT_EQ(steps, (std::vector<std::int32_t>{0, 1, 3, 4, 5, 6, 7}));
}

struct ChangeCount : YTrackedObject {
  // The comma expression counts the call and returns 0 to the event.
  std::int32_t Changed(YControlEventArgs&) { return ++count, 0; }
  std::int32_t count = 0;
};

// Runs body from the first tick of the chooser window's modal loop.
struct DuringModalLoop : YTimer {
  // The timer starts on construction, so the object has to exist before the call that enters the
  // modal loop and must outlive it.
  explicit DuringModalLoop(std::function<void()> body) : body(std::move(body)) { Start(1); }
  void Fire() override {
    // Stopped before the body runs, so that a further tick cannot run it a second time.
    Stop();
    body();
  }
  std::function<void()> body;
};

class ValueChooserTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
    editor = Add(window, "Ed", {10, 10}, {60, 20});
    editor->Events().Changed.AddHandler(&changes, &ChangeCount::Changed);
  }
  // The chooser window open now: the window the editor's window owns.
  YControl* OpenChooser() const {
    for (YControl* owned : window->OwnedWindows())
      if (system->IsWindowVisible(*owned)) return owned;
    return nullptr;
  }
  static YButton* ButtonNamed(YControl& chooser, const char* name) {
    for (YControl* child : chooser.GetChildren())
      if (Printable(child->GetName()) == name) return dynamic_cast<YButton*>(child);
    return nullptr;
  }
  // Opens the chooser and, from inside its loop, records its shape and clicks the named button
  // (null: cancels it).
  std::int32_t ChooseClicking(const YValue& value, bool multiColumn, const char* button) {
    // Set up before Choose, which blocks until the window closes. The lambda works on the locals
    // by reference, which is sound because the script and Choose end within this call.
    DuringModalLoop script([&] {
      YControl* chooser = OpenChooser();
      ASSERT_NE(chooser, nullptr);
      // Recorded while the window is open, since it is gone once Choose returns.
      shape = Shape(*chooser);
      // Ending the loop with 2 makes Choose report kCancelled.
      if (button == nullptr) return chooser->EndModal(2);
      YButton* target = ButtonNamed(*chooser, button);
      ASSERT_NE(target, nullptr);
      target->Click({0, 0});
    });
    return YValueChooser::Choose(*editor, value, multiColumn);
  }
  // The window's name and its layouts: "row" or "column" with each control as the caption of a
  // button (its modal value after '='), "h:" and the header, or "_" for a spacer.
  static std::string Shape(YControl& chooser) {
    std::string text = Printable(chooser.GetName());
    for (const YLayout* layout : chooser.GetLayouts()) {
      const auto* side = dynamic_cast<const YSideLayout*>(layout);
      // A layout that docks to the top is written as a row, and anything else as a column.
      text += side != nullptr && side->GetDirection() == YSideLayout::kTop ? " row(" : " column(";
      for (std::size_t i = 0; i < layout->GetControls().size(); ++i) {
        YControl* control = layout->GetControls()[i];
        text += i == 0 ? "" : " ";
        if (auto* button = dynamic_cast<YButton*>(control)) {
          text += Printable(button->GetCaption(nullptr, {}).GetText()) + "=" + std::to_string(button->GetModalValue());
        } else if (auto* header = dynamic_cast<YStatic*>(control)) {
          text += "h:" + Printable(header->GetCaption(nullptr, {}).GetText());
        } else {
          text += "_";
        }
      }
      text += ")";
    }
    return text;
  }

  LogControl* window = nullptr;
  LogControl* editor = nullptr;
  ChangeCount changes;
  std::string shape;
};

TEST_F(ValueChooserTest, TheGridOffersOneButtonPerStepInRowsAndItsButtonChooses) {
  // The chooser mode of 3 sets the buttons per row.
  CaptionList value({"a", "b", "", "c", "d", "e", "f", "g"}, 3);
  EXPECT_EQ(ChooseClicking(value, true, "4"), 4);
  // A button's modal value is 100 plus its step, so the missing step 2 shows as a jump from 101 to
  // 103. The button clicked, "4", is the one captioned "d".
  EXPECT_EQ(shape, "EdMenu row(a=100 b=101 c=103) row(d=104 e=105 f=106) row(g=107)");
  EXPECT_TRUE(OpenChooser() == nullptr && window->OwnedWindows().empty()) << "the window is gone";
  // Choose got the value as const and merely returned the step. Apply writes it and raises Changed
  // once on the editor.
  YValueChooser::Apply(*editor, value, 4);
  EXPECT_EQ(value.Get(), 4);
  EXPECT_EQ(changes.count, 1);
}

TEST_F(ValueChooserTest, TheGroupedWindowHasAHeadedColumnPerGroup) {
  CaptionList value({"Filter # Low", "Filter # High", "Gain # Boost"});
  EXPECT_EQ(ChooseClicking(value, true, "2"), 2);
  // A header and a spacer stand above each group's buttons, and a column holding just a spacer
  // parts the two groups. Step numbers run on across groups, so Boost is 102.
  EXPECT_EQ(shape, "EdMenu column(h:Filter _ Low=100 High=101) column(_) column(h:Gain _ Boost=102)");
}

TEST_F(ValueChooserTest, CancellingAWindowOrTheMenuChangesNothing) {
  CaptionList grid({"a", "b"}, 2);
  EXPECT_EQ(ChooseClicking(grid, true, nullptr), YValueChooser::kCancelled);
  CaptionList grouped({"Filter # Low", "Filter # High"});
  EXPECT_EQ(ChooseClicking(grouped, true, nullptr), YValueChooser::kCancelled);
  // Records menus in place of showing them; its preset answer counts as a cancel. The two windows
  // above needed the timer script instead.
  RecordingMenus menus;
  CaptionList plain(Numbered("Mode ", 12));
  EXPECT_EQ(YValueChooser::Choose(*editor, plain, true), YValueChooser::kCancelled);
  EXPECT_EQ(plain.Get(), 0);
  EXPECT_EQ(changes.count, 0);
}

TEST_F(ValueChooserTest, ThePlainMenuListsTheStepsWithTheCurrentOneMarked) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    bool multiColumn;
    std::size_t items;
    const char* firstItem;
  };
  // These are the ways to reach the plain menu: a short list, a missing multi-column flag even
  // with a run or groups, and a long list without a run. In the grouped row the empty step still
  // takes an item, giving three, and the "#" is gone from the caption.
  const Case cases[] = {
      {"12 steps", Numbered("Mode ", 12), true, 12, "Mode 0"},
      {"40 steps in a run without the multi-column flag", Numbered("Step ", 40), false, 40, "Step 0"},
      {"grouped without the multi-column flag: every step as shown", {"Filter # Low", "", "Filter # High"}, false, 3,
       "Filter Low"},
      {"40 steps without runs", [] {
         std::vector<std::string> texts;
         for (std::int32_t i = 0; i < 40; ++i) texts.push_back("W" + std::to_string(i) + " x");
         return texts;
       }(), true, 40, "W0 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMenus menus;
    menus.answer = 2;
    CaptionList value(c.texts);
    value.Assign(1);
    EXPECT_EQ(YValueChooser::Choose(*editor, value, c.multiColumn), 2);
    ASSERT_EQ(menus.shown.size(), 1u);
    const std::vector<YControlMenuItem>& items = menus.shown[0];
    ASSERT_EQ(items.size(), c.items);
    EXPECT_EQ(Printable(items[0].caption), c.firstItem);
    // An item's command is its step number, so just the item for step 1, assigned above, may be
    // marked, and the answer 2 comes back as step 2.
    for (const YControlMenuItem& item : items) EXPECT_EQ(item.current, item.command == 1);
  }
}

TEST_F(ValueChooserTest, AMillionStepIntegerOpensTheTextEntryInsteadOfAList) {
  std::int32_t number = 0;
  YIntegerValue<std::int32_t> value(number);
  // Both ends count, so 0 to 999999 makes 1000000 steps.
  value.Min = 0;
  value.Max = 999999;
  ASSERT_EQ(value.GetStepCount(), 1000000);
  RecordingMenus menus;
  // The chooser reports that a text is wanted and opens no entry itself; the editor in the next
  // test acts on that result.
  EXPECT_EQ(YValueChooser::Choose(*editor, value, true), YValueChooser::kTextEntry);
  EXPECT_TRUE(menus.shown.empty());
}

TEST_F(ValueChooserTest, AValueEditorAppliesTheChosenStepOrAsksForTheText) {
  RecordingMenus menus;
  RecordingTextEntry entry;
  auto* list = new CaptionList(Numbered("Mode ", 12));
  YValueEditor valueEditor(window, Text("Mode"), list, true, nullptr, false);
  ChangeCounter changed(valueEditor);

  // Without the chooser flag nothing opens.
  valueEditor.SetEditorFlag(YValueEditor::kOffersChooser, false);
  valueEditor.ShowValueChooser();
  EXPECT_TRUE(menus.shown.empty());
  valueEditor.SetEditorFlag(YValueEditor::kOffersChooser, true);

  menus.answer = 7;
  valueEditor.ShowValueChooser();
  EXPECT_EQ(list->Get(), 7);
  EXPECT_EQ(changed.count, 1);
  // A cancelled menu keeps step 7 and raises no further change.
  menus.answer = -1;
  valueEditor.ShowValueChooser();
  EXPECT_EQ(list->Get(), 7);
  EXPECT_EQ(changed.count, 1);

  auto* huge = new YIntegerValue<std::int32_t>();
  huge->Min = 0;
  huge->Max = 999999;
  // The same editor now holds a value with a million steps, so the same call has to end in the
  // text entry.
  valueEditor.SetValue(huge, true);
  valueEditor.ShowValueChooser();
  ASSERT_EQ(entry.requests.size(), 1u);
  // Just the start of the prompt is compared, so more text may follow it.
  EXPECT_EQ(Narrow(entry.requests[0].prompt).rfind("Enter new value", 0), 0u);
  // The count stays at the two menus of the list value: the one answered with 7 and the cancelled
  // one.
  EXPECT_EQ(menus.shown.size(), 2u);
}

}  // namespace

}  // namespace value_chooser_test
