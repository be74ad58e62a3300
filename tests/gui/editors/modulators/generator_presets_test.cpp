/*
 * Clicks the generator editor's buttons, or calls its preset manager directly, and then compares
 * what the generator holds, what its table contains, what the controls show and how many changes
 * were reported. The fixture puts a recording window maker in place before the base set-up and
 * takes it out again before the base tear-down. Expected results for random loads come from a
 * second run on the same seed, never from the editor itself. The shared random state, the change
 * counter and the preset collection outlive a single click, so the looped tests reset what they
 * check before they act.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/editors/modulators/GeneratorPresetsSupport.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/modulators/YGeneratorPresets.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/generator/YSignalGenerator.h"
#include "presets/manager/YObjectPresetManager.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/manager/YPresetOwner.h"
#include "presets/manager/YPresetsWindowLink.h"
#include "storage/tree/YXMLItem.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"
#include "tests/support/StringPrinting.h"

// The signal generator editor's presets: "Presets" opens their window or, with Ctrl, loads one
// drawn by the shared random generator; "Randomize" mixes the randomizer's presets exactly as the
// preset manager does on its own; a preset's numbers never leave what the knobs offer; every load
// is told to the editor's listeners.
namespace generator_presets_test {
namespace {

// Presets windows recorded instead of made.
struct RecordedPresetsWindows : YPresetsWindowMaker {
  // The caller gets a default link of its own, never null, while the two pointers are kept just
  // for comparison.
  std::unique_ptr<YPresetsWindowLink> Open(YPresetManager& manager, YControl* parent) override {
    opened.emplace_back(&manager, parent);
    return std::make_unique<YPresetsWindowLink>();
  }
  // In order of opening: the manager, then the control given as parent.
  std::vector<std::pair<YPresetManager*, YControl*>> opened;
};

using generator_presets_support::AddGeneratorPreset;
using generator_presets_support::PlainGeneratorOwner;

// Searches depth first below the root, whose own name is not compared. A matching child wins over
// anything inside it, the first of several equal names is returned, and null means no match.
YControl* FindNamed(YControl& root, const char* name) {
  for (YControl* child : root.GetChildren()) {
    if (child->GetName() == YString::FromLatin1(name)) return child;
    if (YControl* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// Copies exactly kLength samples, without the guard samples around them, so the result has the
// size of a RenderPreview buffer and stays as it was when the table is rendered again.
std::vector<float> TableOf(const YSignalGenerator& generator) {
  return {generator.GetTable(), generator.GetTable() + YSignalGenerator::kLength};
}

class GeneratorPresetsTest : public generator_editor_fixture::GeneratorEditorTest {
 protected:
  void SetUp() override {
    dataFolder.MakeFolder("Tessvane");
    // The maker in force has to be read before it is replaced, or TearDown would have nothing to
    // put back.
    previousMaker = GetPresetsWindowMaker();
    SetPresetsWindowMaker(&presetsWindows);
    GeneratorEditorTest::SetUp();
  }
  // The preset manager's own bars, with presets of kind "YSignalGenerator" in the test's folder.
  void InstallPresetsBarService() override { services = std::make_unique<YPresetManagerServices>(); }
  void TearDown() override {
    // Click sets the modifiers back itself, but not if the click throws; a Ctrl left down would
    // reach later tests.
    backend->SetModifiers(0);
    windows.clear();
    // The recorder is a member of this fixture, so the global pointer must leave it before the
    // fixture is destroyed.
    SetPresetsWindowMaker(previousMaker);
    services.reset();
    GeneratorEditorTest::TearDown();
  }
  // The button of that name in the panel of the mode (0 normal, 1 harmonics).
  static YButton& ButtonOf(YSignalGeneratorEditor& editor, std::int32_t mode, const char* name) {
    YSignalGeneratorPanels& panels = Panels(editor);
    // Both panels hold buttons with the same names, so the search has to start at the panel of the
    // wanted mode rather than at the editor.
    YControl* panel = mode == 0 ? panels.GetNormalPanel() : panels.GetHarmonicsPanel();
    auto* button = dynamic_cast<YButton*>(FindNamed(*panel, name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
  }
  void Click(YButton& button, std::uint8_t modifiers = 0) {
    // The click itself carries no modifiers; they are held in the backend. They stay set until the
    // queue is drained, so that work the click has queued still sees Ctrl.
    backend->SetModifiers(modifiers);
    button.Click({1, 1});
    DrainGuiQueue();
    backend->SetModifiers(0);
  }
  // The names of the bar's records on the editor, in their order.
  std::vector<std::string> BarNames() const {
    // Attached objects that are not button records are passed over, so the result lists the bar
    // alone.
    std::vector<std::string> names;
    for (const std::unique_ptr<YAttachedObject>& object : editor->GetAttachedObjects())
      if (auto* info = dynamic_cast<YButtonInfo*>(object.get())) names.push_back(Printable(info->name));
    return names;
  }
  // Null means that there is no preset manager service; the last test resets it to get an editor
  // without one.
  std::unique_ptr<YPresetManagerServices> services;
  RecordedPresetsWindows presetsWindows;
  YPresetsWindowMaker* previousMaker = nullptr;
};

TEST_F(GeneratorPresetsTest, BothPanelsHaveCaptionedPresetsAndRandomizeButtonsWithHelp) {
  for (const std::int32_t mode : {0, 1}) {
    for (const char* name : {"Presets", "Randomize"}) {
      SCOPED_TRACE(std::to_string(mode) + name);
      YButton& button = ButtonOf(*editor, mode, name);
      EXPECT_EQ(Printable(button.GetCaptionRef()->GetText()), name);
      // Searching backwards from position 0 can match at the start alone, so a result of 0 means
      // that the help text begins with this icon and name.
      EXPECT_EQ(Printable(button.GetHelpText()).rfind(std::string("<name><img icon=") +
                                                         (name[0] == 'P' ? "presets> Presets" : "randomize> Randomize") +
                                                         "</name> button", 0),
                0u);
    }
  }
  YPresetManager* manager = Panels(*editor).GetPresets().GetManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Printable(manager->GetKind()), "YSignalGenerator");
}

// Presets opens the window; with Ctrl it loads the preset the shared random generator's next draw
// picks, in either panel.
TEST_F(GeneratorPresetsTest, PresetsOpensTheWindowAndWithCtrlLoadsThePresetTheNextDrawPicks) {
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager& manager = *Panels(*editor).GetPresets().GetManager();
  // Shapes and names stand in the order in which the presets are added, so one drawn index serves
  // both arrays.
  const double shapes[3] = {1.0, 11.0, 13.0};
  const char* names[3] = {"Triangle", "Rectangle", "Saw"};
  AddGeneratorPreset(manager.GetCollection(), "Triangle", 0, shapes[0]);
  AddGeneratorPreset(manager.GetCollection(), "Rectangle", 0, shapes[1]);
  AddGeneratorPreset(manager.GetCollection(), "Saw", 0, shapes[2]);
  ASSERT_TRUE(manager.SavePresets());
  struct Row {
    std::int32_t panel;
    std::uint8_t modifiers;
    std::uint64_t seed;
  };
  // Rows without a modifier expect the window, and their seed plays no part in the result. Rows
  // with Ctrl expect a load, with several seeds so that the pick is not tied to one draw.
  const Row rows[] = {{0, 0, 1},     {0, YInputEvent::kControl, 7},  {0, YInputEvent::kControl, 12345},
                      {0, YInputEvent::kControl, 8}, {1, 0, 1}, {1, YInputEvent::kControl, 99},
                      {1, YInputEvent::kControl, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.panel) + "/" + std::to_string(row.seed));
    // Writing Mode directly does not go through the editor, so the panels are brought in line
    // before one of their buttons is clicked.
    generator.Mode = row.panel;
    Panels(*editor).UpdateModeControls();
    // 5.0 is none of the three preset shapes, so an untouched generator can be told from a loaded
    // one.
    generator.Edited.Shape = 5.0;
    // Emptied so that the name checked below can come from this click alone and not from the
    // previous row.
    manager.GetCurrentPreset() = YCurrentPreset{};
    presetsWindows.opened.clear();
    changes.count = 0;
    SharedRandomState = row.seed;
    // The expected pick is drawn from a copy of the seed, because drawing from the shared state
    // would move it on before the click. A remainder of 2, for example, means shape 13.0 and the
    // name Saw.
    std::uint64_t independent = row.seed;
    const std::uint32_t drawn = NextRandom48(independent) % 3;
    YButton& presets = ButtonOf(*editor, row.panel, "Presets");
    Click(presets, row.modifiers);
    if (row.modifiers == 0) {
      // Stops the test here on failure, since the next lines read the first entry.
      ASSERT_EQ(presetsWindows.opened.size(), 1u);
      EXPECT_EQ(presetsWindows.opened[0].first, &manager);
      EXPECT_EQ(presetsWindows.opened[0].second, &presets);
      EXPECT_EQ(generator.Edited.Shape, 5.0);
      EXPECT_EQ(changes.count, 0) << "opening the window changes nothing";
      continue;
    }
    EXPECT_TRUE(presetsWindows.opened.empty());
    // Edited and Applied must both hold the new shape: the load applies itself and leaves no
    // pending edit.
    EXPECT_EQ(generator.Edited.Shape, shapes[drawn]);
    EXPECT_EQ(generator.Applied.Shape, shapes[drawn]);
    EXPECT_EQ(editor->GetShapeMix().Get(), shapes[drawn]) << "the knob shows it";
    EXPECT_EQ(Printable(manager.GetCurrentPreset().name), names[drawn]);
    std::vector<float> rendered(YSignalGenerator::kLength);
    // The preview is rendered into a buffer of its own, so equality shows that the table was
    // rebuilt from the loaded settings and is not left over from the row before.
    generator.RenderPreview(rendered.data());
    EXPECT_EQ(TableOf(generator), rendered) << "heard at once";
    EXPECT_EQ(changes.count, 1);
  }
}

// Randomize mixes the randomizer's presets as the preset manager alone does for a bare
// generator with the same collection and the same random state, also through the harmonics
// mode's fresh harmonics.
TEST_F(GeneratorPresetsTest, RandomizeGivesWhatAnIndependentRunOfTheRandomizerGives) {
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager& manager = *Panels(*editor).GetPresets().GetManager();
  struct Row {
    std::int32_t mode;
    std::uint64_t seed;
  };
  for (const Row row : {Row{0, 3}, Row{0, 77}, Row{1, 5}, Row{1, 4242}}) {
    SCOPED_TRACE(std::to_string(row.mode) + "/" + std::to_string(row.seed));
    YXMLItem& collection = manager.GetCollection();
    // The collection lives as long as the editor's manager, so presets of the previous row,
    // perhaps of the other mode, would otherwise join the mix.
    collection.RemoveSubItems();
    generator_presets_support::AddRandomizerPresets(collection, row.mode);
    ASSERT_TRUE(manager.SavePresets());

    PlainGeneratorOwner plain;
    // The reference run returns the random state it ended on. It comes before the shared state is
    // seeded below, so the click starts from the row's seed whatever the run does to that state.
    const std::uint64_t after = generator_presets_support::RunReferenceRandomizer(plain, row.seed);

    generator.Mode = row.mode;
    Panels(*editor).UpdateModeControls();
    changes.count = 0;
    SharedRandomState = row.seed;
    Click(ButtonOf(*editor, row.mode, "Randomize"));
    // Every draw moves the state on, so equal end states reveal an extra or missing draw even
    // where the settings happen to agree.
    EXPECT_EQ(SharedRandomState.load(), after) << "the same draws";
    EXPECT_EQ(generator.Mode, plain.generator.Mode);
    EXPECT_EQ(generator.Edited.Shape, plain.generator.Edited.Shape);
    EXPECT_EQ(generator.Edited.StepDepth, plain.generator.Edited.StepDepth);
    EXPECT_EQ(generator.Count, plain.generator.Count);
    // Compares the whole array up to kMaxHarmonics, so values beyond Count have to agree as well.
    EXPECT_EQ(std::vector<float>(generator.EditedHarmonics.Magnitudes,
                                 generator.EditedHarmonics.Magnitudes + YSignalGenerator::kMaxHarmonics),
              std::vector<float>(plain.generator.EditedHarmonics.Magnitudes,
                                 plain.generator.EditedHarmonics.Magnitudes + YSignalGenerator::kMaxHarmonics));
    EXPECT_EQ(TableOf(generator), TableOf(plain.generator));
    EXPECT_EQ(editor->GetShapeMix().Get(), generator.Edited.Shape);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(Panels(*editor).GetHarmonicsPanel()->HasFlag(flags::kVisible), generator.Mode == 1)
        << "the panel of the preset's mode";
  }
}

// A preset is outside input: the knobs' settings and the count come back inside their ranges,
// the table stays finite, and each load is told.
TEST_F(GeneratorPresetsTest, APresetsNumbersOutsideTheKnobsRangesAreBroughtInside) {
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager& manager = *Panels(*editor).GetPresets().GetManager();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Row {
    const char* key;
    double stored;
    double* setting;
    double expected;
  };
  // Finite numbers go to the nearest limit: 1e9 becomes 15 and -3 becomes 0. A shape of NaN or
  // plus infinity comes back as 5.0, so infinity is not treated as a very large number that would
  // end at 15. The pointers stay valid through the loop because the editor keeps its generator.
  const Row rows[] = {
      {"value", 1e9, &generator.Edited.Shape, 15.0},
      {"value", -3.0, &generator.Edited.Shape, 0.0},
      {"value", nan, &generator.Edited.Shape, 5.0},
      {"value", infinity, &generator.Edited.Shape, 5.0},
      {"EnvelopeDepth", 7.0, &generator.Edited.EnvelopeDepth, 1.0},
      {"EnvelopeDepth", -infinity, &generator.Edited.EnvelopeDepth, 0.0},
      {"Smoothness", nan, &generator.Edited.Smoothness, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.stored));
    // Holds a single attribute, so each row tests one number by itself.
    YXMLItem preset(YString::Literal("preset"));
    YVariant value;
    value.SetDouble(row.stored);
    preset.SetAttribute(YHashedName(YString::FromLatin1(row.key)), value);
    changes.count = 0;
    ASSERT_TRUE(manager.RecallPreset(preset, editor));
    EXPECT_EQ(*row.setting, row.expected);
    // The controls must show the corrected setting, not the number stored in the preset.
    EXPECT_EQ(editor->GetShapeMix().Get(), generator.Edited.Shape);
    EXPECT_EQ(editor->GetFraction(0).Get(), generator.Edited.EnvelopeDepth);
    // One NaN setting could spread through the arithmetic into the whole table; the assertion
    // stops at the first bad sample instead of reporting each one.
    for (const float sample : TableOf(generator)) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_EQ(changes.count, 1);
  }
  // Harmonic counts from a preset: 300 and 0 show as 256 and 1.
  for (const auto& [stored, shown] : {std::pair{300, 256}, std::pair{0, 1}}) {
    SCOPED_TRACE(stored);
    YXMLItem preset(YString::Literal("preset"));
    YVariant mode;
    mode.SetString(YString::Literal("Harmonics"));
    preset.SetAttribute(YHashedName("Mode"), mode);
    YVariant count;
    count.SetInt32(stored);
    // The count belongs in a sub-item of the preset, while the mode is an attribute of the preset
    // itself, stored as text.
    preset.GetOrAddSubItem(YString::Literal("Harmonics"))->SetAttribute(YHashedName("Count"), count);
    ASSERT_TRUE(manager.RecallPreset(preset, editor));
    EXPECT_EQ(generator.Mode, 1);
    EXPECT_EQ(generator.Count, shown);
    for (const float sample : TableOf(generator)) ASSERT_TRUE(std::isfinite(sample));
  }
}

// One manager, the generator's own: its bar hangs on the editor, and the Presets entry shows the
// name of the preset loaded last, also one a loaded state names, and the name in force whenever
// the editor is laid out.
TEST_F(GeneratorPresetsTest, TheBarIsTheGeneratorsOwnAndShowsTheLoadedPresetsName) {
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager* manager = Panels(*editor).GetPresets().GetManager();
  ASSERT_NE(manager, nullptr);
  // Compares addresses: the manager reached through the panels and the one reached through the
  // generator's own presets object must be the same object.
  EXPECT_EQ(manager, YObjectPresetManager::ManagerOf(generator.Presets.get()));
  EXPECT_EQ(manager->GetSettingsControl(), editor);
  EXPECT_EQ(YControlPresets::Of(Panels(*editor)), nullptr) << "no second manager";
  // Random appears twice, so a name alone does not identify a record of the bar.
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"Random", "Presets", "Previous", "Next", "Random", "Copy", "Paste"}));
  // Reads the caption afresh on each call, since loading, restoring and laying out are each
  // expected to change it.
  const auto shown = [&] { return Printable(YCaption::GetText(manager->GetPresetsButton()->GetCaption())); };
  EXPECT_EQ(shown(), "Presets");

  AddGeneratorPreset(manager->GetCollection(), "Triangle", 0, 1.0);
  AddGeneratorPreset(manager->GetCollection(), "Saw", 0, 13.0);
  ASSERT_TRUE(manager->SavePresets());
  struct Row {
    std::int32_t step;
    const char* name;
    double shape;
  };
  // With nothing selected, a step of 1 lands on the first preset; the next goes on to Saw, and -1
  // returns to Triangle.
  for (const Row row : {Row{1, "Triangle", 1.0}, Row{1, "Saw", 13.0}, Row{-1, "Triangle", 1.0}}) {
    SCOPED_TRACE(row.name);
    changes.count = 0;
    ASSERT_TRUE(manager->StepPreset(editor, row.step));
    EXPECT_EQ(shown(), row.name);
    EXPECT_EQ(generator.Applied.Shape, row.shape);
    EXPECT_EQ(changes.count, 1);
  }

  // No preset in the collection is called Stored, so the caption can have come from the state's
  // text alone.
  YXMLItem state(YString::Literal("state"));
  YVariant name;
  name.SetString(YString::Literal("Stored"));
  state.AddSubItem(YString::Literal("value"))->SetAttribute(YHashedName("CurrentPresetName"), name);
  editor->LoadState(state);
  EXPECT_EQ(shown(), "Stored");
  // Written straight into the record without updating the bar, so it is the placement pass that
  // has to pick the name up.
  manager->GetCurrentPreset().name = YString::Literal("Placed");
  editor->UpdatePlacementTree();
  EXPECT_EQ(shown(), "Placed");
}

// The bar's Random button runs the randomizer: what an independent run gives, and the bar's name
// is cleared.
TEST_F(GeneratorPresetsTest, TheBarsRandomButtonRunsTheRandomizer) {
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager& manager = *Panels(*editor).GetPresets().GetManager();
  generator_presets_support::AddRandomizerPresets(manager.GetCollection(), 0);
  ASSERT_TRUE(manager.SavePresets());
  PlainGeneratorOwner plain;
  const std::uint64_t after = generator_presets_support::RunReferenceRandomizer(plain, 3);
  // Gives the bar a name to lose. Without it the caption would read Presets from the start, and
  // the last check would prove nothing.
  manager.GetCurrentPreset().name = YString::Literal("Before");
  manager.UpdatePresetsBar();

  YButtonInfo* random = nullptr;
  for (const std::unique_ptr<YAttachedObject>& object : editor->GetAttachedObjects())
    if (auto* info = dynamic_cast<YButtonInfo*>(object.get());
        info != nullptr && info->name == YString::Literal("Random"))
      // The bar's own Random shows an icon only.
      if (YCaption::GetText(info->GetCaption()) == YString::Literal("Random")) random = info;
  ASSERT_NE(random, nullptr);
  changes.count = 0;
  SharedRandomState = 3;
  YControlEventArgs args;
  args.control = editor;
  // Runs the button's handlers directly, without mouse or queue, so the results can be checked as
  // soon as it returns.
  random->Used.ExecuteImmediately(args);
  EXPECT_EQ(SharedRandomState.load(), after) << "the same draws";
  EXPECT_EQ(generator.Edited.Shape, plain.generator.Edited.Shape);
  EXPECT_EQ(TableOf(generator), TableOf(plain.generator));
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(Printable(YCaption::GetText(manager.GetPresetsButton()->GetCaption())), "Presets");
}

// A generator's manager without a bar keeps a stored selection as before, and updating the bar
// makes none.
TEST_F(GeneratorPresetsTest, AManagerWithoutABarKeepsTheStoredSelectionAndMakesNoBar) {
  YSignalGenerator alone;
  YPresetManager* manager = YObjectPresetManager::ManagerOf(alone.Presets.get());
  ASSERT_NE(manager, nullptr);
  YXMLItem stored(YString::Literal("value"));
  YVariant text;
  text.SetString(YString::Literal("Pads~Warm"));
  stored.SetAttribute(YHashedName("CurrentPresetID"), text);
  text.SetString(YString::Literal("Warm"));
  stored.SetAttribute(YHashedName("CurrentPresetName"), text);
  // The same method works in both directions: with flags of 0 it takes the selection from the
  // item, with kSaving it writes the selection into it.
  alone.Presets->StoreCurrentPreset(YStoreContext{0, &stored});
  manager->UpdatePresetsBar();
  EXPECT_EQ(manager->GetPresetsButton(), nullptr);
  EXPECT_TRUE(manager->GetBarButtons().empty());
  EXPECT_EQ(Printable(manager->GetCurrentPreset().name), "Warm");
  // A fresh item, so the two attributes read from it below must have been written by the save.
  YXMLItem saved(YString::Literal("value"));
  alone.Presets->StoreCurrentPreset(YStoreContext{YStoreContext::kSaving, &saved});
  EXPECT_EQ(Printable(saved.GetAttributeString(YHashedName("CurrentPresetID"), YString())), "Pads~Warm");
  EXPECT_EQ(Printable(saved.GetAttributeString(YHashedName("CurrentPresetName"), YString())), "Warm");
}

TEST_F(GeneratorPresetsTest, WithoutThePresetManagerBothButtonsDoNothing) {
  // The order matters: the editor from the set-up was made while the service existed, so a new one
  // is made after the service is gone.
  services.reset();
  editor = MakeEditor();
  EXPECT_EQ(Panels(*editor).GetPresets().GetManager(), nullptr);
  EXPECT_TRUE(BarNames().empty());
  const double shape = editor->GetGenerator().Edited.Shape;
  // Both paths of the Presets button are tried, opening the window and loading with Ctrl, as each
  // needs a manager.
  for (const std::uint8_t modifiers : {std::uint8_t{0}, std::uint8_t{YInputEvent::kControl}}) {
    Click(ButtonOf(*editor, 0, "Presets"), modifiers);
    Click(ButtonOf(*editor, 0, "Randomize"), modifiers);
  }
  EXPECT_TRUE(presetsWindows.opened.empty());
  EXPECT_EQ(editor->GetGenerator().Edited.Shape, shape);
  EXPECT_EQ(changes.count, 0);
}

}  // namespace
}  // namespace generator_presets_test
