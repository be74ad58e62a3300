/*
 * Checks values that choose one name from a fixed list, and the note value, which offers notes in
 * the same stepwise manner. The lists are reached by their type name or directly as objects, and a
 * value built on a list holds an index, its own or a bound one. The tests follow that index
 * through names, positions, steps, typed texts and storing. Two outcomes recur: unknown names give
 * the list's fallback, and operations that write bring the index back into the list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/parameters/ValueDescriptions.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/DescribedValueTypes.h"
#include "values/EnumerationLists.h"
#include "values/YEnumValue.h"
#include "values/YNoteValue.h"
#include "values/YValueEntryAids.h"

namespace enum_value_test {

namespace {

// Builds the value as a description would: the attributes go into an item, and the factory looks
// up the type and reads them.
std::unique_ptr<YValue> Described(const char* type,
                                  std::initializer_list<std::pair<const char*, const char*>> attributes) {
  YXMLItem item;
  Describe(item, attributes);
  return DescribedValueTypes::Create(YString::Literal(type), item);
}

// Every list of the description language: its size, its fallback, and names at both ends, so a
// list that lost, gained or moved a name shows here.
TEST(EnumValue, TheDescriptionListsHaveTheirSizesFallbacksAndEnds) {
  struct Row {
    const char* type;
    std::int32_t count;
    std::int32_t fallback;
    const char* first;
    // Kept apart from count because a list can be longer than its names: stdcursor has 16 entries,
    // but the last one with a name is 13.
    std::int32_t lastNamed;
    const char* last;
  };
  const Row rows[] = {
      {"stdicon", 138, 0, "left", 137, "stepsequencer"},
      {"stdbitmap", 5, 0, "yes", 4, "exclamation"},
      {"stdcursor", 16, 0, "arrow", 13, "hollow"},
      {"stdfont", 8, 0, "normal", 7, "large4"},
      {"stdcolor", 5, 1, "text", 4, "blue"},
      {"horizontalobjectlayout", 3, 1, "Left", 2, "Right"},
      {"verticalobjectlayout", 3, 1, "Top", 2, "Bottom"},
      {"language", 142, 31, "Default", 141, "Nynorsk"},
      {"country", 241, 0, "Default", 240, "Zimbabwe"},
      {"threadpriority", 7, 3, "Idle", 6, "Critical"},
      {"controltype", 25, 2, "empty", 24, "menubar"},
      {"captiontype", 4, 0, "none", 3, "large"},
      {"modalvalue", 5, 0, "none", 4, "no"},
      {"checkboxstate", 3, 0, "off", 2, "grayed"},
  };
  // Ties the table to the number of lists, so a list added without a row here stops the test.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(EnumerationLists::kDescriptionListCount));
  for (const Row& row : rows) {
    const YEnumList* list = EnumerationLists::FindDescriptionList(YString::Literal(row.type));
    // The pointer is dereferenced below, so the test has to stop here when the type is not found.
    ASSERT_NE(list, nullptr) << row.type;
    EXPECT_EQ(list->count, row.count) << row.type;
    EXPECT_EQ(list->fallback, row.fallback) << row.type;
    YEnumValue value(*list);
    EXPECT_EQ(value.NameOf(0), YString::Literal(row.first)) << row.type;
    EXPECT_EQ(value.NameOf(row.lastNamed), YString::Literal(row.last)) << row.type;
    // One past the last name gives an empty text, whether that index is still within the count, as
    // with stdcursor, or already beyond it.
    EXPECT_EQ(value.NameOf(row.lastNamed + 1), YString()) << row.type;
    // Every name finds its own index back.
    for (std::int32_t i = 0; i <= row.lastNamed; ++i)
      EXPECT_EQ(value.IndexOf(value.NameOf(i)), i) << row.type << " " << i;
  }
  EXPECT_EQ(EnumerationLists::FindDescriptionList(YString("frequency")), nullptr);
}

TEST(EnumValue, NamesReadWithoutCaseAndUnknownOrEmptyOnesGiveTheFallback) {
  struct Row {
    const char* type;
    const char* value;
    std::int32_t expected;
  };
  // The name "empty" is a real item of controltype at index 0, whereas an empty text matches no
  // name and gives the fallback, as in the language row with 31.
  for (const Row& row :
       {Row{"checkboxstate", "GRAYED", 2}, Row{"captiontype", "huge", 0}, Row{"language", "Klingon", 31},
        Row{"language", "", 31}, Row{"stdcolor", "Green", 3}, Row{"controltype", "Window", 2},
        Row{"controltype", "empty", 0}, Row{"country", "Zimbabwe", 240}}) {
    std::unique_ptr<YValue> value = Described(row.type, {{"value", row.value}});
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(static_cast<YEnumValue&>(*value).Get(), row.expected) << row.type << " " << row.value;
  }
}

TEST(EnumValue, ADescriptionWithoutValueStartsAtTheFirstNameAwayFromTheDefault) {
  std::unique_ptr<YValue> value = Described("threadpriority", {});
  auto& priority = static_cast<YEnumValue&>(*value);
  // The fallback of this list is 3, but a missing value attribute leaves the index at 0, so the
  // new value is not at its default.
  EXPECT_EQ(priority.Get(), 0);
  EXPECT_EQ(priority.GetFormattedText(), YString("Idle"));
  EXPECT_FALSE(priority.IsDefault());
  // Returns true because the index moves from 0 to 3.
  EXPECT_TRUE(priority.SetDefault());
  EXPECT_EQ(priority.GetText(), YString("Normal"));
  EXPECT_TRUE(priority.Discrete);
  EXPECT_EQ(&priority.GetInputFilter(), &YAnyTextFilter);

  std::unique_ptr<YValue> both = Described("stdcolor", {{"id", "Tint"}, {"default", "red"}, {"value", "blue"}});
  auto& tint = static_cast<YEnumValue&>(*both);
  EXPECT_EQ(tint.Key, YTinyString("Tint"));
  // The default and value attributes are looked up separately: red is index 2 and blue is index 4.
  EXPECT_EQ(tint.Default, 2);
  EXPECT_EQ(tint.Get(), 4);
  EXPECT_TRUE(tint.Changed);
}

// Index i owns the positions i / N to (i + 1) / N, ties to the even index, so every position an
// index reports selects that index again.
TEST(EnumValue, PositionsSplitTheTravelIntoEqualPartsAndReadBack) {
  struct Row {
    const YEnumList* list;
    double position;
    std::int32_t index;
  };
  const YEnumList& three = EnumerationLists::CheckBoxState;
  const YEnumList& five = EnumerationLists::ModalValue;
  // With three names, 0.33 * 3 is 0.99 and still lies in the first part, while 0.34 * 3 is 1.02
  // and lies in the second. Positions outside 0 to 1 are held at the ends, so -3 selects the first
  // name and 7 the last.
  for (const Row& row :
       {Row{&three, 0.5, 1}, Row{&three, 1.0, 2}, Row{&three, 0.33, 0}, Row{&three, 0.34, 1}, Row{&three, 0.0, 0},
        Row{&three, -3.0, 0}, Row{&three, 7.0, 2}, Row{&five, 0.75, 3}, Row{&five, 0.1, 0}, Row{&five, 0.5, 2}}) {
    YEnumValue value(*row.list);
    value.SetNormalized(row.position);
    EXPECT_EQ(value.Get(), row.index) << row.list->count << " at " << row.position;
    EXPECT_EQ(value.GetTextForNormalized(row.position), value.NameOf(row.index));
  }
  for (const YEnumList* list : EnumerationLists::DescriptionLists) {
    YEnumValue value(*list);
    for (std::int32_t i = 0; i < list->count; ++i) {
      value.SetIndex(i);
      EXPECT_EQ(value.Get(), i) << list->typeName;
      // The reported position is i / (N - 1), not the middle of the index's part. It still falls
      // inside that part, but narrowly in long lists: index 1 of 142 reports 1 / 141, about
      // 0.00709, and its part begins at 1 / 142, about 0.00704.
      const double position = value.GetNormalized();
      value.SetNormalized(position);
      EXPECT_EQ(value.Get(), i) << list->typeName << " from " << position;
    }
  }
  YEnumValue grey(three);
  grey.SetIndex(1);
  EXPECT_EQ(grey.GetNormalized(), 0.5);
  EXPECT_EQ(grey.ToNormalized(2.0), 0.0);
  EXPECT_EQ(grey.GetStepCount(), 3);
  EXPECT_EQ(grey.GetCaptionForIndex(2).GetText(), YString("grayed"));
}

TEST(EnumValue, StepsMoveWholeNamesWhateverTheShift) {
  YEnumValue box(EnumerationLists::CheckBoxState);
  EXPECT_TRUE(box.Step(5, 0));
  EXPECT_EQ(box.Get(), 2);
  box.SetIndex(0);
  // The second argument does not scale the step: one step stays one name even with a shift of 4.
  EXPECT_TRUE(box.Step(1, 4));
  EXPECT_EQ(box.Get(), 1);
  // Adding this to the current index 1 would overflow 32 bits, so the step has to be limited
  // before or while it is added.
  EXPECT_TRUE(box.Step(std::numeric_limits<std::int32_t>::max(), 0));
  EXPECT_EQ(box.Get(), 2);
  YEnumValue language(EnumerationLists::Language);
  // Eight wheel units move two names, from 0 to 2, and the single unit below still moves a whole
  // name instead of rounding to nothing.
  EXPECT_TRUE(language.WheelStep(8));
  EXPECT_EQ(language.Get(), 2);
  EXPECT_TRUE(language.WheelStep(-1));
  EXPECT_EQ(language.Get(), 1);
  language.Changed = false;
  // The result tells whether the index moved; the Changed flag is raised even when it did not.
  EXPECT_FALSE(language.Step(0, 0));
  EXPECT_TRUE(language.Changed);
  EXPECT_FALSE(language.SetFromTime(0.5));
  EXPECT_EQ(language.GetChooserMode(), 0);
}

TEST(EnumValue, TypedNamesParseToTheirPositions) {
  YEnumValue mode(EnumerationLists::PitchDetectionMode);
  // The middle one of three names lies at 1 / 2.
  EXPECT_EQ(mode.ParseNormalized(YString("Spectrum")), 0.5);
  EXPECT_EQ(mode.ParseNormalized(YString("loudest FREQUENCY")), 1.0);
  EXPECT_EQ(mode.ParseNormalized(YString("Guess")), 0.0);
  YEnumValue box(EnumerationLists::CheckBoxState);
  EXPECT_EQ(box.ParseNormalized(YString("grayed")), 1.0);
  EXPECT_TRUE(box.SetFormattedText(YString("on")));
  // The same name in other letters selects the index already set, so no change is reported.
  EXPECT_FALSE(box.SetFormattedText(YString("ON")));
  EXPECT_TRUE(box.SetFormattedText(YString("whatever")));  // the fallback, "off"
  EXPECT_EQ(box.Get(), 0);
}

// A bound index set from outside the list is brought back by the next writing operation, and
// until then shows no name rather than reading past the list.
TEST(EnumValue, AnIndexOutsideTheListShowsNothingUntilClamped) {
  std::int32_t index = 99;
  // Binding leaves the variable as it is; the 99 stays until Clamp writes 4, the last of five
  // entries, back into it.
  YEnumValue bound(EnumerationLists::StandardBitmap, index);
  EXPECT_EQ(bound.GetFormattedText(), YString());
  // The position is held within 0 to 1 although the index is not within the list.
  EXPECT_EQ(bound.GetNormalized(), 1.0);
  bound.Clamp();
  EXPECT_EQ(index, 4);
  index = -7;
  // The step is added before the clamp: -7 moved up by one name is still negative and ends at 0.
  // Clamping first would have ended at 1.
  EXPECT_TRUE(bound.WheelStep(4));
  EXPECT_EQ(index, 0);
  YEnumValue cursor(EnumerationLists::StandardCursor);
  // Index 15 is within the count of 16, so it is kept, but it has no name to show.
  cursor.SetIndex(15);
  EXPECT_EQ(cursor.Get(), 15);
  EXPECT_EQ(cursor.GetFormattedText(), YString());
}

TEST(EnumValue, StoresItsNameUnlessAtTheDefault) {
  YEnumValue color(EnumerationLists::StandardColor);
  color.Key = "Tint";
  // Index 1 is the fallback of this list and so the default, which is not written.
  color.SetIndex(1);
  YXMLItem atDefault;
  color.Store(Saving(atDefault));
  EXPECT_EQ(StoredAttribute(atDefault, YString("Tint")), "(absent)");
  color.SetIndex(2);
  YXMLItem saved;
  color.Store(Saving(saved));
  const std::string stored = StoredAttribute(saved, YString("Tint"));
  // Compares just the part after the colon. If there were no colon, npos + 1 would wrap to 0 and
  // the whole text would be compared.
  EXPECT_EQ(stored.substr(stored.find(':') + 1), "red");

  YEnumValue loaded(EnumerationLists::StandardColor);
  loaded.Key = "Tint";
  loaded.Store(Loading(saved));
  EXPECT_EQ(loaded.Get(), 2);
  YXMLItem empty;
  loaded.Store(Loading(empty));
  // Loading from a tree without the key brings back the default and replaces the 2 loaded before.
  EXPECT_EQ(loaded.Get(), 1);
}

// Step i of the list is note i - 1: the list shows what choosing a step sets.
TEST(NoteValue, StepsShowTheNotesTheySet) {
  std::int32_t note = 200;
  YNoteValue value(note);
  EXPECT_EQ(value.Default, 127);
  // 128 notes, 0 to 127, and one extra step for Off.
  EXPECT_EQ(value.GetStepCount(), 129);
  EXPECT_TRUE(value.Discrete);
  struct Row {
    std::int32_t step;
    const char* caption;
    std::int32_t note;
  };
  // The octave in a caption is note / 12 - 1: 60 gives 4, 0 gives -1, and 127 gives 10 - 1 = 9
  // with remainder 7, a G.
  for (const Row& row : {Row{0, "Off", -1}, Row{70, "69 (A4)", 69}, Row{61, "60 (C4)", 60}, Row{1, "0 (C-1)", 0},
                         Row{128, "127 (G9)", 127}}) {
    EXPECT_EQ(value.GetCaptionForIndex(row.step).GetText(), YString::Literal(row.caption)) << row.step;
    value.SetIndex(row.step);
    EXPECT_EQ(note, row.note) << row.step;
    EXPECT_EQ(value.GetFormattedText(), YString::Literal(row.caption)) << row.step;
  }
  // A typed number is the note itself and not the step, which would be 65. The loop left the note
  // at 127, so this counts as a change.
  EXPECT_TRUE(value.SetFormattedText(YString("64")));
  EXPECT_EQ(note, 64);
  EXPECT_EQ(value.GetText(), YString("64"));
  RecordingEntryAids aids;
  value.AddEntryAids(aids);
  EXPECT_EQ(aids.added, std::vector<std::string>{"notes"});
}

}  // namespace

}  // namespace enum_value_test

// Reads the list objects directly instead of finding them by type name. The pitch and harmonic
// detection lists appear here too, although they have no row in the table of description lists.
TEST(EnumValue, EachListCountsItsNamesAndFallsBackToItsDefault) {
  namespace L = EnumerationLists;
  struct Row {
    const char* what;
    const YEnumList& list;
    std::int32_t count;
    std::int32_t fallback;
  };
  const Row rows[] = {
      {"stdicon", L::StandardIcon, 138, 0},
      {"stdbitmap", L::StandardBitmap, 5, 0},
      {"stdcursor", L::StandardCursor, 16, 0},
      {"stdfont", L::StandardFont, 8, 0},
      {"stdcolor", L::StandardColor, 5, 1},
      {"horizontalobjectlayout", L::HorizontalObjectLayout, 3, 1},
      {"verticalobjectlayout", L::VerticalObjectLayout, 3, 1},
      {"language", L::Language, 142, 31},
      {"country", L::Country, 241, 0},
      {"threadpriority", L::ThreadPriority, 7, 3},
      {"controltype", L::ControlType, 25, 2},
      {"captiontype", L::CaptionType, 4, 0},
      {"modalvalue", L::ModalValue, 5, 0},
      {"checkboxstate", L::CheckBoxState, 3, 0},
      {"pitch detection", L::PitchDetectionMode, 3, 0},
      {"harmonic detection", L::HarmonicDetectionMode, 3, 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.list.count, row.count) << row.what;
    EXPECT_EQ(row.list.fallback, row.fallback) << row.what;
  }
  // Only the cursor list runs past its names.
  EXPECT_STREQ(L::StandardCursor.name(13), "hollow");
  // An entry without a name must be an empty string: EXPECT_STREQ does not treat a null pointer as
  // equal to "".
  EXPECT_STREQ(L::StandardCursor.name(14), "");
}
