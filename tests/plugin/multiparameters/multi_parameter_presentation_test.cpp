/*
 * Pins what a multiparameter shows to the user and the host: help text, names, step counts,
 * selector items, entry aids and host rows, along with when a value change is reported. Each test
 * builds its own MultiParameterPlugin, writes fields of a YMultiParameter in it and reads the
 * result back from that object, from its Value or from the host row. The table tests feed a row
 * struct through an empty fixture and print its label or key text on failure. Registered library
 * texts, the caption content maker and the event queue outlive a single test, so tests that touch
 * the queue or the maker leave them as the next test needs them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YCaptionContentMaker.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "support/MultiParameterPlugin.h"
#include "support/StringPrinting.h"
#include "values/YValueEntryAids.h"

namespace {

using M = YMultiParameter;
// An editor mode in which each bank is a position of the control. The step table sets it against
// modes 8 and 16, where the bank count plays no part in the step count.
constexpr std::int32_t kSelector = 14;

// Reduces captions to their printable texts so that a whole item list compares in one expectation.
// The alignment is lost here, so tests that care about it read it from the caption itself.
std::vector<std::string> Texts(const std::vector<YCaptionRef>& items) {
  std::vector<std::string> texts;
  for (const YCaptionRef& item : items) texts.push_back(Printable(item.GetText()));
  return texts;
}

// The editor mode belongs to the row because the order modes read the start of Info as item names
// and leave only the mark-up after them as help.
struct HelpRow {
  const char* label;
  std::int32_t editorMode;
  const char* info;
  const char* help;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type. Without it a failing row is printed as raw bytes.
void PrintTo(const HelpRow& row, std::ostream* out) { *out << row.label; }

class MultiParameterHelpTable : public ::testing::TestWithParam<HelpRow> {};

TEST_P(MultiParameterHelpTable, ComesFromInfo) {
  // The text goes into the library's globals and stays there after the test, so its key should not
  // be used for another text. The line feed in it shows that break conversion also applies to text
  // looked up through "#".
  YLibraryGlobals::Get().SetText("PresentationTestHelp", "Drives the\nsaturation");
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.GUIEditorMode = GetParam().editorMode;
  m.Info = YString::FromLatin1(GetParam().info);
  EXPECT_EQ(Printable(m.Value.GetHelpText()), GetParam().help);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MultiParameterHelpTable,
    ::testing::Values(HelpRow{"two lines", 0, "Line one\nLine two", "Line one<p>Line two"},
                      HelpRow{"CR LF is one break", 0, "One\r\nTwo", "One<p>Two"},
                      HelpRow{"mark-up as it stands", 0, "<b>Bold</b>\nnext", "<b>Bold</b>\\u000Anext"},
                      HelpRow{"a lone < is no mark-up", 0, "a < b\nc", "a < b<p>c"},
                      HelpRow{"registered text", 0, "#PresentationTestHelp", "Drives the<p>saturation"},
                      HelpRow{"unknown registered text", 0, "#NoSuchHelpText", ""},
                      HelpRow{"order items then mark-up", M::kOrderEditorMode, "A;B#red<p>Help</p>", "<p>Help</p>"},
                      HelpRow{"order without mark-up", M::kOrderBigEditorMode, "A;B\nC", ""},
                      HelpRow{"empty", 0, "", ""}));

// longForm is what GetQualifiedName(true) gives and shortForm what GetQualifiedName(false) gives.
struct NameRow {
  const char* name;
  const char* group;
  const char* longForm;
  const char* shortForm;
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << '"' << row.name << "\" in \"" << row.group << '"'; }

class MultiParameterNameTable : public ::testing::TestWithParam<NameRow> {};

TEST_P(MultiParameterNameTable, QualifiesTheNameWithItsGroup) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.Name = YString::FromLatin1(GetParam().name);
  m.Group = YString::FromLatin1(GetParam().group);
  EXPECT_EQ(Printable(m.GetQualifiedName(true)), GetParam().longForm);
  EXPECT_EQ(Printable(m.GetQualifiedName(false)), GetParam().shortForm);
  // The name alone decides this: "*Drive" counts as a custom host name although its short form is
  // empty, and a group without a name does not count.
  EXPECT_EQ(m.Value.HasCustomHostName(), *GetParam().name != 0);
}

// The long form puts the group first and the short form puts it last in brackets. A leading star
// stays in the long form and empties the short one, and an empty name empties both, whatever the
// group says.
INSTANTIATE_TEST_SUITE_P(Rows, MultiParameterNameTable,
                         ::testing::Values(NameRow{"Drive", "", "Drive", "Drive"},
                                           NameRow{"Drive", "Tone", "Tone -> Drive", "Drive (Tone)"},
                                           NameRow{"*Drive", "Tone", "Tone -> *Drive", ""},
                                           NameRow{"*Drive", "", "*Drive", ""},
                                           NameRow{"", "Tone", "", ""}));

// Only the first hash splits the group, so "a#b#c" keeps its second hash and gives "b#c". Without
// a hash the whole group is the title, and a hash at the end leaves an empty title.
TEST(MultiParameterPresentation, TheGroupTitleFollowsTheFirstHash) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"pre#Title", "Title"}, {"pre#", ""}, {"Plain", "Plain"}, {"a#b#c", "b#c"}, {"", ""}};
  MultiParameterPlugin plugin(1);
  for (const auto& [group, title] : rows) {
    plugin[0].Group = YString::FromLatin1(group);
    EXPECT_EQ(Printable(plugin[0].GetGroupTitle()), title) << group;
  }
}

// steps is the expected GetStepCount and continuous the expected IsContinuous. They are separate
// because a continuous control can still have steps. stepless is set on the plugin, the other
// inputs on the multiparameter.
struct StepRow {
  const char* label;
  std::int32_t mode;
  std::int32_t editorMode;
  std::int32_t banks;
  bool cyclic;
  std::int32_t stepCount;
  bool allowSteppedContinuous;
  bool stepless;
  std::int32_t steps;
  bool continuous;
};

void PrintTo(const StepRow& row, std::ostream* out) { *out << row.label; }

class MultiParameterStepTable : public ::testing::TestWithParam<StepRow> {};

TEST_P(MultiParameterStepTable, CountsTheControlsPositions) {
  const StepRow& row = GetParam();
  MultiParameterPlugin plugin(1);
  plugin.stepless = row.stepless;
  YMultiParameter& m = plugin[0];
  m.Mode = row.mode;
  m.GUIEditorMode = row.editorMode;
  m.BankCount = row.banks;
  // Has to follow the change of BankCount, so that the name list has the length the count
  // promises.
  m.ResizeBankNames();
  m.CyclicMode = row.cyclic;
  m.StepCount.Value.Assign(row.stepCount);
  m.GUIAllowSteppedContinous = row.allowSteppedContinuous;
  EXPECT_EQ(m.Value.GetStepCount(), row.steps);
  EXPECT_EQ(m.IsContinuous(), row.continuous);
}

// Switch and trigger have 2 positions whatever StepCount says. Five cyclic banks give 6, since the
// far end of the range reaches the first bank again. On a knob the banks are ignored and StepCount
// counts, where 1 and 2 both mean no steps. A stepless control needs both the plugin's flag and
// the parameter's permission; either one alone keeps the seven steps.
INSTANTIATE_TEST_SUITE_P(
    Rows, MultiParameterStepTable,
    ::testing::Values(StepRow{"switch", M::Switch, 0, 4, false, 7, false, false, 2, false},
                      StepRow{"trigger", M::Trigger, kSelector, 4, false, 1, false, false, 2, false},
                      StepRow{"5 banks in a selector", M::Banks, kSelector, 5, false, 1, false, false, 5, false},
                      StepRow{"5 cyclic banks", M::Banks, kSelector, 5, true, 1, false, false, 6, false},
                      StepRow{"banks as check-boxes", M::Banks, 9, 3, false, 1, false, false, 3, false},
                      StepRow{"banks as a big selector", M::Banks, 15, 3, false, 1, true, true, 3, false},
                      StepRow{"banks on a knob", M::Banks, 16, 5, false, 1, false, false, 0, true},
                      StepRow{"banks on a knob with steps", M::Banks, 8, 5, false, 4, false, false, 4, true},
                      StepRow{"two steps are continuous", M::Normal, 0, 4, false, 2, false, false, 0, true},
                      StepRow{"seven steps", M::Normal, 0, 4, false, 7, false, false, 7, true},
                      StepRow{"stepless", M::Normal, 0, 4, false, 7, true, true, 0, true},
                      StepRow{"allowed but not stepless", M::Normal, 0, 4, false, 7, true, false, 7, true},
                      StepRow{"stepless without allowing it", M::Normal, 0, 4, false, 7, false, true, 7, true}));

// The reported step count is 0, yet the selector still offers both ends of the range as items, so
// the item count must not be taken from GetStepCount.
TEST(MultiParameterSelector, TwoStepsAreContinuousYetGiveTwoItems) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.StepCount.Value.Assign(2);
  m.ResetSmoothing();
  m.SetValue(0.8);
  std::vector<YCaptionRef> items;
  std::unique_ptr<YCaptionListValue> list = m.FillSelector(items, nullptr);
  EXPECT_EQ(m.GetStepCount(), 0);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"0.00%", "100.0%"}));
  EXPECT_EQ(items[0].GetAlignment(), YCaption::kSingleLineCentred);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 2);
  EXPECT_EQ(list->Get(), 2 - 1);
  // The default 0.5 falls halfway between the two items, and the tie goes to the even index 0,
  // while the value 0.8 rounds up to 1.
  EXPECT_EQ(list->Default, 0);
  EXPECT_EQ(Printable(YString(list->Key)), "value");
  EXPECT_EQ(Printable(list->GetFormattedText()), "100.0%");
}

TEST(MultiParameterSelector, StepItemsShowTheValueTextsAndTheSteppedIndex) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.StepCount.Value.Assign(5);
  m.ResetSmoothing();
  m.SetValue(0.6);
  std::vector<YCaptionRef> items;
  std::unique_ptr<YCaptionListValue> list = m.FillSelector(items, nullptr);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"0.00%", "25.0%", "50.0%", "75.0%", "100.0%"}));
  // 0.6 reads back stepped as 0.5, the middle item; the default 0.5 is the middle item too.
  EXPECT_EQ(list->Get(), 2);
  EXPECT_EQ(list->Default, 2);
  m.SetValue(0.9);
  // FillSelector leaves a list that already holds items as it is, so the list is emptied before it
  // is filled again.
  items.clear();
  // Five steps span four intervals: 0.9 * 4 = 3.6, which rounds to item 4.
  EXPECT_EQ(m.FillSelector(items, nullptr)->Get(), 4);
}

struct BankIndexRow {
  bool cyclic;
  double value;
  std::int32_t index;
};

// With four banks the plain index is round(value * 3), so 0.5 gives 1.5 and ties to 2. The cyclic
// index is round(value * 4) wrapped at 4, so 0.3 gives 1.2 and then 1, while 1.0 gives 4 and wraps
// to 0. The default 0.5 lands on 2 either way. The texts count from 1, the index from 0.
TEST(MultiParameterSelector, BankNumbersAndTheBankIndex) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  SetBanks(m, {"A", "B", "C", "D"});
  m.ValueMode = M::ValueByBankNumber;
  for (const BankIndexRow& row : {BankIndexRow{false, 1.0, 3}, BankIndexRow{false, 0.5, 2}, BankIndexRow{true, 1.0, 0},
                                  BankIndexRow{true, 0.3, 1}, BankIndexRow{false, 0.0, 0}}) {
    m.CyclicMode = row.cyclic;
    m.SetValue(row.value);
    std::vector<YCaptionRef> items;
    std::unique_ptr<YCaptionListValue> list = m.FillSelector(items, nullptr);
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(list->Get(), row.index) << row.value << (row.cyclic ? " cyclic" : "");
    // round(3 * 0.5) ties to the even 2.
    EXPECT_EQ(list->Default, 2);
  }
}

// Marks the mark-up it was given, so a test sees that the caption came from here.
class FakeCaptionContentMaker : public YCaptionContentMaker {
 public:
  YCaptionRef MakeMarkupCaption(const YString& markup) override {
    YString text("rich:");
    text.Append(markup);
    // The 7 becomes the caption's alignment, a second mark the test can read back besides the
    // "rich:" prefix.
    return YCaptionRef(text, 7);
  }
};

// A bank's check text takes the place of its name in the selector, so bank 1 shows "Medium" and
// not "Mid". The tilde is removed with or without a maker; without one the tags stay visible as
// plain text. An empty name still gets an item, which keeps item positions equal to bank indexes.
TEST(MultiParameterSelector, BankNamesPreferTheirChecksAndTildeNamesAreMarkUp) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  SetBanks(m, {"Soft", "Mid", "", "~<b>Hard</b>"});
  m.BankNameChecks[1] = "Medium";
  std::vector<YCaptionRef> plain;
  m.FillSelector(plain, nullptr);
  EXPECT_EQ(Texts(plain), (std::vector<std::string>{"Soft", "Medium", "", "<b>Hard</b>"}));
  EXPECT_EQ(plain[2].GetAlignment(), 0x08);

  FakeCaptionContentMaker maker;
  // The maker lives on this test's stack while the setting is global, so the former one is kept
  // and put back before the test ends. Otherwise later tests would call a destroyed object.
  YCaptionContentMaker* before = SetCaptionContentMaker(&maker);
  std::vector<YCaptionRef> rich;
  m.FillSelector(rich, nullptr);
  SetCaptionContentMaker(before);
  EXPECT_EQ(Texts(rich), (std::vector<std::string>{"Soft", "Medium", "", "rich:<b>Hard</b>"}));
  EXPECT_EQ(rich[3].GetAlignment(), 7);
}

TEST(MultiParameterSelector, ItemsThatHoldAnythingAreKeptWithTheValuePassedIn) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  SetBanks(m, {"A", "B"});
  std::vector<YCaptionRef> items{YCaptionRef("Kept", YCaption::kSingleLineCentred)};
  auto passed = std::make_unique<YCaptionListValue>();
  // Taken before the move, because passed is null afterwards and could no longer prove that the
  // same object comes back.
  YCaptionListValue* address = passed.get();
  std::unique_ptr<YCaptionListValue> returned = m.FillSelector(items, std::move(passed));
  EXPECT_EQ(returned.get(), address);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"Kept"}));
}

// Records the aids a value's entry dialog was asked to add.
class FakeEntryAids : public YValueEntryAids {
 public:
  void AddTempoSyncControl() override { ++tempoSync; }
  void AddNoteKeyboard(double lowest, double highest) override {
    ++keyboards;
    lowestHertz = lowest;
    highestHertz = highest;
  }
  void AddNoteChooser() override {}

  std::int32_t tempoSync = 0;
  std::int32_t keyboards = 0;
  double lowestHertz = 0.0;
  double highestHertz = 0.0;
};

struct UnitRow {
  const char* text;
  bool tempoSync;
  bool keyboard;
};

void PrintTo(const UnitRow& row, std::ostream* out) { *out << '"' << row.text << '"'; }

// Each row names the text of a single bank and which of the two aids that text should bring.
class MultiParameterUnitControlTable : public ::testing::TestWithParam<UnitRow> {};

// The value editor asks the value object, which asks the multiparameter.
TEST_P(MultiParameterUnitControlTable, FollowTheUnitOfTheValueText) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  SetBanks(m, {GetParam().text});
  m.ValueMode = M::ValueByBankName;
  // Stops here if the value does not show the row's text, since the aids are judged by that text
  // and the checks below would then mean nothing.
  ASSERT_EQ(Printable(m.Value.GetText()), GetParam().text);
  FakeEntryAids editor;
  m.Value.GetValue()->AddEntryAids(editor);
  EXPECT_EQ(editor.tempoSync, GetParam().tempoSync ? 1 : 0);
  EXPECT_EQ(editor.keyboards, GetParam().keyboard ? 1 : 0);
  // Without a keyboard the recorded limits are still the 0.0 they started with, so they are
  // compared only when one was added.
  if (GetParam().keyboard) {
    EXPECT_EQ(editor.lowestHertz, 20.0);
    EXPECT_EQ(editor.highestHertz, 20000.0);
  }
}

// The unit must follow a space, so "250ms" and a bare "ms" bring nothing, and its case does not
// matter. For ms the part before the space need not be a number, as "a ms" shows. For frequencies
// the number counts: 19 Hz is too low, 20 Hz is enough, and 0.5 kHz counts as 500 Hz.
INSTANTIATE_TEST_SUITE_P(Rows, MultiParameterUnitControlTable,
                         ::testing::Values(UnitRow{"440 Hz", false, true}, UnitRow{"15 Hz", false, false},
                                           UnitRow{"19 Hz", false, false}, UnitRow{"20 Hz", false, true},
                                           UnitRow{"-440 Hz", false, false}, UnitRow{"1.2 kHz", false, true},
                                           UnitRow{"0.5 kHz", false, true}, UnitRow{"250 ms", true, false},
                                           UnitRow{"1 MS", true, false}, UnitRow{"ms", false, false},
                                           UnitRow{"a ms", true, false}, UnitRow{"250ms", false, false},
                                           UnitRow{"abc", false, false}, UnitRow{"Low shelf", false, false}));

TEST(MultiParameterSetValue, AChangeBelow1e8ReportsNothingAndPostsNothing) {
  // Runs what earlier tests left in the queue, so that only this test's changes are involved.
  GlobalEventQueue().ExecuteAll();
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.SetValue(0.5);
  // Set apart from the value 0.5 on purpose: if the ignored change moved the switch after all,
  // 0.25 would be overwritten and the test would see it.
  m.SwitchPosition = 0.25;
  EXPECT_FALSE(m.Value.SetNormalized(0.5 + 5e-9));
  EXPECT_EQ(m.GetBoundValue(), 0.5);
  EXPECT_EQ(m.SwitchPosition, 0.25);
  EXPECT_EQ(m.Value.ValueChangedEvent.GetPendingCount(), 0);

  EXPECT_TRUE(m.Value.SetNormalized(0.8));
  EXPECT_EQ(m.GetBoundValue(), 0.8);
  // Without a switch time the switch follows at once.
  EXPECT_EQ(m.SwitchPosition, 0.8);
  EXPECT_EQ(m.Value.ValueChangedEvent.GetPendingCount(), 1);
  // Runs the posted event while the plugin still exists, as it is destroyed when the test returns.
  GlobalEventQueue().ExecuteAll();
}

TEST(MultiParameterSetValue, WithASwitchTimeTheSwitchKeepsItsPosition) {
  GlobalEventQueue().ExecuteAll();
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  *m.SwitchTime.Value.Target = 0.5;
  m.SwitchPosition = 0.0;
  EXPECT_TRUE(m.Value.SetNormalized(1.0));
  EXPECT_EQ(m.GetBoundValue(), 1.0);
  // The value arrives at once, but setting it does not carry the switch along when a switch time
  // is set.
  EXPECT_EQ(m.SwitchPosition, 0.0);
  GlobalEventQueue().ExecuteAll();
}

TEST(MultiParameterHostView, RowsShowStepsNamesAndTextsOfTheirMultiParameters) {
  MultiParameterPlugin plugin(2);
  YMultiParameter& named = plugin[0];
  SetBanks(named, {"Low", "Mid", "High"});
  named.GUIEditorMode = kSelector;
  named.ValueMode = M::ValueByBankName;
  named.Name = "Drive";
  named.Group = "Tone";
  const std::int32_t namedRow = plugin.AddParameterRow(named.Value);
  const std::int32_t unnamedRow = plugin.AddParameterRow(plugin[1].Value);

  const YParameterBase& row = *plugin.GetHostRowParameter(namedRow);
  // Three banks in a selector give three steps, so the default 0.5 reads as the middle bank "Mid"
  // and the ends 0.0 and 1.0 belong to "Low" and "High". Parsing goes the other way and ignores
  // case.
  EXPECT_EQ(row.GetStepCount(), 3);
  EXPECT_TRUE(row.HasCustomHostName());
  EXPECT_EQ(Printable(row.GetCustomHostName(true)), "Tone -> Drive");
  EXPECT_EQ(Printable(row.GetCustomHostName(false)), "Drive (Tone)");
  EXPECT_EQ(Printable(row.GetText()), "Mid");
  EXPECT_EQ(Printable(row.GetTextForNormalized(1.0)), "High");
  EXPECT_EQ(row.ParseNormalized(YString("low")), 0.0);
  EXPECT_EQ(row.ParseNormalized(YString("High")), 1.0);
  EXPECT_EQ(row.GetMultiParameterOfValue(), &named);

  const YParameterBase& unnamed = *plugin.GetHostRowParameter(unnamedRow);
  EXPECT_FALSE(unnamed.HasCustomHostName());
  EXPECT_EQ(Printable(unnamed.GetCustomHostName(true)), "");
  // The row's own name, counted from 1, is separate from the custom host name, which stays empty
  // for an unnamed multiparameter.
  EXPECT_EQ(Printable(unnamed.GetName(true)), "Param 2");
  EXPECT_EQ(unnamed.GetStepCount(), 0);
  EXPECT_EQ(Printable(unnamed.GetTextForNormalized(0.25)), "25.0%");
  EXPECT_EQ(unnamed.GetMultiParameterOfValue(), &plugin[1]);
}

}  // namespace
