/*
 * Clicks the editor's Advanced button and runs the window's own controls, then compares the
 * generator's fields and table with what they should have become. The fixture supplies the editor,
 * its change counter and the sub-windows, and Open adds a recorder for error messages. Controls
 * are looked up by name in the window's tree, given a value, then announced with ExecuteOnChange.
 * Sample loading is driven through a replaceable callback, so no real dialog takes part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/modulators/YAdvancedSettingsWindow.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/editors/modulators/ElementChanges.h"
#include "tests/support/StringPrinting.h"
#include "values/YNumericValue.h"

// The advanced settings window: "Advanced" makes it once and then hides and shows it; its switches
// render the table at once, its knobs tell the editor; the custom sample controls follow whether
// a sample is held, and a sample without frames is refused with the old one kept; presets hold
// the generator's operations.
namespace advanced_settings_window_test {
namespace {

// Searches depth first: a child is compared before its own descendants, and the first match in
// child order wins. The control passed in is not compared itself, and null means that nothing
// below it has the name.
YControl* FindNamed(YControl& control, const char* name) {
  for (YControl* child : control.GetChildren()) {
    if (child->GetName() == YString::Literal(name)) return child;
    if (YControl* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// Renders into a separate buffer and compares float for float, so a table left over from before
// the last change fails here.
void ExpectTableRendered(YSignalGenerator& generator) {
  std::vector<float> expected(YSignalGenerator::kLength);
  generator.RenderPreview(expected.data());
  EXPECT_EQ(std::vector<float>(generator.GetTable(), generator.GetTable() + YSignalGenerator::kLength), expected);
}

class AdvancedSettingsTest : public generator_editor_fixture::GeneratorEditorTest {
 protected:
  // The button toggles the window, so a test calls this once; a second call would hide it. The
  // error reporter is replaced after the click because the window does not exist before it.
  YAdvancedSettingsWindow& Open() {
    ClickAdvanced();
    YAdvancedSettingsWindow& made = *SubWindows().GetAdvancedSettings();
    made.ReportError = [this](YControl*, const YString& message) { errors.push_back(Printable(message)); };
    return made;
  }
  void ClickAdvanced() { ClickEdit(YGeneratorSubWindows::kAdvanced); }

  std::vector<std::string> errors;
};

TEST_F(AdvancedSettingsTest, AdvancedMakesTheWindowOnceThenHidesAndShowsIt) {
  EXPECT_EQ(SubWindows().GetAdvancedSettings(), nullptr);
  YAdvancedSettingsWindow& made = Open();
  EXPECT_EQ(Printable(made.GetName()), "SignalGenerator_AdvancedSettings");
  EXPECT_EQ(Printable(made.GetCaption().GetText()), "Advanced settings");
  made.LayoutWindow();
  EXPECT_TRUE(made.IsVisibleInTree());
  ClickAdvanced();
  EXPECT_EQ(SubWindows().GetAdvancedSettings(), &made);
  EXPECT_FALSE(made.IsVisibleInTree()) << "the second click hides it";
  ClickAdvanced();
  // Comparing addresses shows that hiding keeps the object, so references such as made stay good
  // across clicks.
  EXPECT_EQ(SubWindows().GetAdvancedSettings(), &made) << "never made twice";
  EXPECT_TRUE(made.IsVisibleInTree());
  for (const char* name : {"Settings", "CustomSample", "Shape", "Harmonics", "PostProcessing", "Transformations",
                           "Normalize", "Invert", "Crossfading", "Interpolate10", "Depth", "Load", "Clear", "Phase",
                           "Skew", "FullSkew", "Halve", "1", "8", "8phase", "Wrap", "Enable", "Offset", "Scale",
                           "Transform", "AmplitudeTransform"})
    EXPECT_NE(FindNamed(made, name), nullptr) << name;
  EXPECT_EQ(FindNamed(made, "1phase"), nullptr) << "the fundamental has no phase";
  EXPECT_TRUE(made.GetTransformations()->IsCollapsed()) << "both transformations are off";
}

// A switch renders at once; a knob tells the editor, which renders.
TEST_F(AdvancedSettingsTest, SwitchesRenderAtOnceAndKnobsTellTheEditor) {
  YSignalGenerator& generator = editor->GetGenerator();
  YAdvancedSettingsWindow& made = Open();
  auto& invert = dynamic_cast<YCheckBox&>(*FindNamed(made, "Invert"));
  invert.SetCheck(1);
  ExecuteOnChange(invert);
  EXPECT_TRUE(generator.Invert);
  ExpectTableRendered(generator);

  auto& skew = dynamic_cast<YKnob&>(*FindNamed(made, "Skew"));
  // Read after the Invert edit, so whatever that switch added to the count stays out of the
  // comparison and only the knob's change is measured.
  const std::int32_t before = changes.count;
  auto& value = dynamic_cast<YNumericValue<double>&>(*skew.GetValue());
  EXPECT_EQ(value.Min, -1.0);
  EXPECT_EQ(value.Max, 1.0);
  EXPECT_EQ(value.Inc, 0.0005);
  // 0.3 lies inside -1 to 1 and is 600 steps of 0.0005 from zero, so it falls on the knob's grid.
  value.Assign(0.3);
  ExecuteOnChange(skew);
  EXPECT_EQ(generator.Edited.Skew, 0.3);
  // Both copies are checked: Edited takes the knob's value, and Applied shows that the change was
  // carried on from there.
  EXPECT_EQ(generator.Applied.Skew, 0.3);
  EXPECT_EQ(changes.count, before + 1);
  ExpectTableRendered(generator);
  // The phase is untouched, so it reads zero. Printable writes the degree sign as an escape, hence
  // the doubled backslash in the expected text.
  EXPECT_EQ(Printable(dynamic_cast<YKnob&>(*FindNamed(made, "Phase")).GetValue()->GetFormattedText()), "0\\u00B0 (0%)");
}

// A shape harmonic's level or phase edited tells the generator's element event which element it
// was; the fundamental is none of them.
TEST_F(AdvancedSettingsTest, AShapeHarmonicEditedTellsTheGeneratorWhichElementChanged) {
  YSignalGenerator& generator = editor->GetGenerator();
  YAdvancedSettingsWindow& made = Open();
  ElementChanges elements(generator);
  using Seen = ElementChanges::Seen;
  // The index counts from the second harmonic, so it is the harmonic's number less two: "4" gives
  // 2 and "8phase" gives 6. Control "1" is the fundamental and expects an empty list.
  const struct {
    const char* control;
    Seen seen;
  } rows[] = {
      {"4", {{YSignalGeneratorElementChange::ShapeHarmonicLevels, 2}}},
      {"8phase", {{YSignalGeneratorElementChange::ShapeHarmonicPhases, 6}}},
      {"1", {}},
  };
  for (const auto& row : rows) {
    elements.seen.clear();
    YControl* control = FindNamed(made, row.control);
    ASSERT_NE(control, nullptr) << row.control;
    // The value is not altered first; running the control's change handlers is enough to raise the
    // event.
    ExecuteOnChange(*control);
    EXPECT_EQ(elements.seen, row.seen) << row.control;
  }
}

TEST_F(AdvancedSettingsTest, TheSampleControlsFollowTheSampleAndAnEmptyOneIsRefused) {
  YSignalGenerator& generator = editor->GetGenerator();
  YAdvancedSettingsWindow& made = Open();
  // Reads the flags afresh at each call, in the order of GetSampleControls.
  const auto enabled = [&] {
    std::vector<bool> states;
    for (YControl* control : made.GetSampleControls()) states.push_back(control->HasFlag(flags::kEnabled));
    return states;
  };
  ASSERT_EQ(made.GetSampleControls().size(), 2u);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false})) << "no sample";
  // The callback below captures these two by reference, so later rows change what the next load
  // delivers without installing a new callback.
  std::int32_t frames = 64;
  std::int32_t channels = 1;
  // Stands in for choosing a file. With 64 frames it fills one sine period, frame 16 being the
  // peak of 1; returning true means that a sample was chosen.
  made.LoadSample = [&](YControl*, YSampleBuffer& buffer) {
    buffer.Allocate(channels, frames);
    for (std::int32_t c = 0; c < channels; ++c)
      for (std::int32_t i = 0; i < frames; ++i) buffer.GetChannel(c)[i] = std::sin(i * 6.283185307179586 / frames);
    return true;
  };
  YControlEventArgs args;
  made.OnLoadSample(args);
  EXPECT_TRUE(generator.Custom.SamplePresent);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true}));
  EXPECT_TRUE(errors.empty());
  // A copy, because the refused loads below must leave the generator's own kLength values exactly
  // as they are now.
  const std::vector<float> kept(generator.Custom.Sample, generator.Custom.Sample + YSignalGenerator::kLength);

  struct Row {
    const char* name;
    std::int32_t channels, frames;
  };
  // The callback still returns true for both rows, so the refusal has to come from the buffer: a
  // zero in either dimension counts as empty.
  for (const Row row : {Row{"no frames", 1, 0}, Row{"frames without channels", 0, 64}}) {
    SCOPED_TRACE(row.name);
    errors.clear();
    channels = row.channels;
    frames = row.frames;
    made.OnLoadSample(args);
    EXPECT_EQ(errors, std::vector<std::string>{"The specified sample is empty."});
    EXPECT_TRUE(generator.Custom.SamplePresent) << "the old sample stays";
    EXPECT_EQ(std::vector<float>(generator.Custom.Sample, generator.Custom.Sample + YSignalGenerator::kLength), kept);
  }
  // A cancelled dialog changes nothing.
  made.LoadSample = [](YControl*, YSampleBuffer&) { return false; };
  made.OnLoadSample(args);
  EXPECT_TRUE(generator.Custom.SamplePresent);

  made.OnClearSample(args);
  EXPECT_FALSE(generator.Custom.SamplePresent);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false}));
  ExpectTableRendered(generator);
}

// A preset holds the operations, not the global switches.
TEST_F(AdvancedSettingsTest, PresetsHoldTheOperationsAndLeaveTheSwitches) {
  YSignalGenerator& generator = editor->GetGenerator();
  YAdvancedSettingsWindow& made = Open();
  // Written straight into Edited with no control involved, so the stored values cannot come from
  // what the knobs show.
  generator.Edited.Skew = 0.4;
  generator.Edited.HarmonicAmounts[2] = 0.5;
  generator.Edited.PostScale = 2.0;
  YXMLItem preset(YString("Preset"));
  ASSERT_EQ(made.StorePreset(preset), 1);
  // Moved away from the stored values, so the checks on Applied pass only if the restore brings
  // them back. Normalize is turned off after the store for the same reason: a preset holding it
  // switched on would turn it on again.
  generator.Edited.Skew = 0.0;
  generator.Edited.HarmonicAmounts[2] = 0.0;
  generator.Edited.PostScale = 1.0;
  generator.Normalize = false;
  const std::int32_t before = changes.count;
  EXPECT_TRUE(made.RestorePreset(preset));
  EXPECT_EQ(generator.Applied.Skew, 0.4);
  EXPECT_EQ(generator.Applied.HarmonicAmounts[2], 0.5);
  EXPECT_EQ(generator.Applied.PostScale, 2.0);
  EXPECT_FALSE(generator.Normalize) << "the Settings switches are no part of the preset";
  // The field was changed without its check box, so the box is checked separately.
  EXPECT_FALSE(dynamic_cast<YCheckBox&>(*FindNamed(made, "Normalize")).GetCheck());
  // Only an increase is required; how many changes one restore announces is left open.
  EXPECT_GT(changes.count, before);
  ExpectTableRendered(generator);
}

}  // namespace
}  // namespace advanced_settings_window_test
