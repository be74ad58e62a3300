/*
 * Opens the step sequence window on a generator's own storage, drives it through its controls and
 * calls, and checks the generator, the display and the axes afterwards. The fixture owns one
 * generator; the window works directly on its step count and edited values, so a test prepares
 * state by writing to the generator and reads results back from the same arrays. Settings meant to
 * be there on opening are written before Open(), and clicks are followed by DrainGuiQueue() before
 * their effect is checked. The envelope tests build their windows on a local count and array
 * instead, with a null generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "plugin/parameters/YOffIntParameter.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/editors/modulators/ElementChanges.h"
#include "tests/support/StringPrinting.h"

// The step sequencer window: it clamps what it opens on, shows the axes of the count and the
// quantization, draws random values and shapes, keeps presets of its own format (stored numbers
// brought into range) and puts everything back on Cancel.
namespace step_sequence_editor_test {
namespace {

// The comma expression counts the event first and then yields 0 as the handler's result.
struct WindowChanges : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnChanged(YControlEventArgs&) { return ++count, 0; }
};

// Captions come back in mark order, so entry i belongs to mark i; a mark without text gives an
// empty string and is not dropped.
std::vector<std::string> Labels(const YGraphAxis& axis) {
  std::vector<std::string> labels;
  for (std::int32_t i = 0; i < axis.GetCount(); ++i) labels.push_back(Printable(YCaption::GetText(axis.GetMark(i).caption)));
  return labels;
}

// The first control of the name in the tree under the control, or null.
const YControl* FindNamed(const YControl& control, const char* name) {
  // Depth first: a child is tested before its own subtree, and that whole subtree before the next
  // sibling. The starting control itself is never tested.
  for (const YControl* child : control.GetChildren()) {
    if (child->GetName() == YString::Literal(name)) return child;
    if (const YControl* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

bool Switched(const YButton& button) { return button.GetSwitchedByte() != 0; }

// TearDown destroys the window before the base class tears down, while the generator whose arrays
// it works on is still alive.
class StepSequenceEditorTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    owner = MakeWindow({300, 200});
    // Even steps start at 0.5 and odd ones at -0.5, so neighbours differ and no step starts at 0.
    // The preset test relies on this pattern when it reads the stored items back.
    for (std::int32_t i = 0; i < 32; ++i) generator.Edited.StepValues[i] = i % 2 == 0 ? 0.5 : -0.5;
  }
  void TearDown() override {
    editor.reset();
    ControlTest::TearDown();
  }
  // A second call builds the new window before the assignment destroys the old one, so both exist
  // for a moment and references from the earlier call then dangle. The handler is added after
  // construction, so events raised while opening are not counted; the counter itself carries on
  // from window to window.
  YStepSequenceEditor& Open() {
    editor = std::make_unique<YStepSequenceEditor>(owner, YString::Literal("SignalGenerator_StepSequencer"),
                                                   YString::Literal("Step sequencer"), generator.Custom.StepItemCount,
                                                   generator.Edited.StepValues, &generator);
    editor->Events().Changed.AddHandler(&changes, &WindowChanges::OnChanged);
    return *editor;
  }
  // The cast to a reference throws if the control holds another kind of value, so a mismatch fails
  // the test at once. Assign sets the value and ExecuteOnChange then runs the control's change
  // handling, as a user's edit would need.
  void SetQuantization(std::int32_t q) {
    auto& value = dynamic_cast<YOffIntValue&>(*editor->GetQuantizationEditor()->GetValue());
    value.Assign(q);
    ExecuteOnChange(*editor->GetQuantizationEditor());
  }
  // Returns a copy of all 32 steps, whatever the count, so a snapshot stays as it was while the
  // window edits the array.
  std::vector<double> Values() const {
    return {generator.Edited.StepValues, generator.Edited.StepValues + 32};
  }
  std::vector<std::int32_t> Types() const { return {generator.Custom.StepTypes, generator.Custom.StepTypes + 32}; }

  LogControl* owner = nullptr;
  YSignalGenerator generator;
  std::unique_ptr<YStepSequenceEditor> editor;
  WindowChanges changes;
};

TEST_F(StepSequenceEditorTest, OpeningBringsTheCountIntoTwoToThirtyTwo) {
  struct Row {
    std::int32_t stored, opened;
  };
  for (const Row row : {Row{40, 32}, Row{1, 2}, Row{-7, 2}, Row{8, 8}, Row{32, 32}}) {
    SCOPED_TRACE(row.stored);
    generator.Custom.StepItemCount = row.stored;
    YStepSequenceEditor& window = Open();
    // The clamped count is written back through the reference given to the window: 40 stored
    // becomes 32 in the generator itself. The saved count is taken after that clamp, so it is 32
    // as well.
    EXPECT_EQ(generator.Custom.StepItemCount, row.opened);
    EXPECT_EQ(window.GetSavedCount(), row.opened);
    EXPECT_EQ(window.GetDisplay().GetStepCount(), row.opened);
    const auto& count = dynamic_cast<YIntValue&>(*window.GetCountEditor()->GetValue());
    EXPECT_EQ(count.Min, 2);
    EXPECT_EQ(count.Max, 32);
    EXPECT_EQ(count.Default, row.opened);
    std::vector<std::string> steps;
    // n steps have n + 1 marks, the last one without text. For 8 steps the labels are 1 to 8 and
    // an empty one, and mark 1 stands at 1/8 = 0.125.
    for (std::int32_t c = 1; c <= row.opened; ++c) steps.push_back(std::to_string(c));
    steps.push_back("");
    EXPECT_EQ(Labels(window.GetStepAxis()), steps);
    EXPECT_EQ(window.GetStepAxis().GetMark(1).position, 1.0 / row.opened);
    EXPECT_EQ(window.GetGraph()->X.Axis, &window.GetStepAxis());
  }
  EXPECT_EQ(editor->GetName(), YString::Literal("SignalGenerator_StepSequencer"));
  EXPECT_EQ(Printable(editor->GetCaption().GetText()), "Step sequencer");
  for (std::int32_t j = 0; j < YStepSequenceEditor::kTypeCount; ++j)
    EXPECT_EQ(editor->GetTypeButton(j)->GetName(), YString::Literal(("Type" + std::to_string(j)).c_str())) << j;
}

// Off: percent labels by 20 (from 0 with "Base on 0%"); on: the levels 0 to q − 1, which the
// display snaps to.
TEST_F(StepSequenceEditorTest, TheLevelAxisFollowsTheQuantization) {
  generator.Custom.StepBaseLowest = false;
  YStepSequenceEditor& window = Open();
  EXPECT_EQ(Printable(window.GetQuantizationEditor()->GetValue()->GetFormattedText()), "Off");
  EXPECT_EQ(window.GetGraph()->Y.Axis, &window.GetPercentAxis());
  const std::vector<std::string> percent = Labels(window.GetPercentAxis());
  // front() and back() on an empty vector are undefined, so the test has to stop here if there are
  // no labels.
  ASSERT_FALSE(percent.empty());
  EXPECT_EQ(percent.front(), "-100%");
  EXPECT_EQ(percent.back(), "100%");
  EXPECT_EQ(window.GetGraph()->Y.Range.minimum, -1.0);

  SetQuantization(5);
  EXPECT_EQ(generator.Custom.StepQuantization, 5);
  EXPECT_EQ(window.GetDisplay().Quantization, 5);
  EXPECT_EQ(window.GetGraph()->Y.Axis, &window.GetLevelAxis());
  // Levels sit on the marks, unlike steps, which lie between them: 5 levels have 5 marks spaced 1
  // / (5 - 1) = 0.25 apart, which puts mark 3 at 0.75.
  EXPECT_EQ(Labels(window.GetLevelAxis()), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(window.GetLevelAxis().GetMark(3).position, 0.75);
  EXPECT_EQ(Printable(window.GetQuantizationEditor()->GetValue()->GetFormattedText()), "5");

  // A quantization of 1 counts as off and brings the percent axis back. The base flag is written
  // past the controls, so RefreshAxes has to be called for the axis to take it up.
  SetQuantization(1);
  generator.Custom.StepBaseLowest = true;
  window.RefreshAxes();
  EXPECT_EQ(Labels(window.GetPercentAxis()).front(), "0%");
  EXPECT_EQ(window.GetGraph()->Y.Range.minimum, 0.0);
  EXPECT_EQ(window.GetDisplay().MinValue, -1.0) << "the steps keep their range";
}

TEST_F(StepSequenceEditorTest, RandomValuesTakeTheLevelsAndRandomShapesKeepTheValues) {
  generator.Custom.StepItemCount = 32;
  generator.Custom.StepBaseLowest = false;
  YStepSequenceEditor& window = Open();
  // i % 37 gives the 32 steps 32 different shapes, so a swap or an overwrite of any of them shows.
  for (std::int32_t i = 0; i < 32; ++i) generator.Custom.StepTypes[i] = i % 37;
  const std::vector<std::int32_t> types = Types();

  SetQuantization(3);
  // The local state starts from the same seed and replays the draws. The comparison holds only if
  // RandomValues takes exactly one draw a step, in step order, and nothing else draws in between.
  SharedRandomState = 12345;
  std::uint64_t state = 12345;
  window.RandomValues();
  for (std::int32_t i = 0; i < 32; ++i) {
    const std::uint32_t r = NextRandom48(state);
    // r / 4294967295 lies in 0..1; times Q - 1 = 2 and rounded it gives k = 0, 1 or 2, and k - 1
    // the value. For r = 1073741824 the product is just above 0.5, so k = 1 and the value is 0.
    // The two end levels each get about a quarter of the draws, the middle one half.
    const double k = std::nearbyint(r / 4294967295.0 * 2.0);
    EXPECT_EQ(generator.Edited.StepValues[i], k - 1.0) << i;
  }
  EXPECT_EQ(std::set<double>(generator.Edited.StepValues, generator.Edited.StepValues + 32),
            (std::set<double>{-1.0, 0.0, 1.0}));
  EXPECT_EQ(Types(), types) << "the shapes stay";
  // This counts everything since the window opened, so 32 new values do not raise 32 events.
  EXPECT_EQ(changes.count, 1);

  SetQuantization(1);
  window.RandomValues();
  std::set<double> spread(generator.Edited.StepValues, generator.Edited.StepValues + 32);
  // Snapped values could give no more than a few distinct numbers; asking for more than 20 of 32
  // proves there is no snapping and still allows some repeats.
  EXPECT_GT(spread.size(), 20u);
  for (double v : spread) {
    EXPECT_GE(v, -1.0);
    EXPECT_LE(v, 1.0);
    EXPECT_EQ(v, static_cast<double>(static_cast<float>(v))) << "single precision";
  }

  const std::vector<double> values = Values();
  window.RandomShapes();
  EXPECT_EQ(Values(), values) << "the values stay";
  EXPECT_NE(Types(), types);
  for (std::int32_t t : Types()) EXPECT_TRUE(t >= 0 && t < 37) << t;
  // The table holds the new steps.
  std::vector<float> expected(YSignalGenerator::kLength);
  // The preview goes into the test's own buffer, so exact equality shows that the generator's
  // table already matches the new shapes.
  generator.RenderPreview(expected.data());
  EXPECT_EQ(std::vector<float>(generator.GetTable(), generator.GetTable() + YSignalGenerator::kLength), expected);
}

TEST_F(StepSequenceEditorTest, CancelPutsBackCountValuesAndShapes) {
  generator.Custom.StepItemCount = 8;
  generator.Custom.StepTypes[2] = 7;
  // The snapshots are taken before the window opens, so they hold what Cancel has to bring back.
  // Shape 7 on step 2 makes sure the shapes are not all alike.
  const std::vector<double> values = Values();
  const std::vector<std::int32_t> types = Types();
  YStepSequenceEditor& window = Open();
  auto& count = dynamic_cast<YIntValue&>(*window.GetCountEditor()->GetValue());
  count.Assign(12);
  ExecuteOnChange(*window.GetCountEditor());
  EXPECT_EQ(generator.Custom.StepItemCount, 12);
  EXPECT_EQ(window.GetStepAxis().GetCount(), 13);
  window.RandomValues();
  window.RandomShapes();
  // Without a real change here, the comparison after Cancel would pass even if nothing were put
  // back.
  ASSERT_NE(Values(), values);
  // The edits above may raise events too; only those after this point belong to Cancel.
  const std::int32_t before = changes.count;
  YButton& cancel = *window.GetCancelButton();
  EXPECT_EQ(cancel.GetModalValue(), 2);
  cancel.Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(generator.Custom.StepItemCount, 8);
  EXPECT_EQ(Values(), values);
  EXPECT_EQ(Types(), types);
  // The window object outlives its Cancel because the fixture still owns it, so the count control
  // can be read: it must show 8 again, not just the generator.
  EXPECT_EQ(count.Get(), 8);
  EXPECT_EQ(window.GetStepAxis().GetCount(), 9);
  EXPECT_GT(changes.count, before) << "the owner hears of the revert";
  // Applied is a separate set from Edited, so the revert has to reach both.
  EXPECT_EQ(generator.Applied.StepValues[0], values[0]) << "and the sound follows";
}

// A type button selects the shape that later edits stamp; a second click selects none.
TEST_F(StepSequenceEditorTest, TypeButtonsSelectTheStampedShape) {
  YStepSequenceEditor& window = Open();
  EXPECT_EQ(window.GetDisplay().SelectedType, -1);
  window.GetTypeButton(7)->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(window.GetDisplay().SelectedType, 7);
  EXPECT_TRUE(Switched(*window.GetTypeButton(7)));
  EXPECT_FALSE(Switched(*window.GetTypeButton(0)));
  // Selecting 36, the last of the 37 shapes, must release button 7: at most one button stays
  // switched.
  window.GetTypeButton(36)->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(window.GetDisplay().SelectedType, 36);
  EXPECT_FALSE(Switched(*window.GetTypeButton(7)));
  window.GetTypeButton(36)->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(window.GetDisplay().SelectedType, -1);
  for (std::int32_t j : {0, 1, 36}) {
    const YBitmap* icon = window.GetTypeIcon(j);
    ASSERT_NE(icon, nullptr) << j;
    EXPECT_EQ(icon->GetWidth(), 32);
    EXPECT_EQ(icon->GetHeight(), 32);
  }
}

// An edited step tells the generator's element event its value, and its type once a shape is
// stamped with it.
TEST_F(StepSequenceEditorTest, AnEditedStepTellsTheGeneratorWhichElementsChanged) {
  YStepSequenceEditor& window = Open();
  // Created after the window, so it records nothing from the opening.
  ElementChanges elements(generator);
  using Seen = ElementChanges::Seen;
  window.GetDisplay().ResetBar(*window.GetGraph(), 3);
  EXPECT_EQ(elements.seen, (Seen{{YSignalGeneratorElementChange::StepValues, 3}}));
  elements.seen.clear();
  window.GetTypeButton(7)->Click({1, 1});
  DrainGuiQueue();
  window.GetDisplay().ResetBar(*window.GetGraph(), 5);
  // One edit gives two entries in a fixed order, the value first and then the shape. The list was
  // cleared before, so step 3 is no longer in it.
  EXPECT_EQ(elements.seen, (Seen{{YSignalGeneratorElementChange::StepValues, 5}, {YSignalGeneratorElementChange::StepTypes, 5}}));
  EXPECT_EQ(generator.Custom.StepTypes[5], 7);
}

// Only the types of steps with a shape are written; a stored preset is outside input.
TEST_F(StepSequenceEditorTest, PresetsKeepTheirFormatAndLoadWithinRange) {
  generator.Custom.StepItemCount = 8;
  generator.Custom.StepTypes[1] = 4;
  generator.Custom.StepTypes[4] = 36;
  generator.Custom.StepTypes[20] = 9;  // past the count: not stored
  YStepSequenceEditor& window = Open();
  YXMLItem stored(YString("Preset"));
  ASSERT_EQ(window.StorePreset(stored), 1);
  EXPECT_EQ(stored.GetRequiredAttribute(YString("Count")).AsInt32(), 8);
  EXPECT_FALSE(stored.HasAttribute(YString("Quantization"))) << "1 is not written";
  // All 32 values are stored even though the count is 8; only the shapes stop at the count.
  for (std::int32_t i = 0; i < 32; ++i)
    EXPECT_EQ(stored.GetRequiredAttribute(YString::Literal(("Item" + std::to_string(i)).c_str())).AsDouble(), i % 2 == 0 ? 0.5 : -0.5);
  std::vector<std::string> typeKeys;
  for (std::int32_t i = 0; i < 32; ++i)
    if (stored.HasAttribute(YString::Literal(("Types" + std::to_string(i)).c_str()))) typeKeys.push_back(std::to_string(i));
  EXPECT_EQ(typeKeys, (std::vector<std::string>{"1", "4"}));

  struct Row {
    const char* name;
    std::int32_t count;
    std::int64_t quantization;  // 0: absent
    std::int32_t type5;
    std::int32_t expectedCount, expectedQuantization, expectedType5;
  };
  // Count and quantization outside their range move to the nearest limit: 40 becomes 32, 1 becomes
  // 2, 10^9 becomes 100. A shape outside 0..36 becomes 0 instead: 99 does not turn into 36. The
  // second row follows one that set quantization 5, so its 1 shows that a missing attribute resets
  // the setting and does not keep the old one.
  const Row rows[] = {
      {"as stored", 8, 5, 3, 8, 5, 3},
      {"no quantization", 8, 0, 0, 8, 1, 0},
      {"count 40", 40, 0, 0, 32, 1, 0},
      {"count 1", 1, 0, 0, 2, 1, 0},
      {"quantization 10^9", 8, 1000000000, 0, 8, 100, 0},
      {"type 99", 8, 0, 99, 8, 1, 0},
      {"type -3", 8, 0, -3, 8, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Filled with 11 so that a 0 after loading must come from the preset and cannot be left over.
    std::fill(generator.Custom.StepTypes, generator.Custom.StepTypes + 32, 11);
    YXMLItem preset(YString("Preset"));
    YVariant v;
    v.SetInt32(row.count);
    preset.SetAttribute(YString("Count"), v);
    if (row.quantization != 0) {
      v.SetInt32(static_cast<std::int32_t>(row.quantization));
      preset.SetAttribute(YString("Quantization"), v);
    }
    v.SetInt32(row.type5);
    preset.SetAttribute(YString("Types5"), v);
    v.SetDouble(7.0);
    preset.SetAttribute(YString("Item3"), v);
    EXPECT_TRUE(window.RestorePreset(preset));
    EXPECT_EQ(generator.Custom.StepItemCount, row.expectedCount);
    EXPECT_EQ(generator.Custom.StepQuantization, row.expectedQuantization);
    EXPECT_EQ(generator.Custom.StepTypes[5], row.expectedType5);
    EXPECT_EQ(generator.Custom.StepTypes[1], 0) << "a missing type reads as 0";
    EXPECT_EQ(generator.Edited.StepValues[3], 1.0) << "a value outside -1..1 is held to it";
    EXPECT_EQ(generator.Edited.StepValues[0], 0.0) << "a missing value reads as 0";
    EXPECT_EQ(window.GetStepAxis().GetCount(), row.expectedCount + 1);
  }
}

// Without a generator: the count row alone, in a grid of two columns.
TEST_F(StepSequenceEditorTest, TheEnvelopeVariantHasNoShapesNoQuantizationAndNoRandomButtons) {
  // Declared before the window, so the storage it works on outlives it. The count is clamped here
  // as well: 40 becomes 32.
  std::int32_t count = 40;
  double values[32] = {};
  YStepSequenceEditor window(owner, YString::Literal("EnvelopeStepSequencerEditor"),
                             YString::Literal("Step sequencer"), count, values, nullptr);
  EXPECT_EQ(count, 32);
  EXPECT_EQ(window.GetQuantizationEditor(), nullptr);
  EXPECT_EQ(window.GetTypeButton(0), nullptr);
  for (const char* name : {"Types", "RandomValues", "RandomShapes", "StepBaseLowest"})
    EXPECT_EQ(FindNamed(window, name), nullptr) << name;
  window.RandomValues();
  window.RandomShapes();
  EXPECT_EQ(std::count(values, values + 32, 0.0), 32) << "nothing random without a generator";
}

// A caller's range replaces -1..1 unless it is no range; the base line is held inside it, and a
// preset's values too.
TEST_F(StepSequenceEditorTest, AWindowWithoutAGeneratorTakesTheCallersRange) {
  const double nan = std::nan("");
  struct Row {
    double minimum, maximum, base;
    double shownMinimum, shownMaximum, shownBase;
  };
  // A base above the range stops at its maximum (3.0 becomes 1.5), and a NaN base gives 0. A
  // reversed, empty or NaN range is refused as a whole, base included: 1..0 with base 0.5 leaves
  // -1..1 with base 0.
  const Row rows[] = {{0.0, 1.0, 0.25, 0.0, 1.0, 0.25}, {-0.5, 1.5, 3.0, -0.5, 1.5, 1.5},
                      {0.0, 1.0, nan, 0.0, 1.0, 0.0},   {1.0, 0.0, 0.5, -1.0, 1.0, 0.0},
                      {0.5, 0.5, 0.5, -1.0, 1.0, 0.0},  {nan, 1.0, 0.0, -1.0, 1.0, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.minimum) + ".." + std::to_string(row.maximum));
    std::int32_t count = 4;
    double values[32] = {};
    YStepSequenceEditor window(owner, YString::Literal("EnvelopeStepSequencerEditor"),
                               YString::Literal("Step sequencer"), count, values, nullptr);
    window.SetValueRange(row.minimum, row.maximum, row.base);
    EXPECT_EQ(window.GetDisplay().MinValue, row.shownMinimum);
    EXPECT_EQ(window.GetDisplay().MaxValue, row.shownMaximum);
    EXPECT_EQ(window.GetDisplay().DefaultValue, row.shownBase);
    EXPECT_EQ(window.GetGraph()->Y.Range.minimum, row.shownMinimum);
    EXPECT_EQ(window.GetGraph()->Y.Range.maximum, row.shownMaximum);
    YXMLItem preset(YString("Preset"));
    YVariant v;
    // The range has to be set before the preset is loaded, since loading holds values to the
    // current one: for -0.5..1.5, 9 becomes 1.5, -9 becomes -0.5 and NaN becomes 0.
    for (const auto& [name, value] : {std::pair{"Item0", 9.0}, std::pair{"Item1", -9.0}, std::pair{"Item2", nan}}) {
      v.SetDouble(value);
      preset.SetAttribute(YString::Literal(name), v);
    }
    window.RestorePreset(preset);
    EXPECT_EQ(values[0], row.shownMaximum);
    EXPECT_EQ(values[1], row.shownMinimum);
    EXPECT_EQ(values[2], std::clamp(0.0, row.shownMinimum, row.shownMaximum)) << "unreadable: 0, held in range";
  }
  generator.Custom.StepItemCount = 8;
  YStepSequenceEditor& window = Open();
  // With a generator the call must not widen the range: 4 is asked for and the maximum stays 1.
  window.SetValueRange(0.0, 4.0, 2.0);
  EXPECT_EQ(window.GetDisplay().MaxValue, 1.0) << "a generator's steps keep -1..1";
}

}  // namespace
}  // namespace step_sequence_editor_test
