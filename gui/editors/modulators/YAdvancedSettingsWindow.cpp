/*
 * Builds a tool window of knobs, switches and two curve editors over one signal generator and
 * feeds their changes back into it. Knobs and value buttons work on the generator's own numbers
 * through the values made for them, while check boxes hold a state of their own that OnSwitch
 * writes back through the switches list. OnDirectChange brings the generator's table up to date,
 * and OnForwardChange passes the change on through ExecuteOnChange. Loading or clearing a sample
 * and restoring a preset all end in SettingsReplaced, which also brings the controls back in line
 * with the generator.
 */
#include "gui/editors/modulators/YAdvancedSettingsWindow.h"

#include <algorithm>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/editors/graph/YEnvelopeEditor.h"
#include "gui/editors/modulators/GeneratorSettingValue.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/store/YStoreContext.h"
#include "values/YPercentValue.h"
#include "values/YPhaseValue.h"

namespace {

constexpr std::int32_t kGraphSize = 220;

}  // namespace

// The panels of each column stand in the order of the Build calls. Building already touches the
// generator: MakeSettingValue clamps each setting it wraps, so a PostScale of 12 becomes 10 as
// soon as the window is made.
YAdvancedSettingsWindow::YAdvancedSettingsWindow(YControl& owner, YSignalGenerator& edited)
    : YGeneratorToolWindow(owner, edited, "SignalGenerator_AdvancedSettings", "Advanced settings",
                           "Load a custom sample") {
  SetMinimalClientSize({300, 0});
  AddCloseButton();
  AttachPresets("YOscillator_AdvancedSettings");

  auto* columns = new YSideLayout(this, YSideLayout::kTop);
  auto* left = new YPanel(this, Text("Left"), false);
  auto* right = new YPanel(this, Text("Right"), false);
  columns->AddControl(*left);
  columns->AddControl(*right);
  // Each panel in a top layout of its own: one panel a row.
  const auto row = [](YControl* column) { return new YSideLayout(column, YSideLayout::kTop); };
  BuildSettings(*left, *row(left));
  BuildCustomSample(*left, *row(left));
  BuildShape(*left, *row(left));
  BuildHarmonics(*right, *row(right));
  BuildPostProcessing(*right, *row(right));
  BuildTransformations();
  // Must come after BuildCustomSample, which fills sampleControls; earlier there would be nothing
  // in the list to disable.
  for (YControl* control : sampleControls) control->SetEnabled(generator.Custom.SamplePresent);
}

// Called in this body, DeleteTree runs while members such as switches and sampleControls still
// exist; they are destroyed only after the body has ended.
YAdvancedSettingsWindow::~YAdvancedSettingsWindow() { DeleteTree(); }

// The new panel goes into the given layout and is returned as the parent for the section's own
// controls. A null help leaves the help text unset.
YControl* YAdvancedSettingsWindow::AddFramedPanel(YControl& parent, YLayout& layout, const char* name,
                                                  const char* caption, const char* help) {
  auto* panel = new YPanel(&parent, Text(name), true);
  panel->SetCaption(Text(caption), kNormalCaption);
  panel->SetFlag(flags::kCollapsable, true);
  if (help != nullptr) panel->SetHelpText(Text(help));
  layout.AddControl(*panel);
  return panel;
}

// The box starts from 1 or 0 and has no tie to the setting. The pair kept in switches links the
// two, for OnSwitch in one direction and for Actualise in the other. It holds the setting's
// address, so pass something that outlives the window's use of it, such as a member of the
// generator, and not a local.
YCheckBox* YAdvancedSettingsWindow::AddSwitch(YControl& parent, YLayout& layout, const char* name,
                                              const char* caption, bool& setting, const char* help) {
  auto* box = new YCheckBox(&parent, Text(name), YCaptionRef(Text(caption), YCaption::kSingleLineCentred),
                            YBoolRef::Value(setting ? 1 : 0));
  box->SetHelpText(Text(help));
  box->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnSwitch);
  switches.emplace_back(box, &setting);
  layout.AddControl(*box);
  return box;
}

// The value brings range, step and default; the setting tells the teller which change this knob
// stands for. Only OnForwardChange is attached here, while the value buttons of the harmonics get
// OnDirectChange as well.
YKnob* YAdvancedSettingsWindow::AddKnob(YControl& parent, const char* name, const char* caption, YValue* value,
                                        YSignalGeneratorSettingChange::Setting setting) {
  YKnob* knob = parent.AddLabeledEditor(YCaptionRef(Text(caption), YCaption::kSingleLineCentred), Text(name), value,
                                        true);
  knob->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnForwardChange);
  teller.Watch(*knob, setting);
  return knob;
}

void YAdvancedSettingsWindow::BuildSettings(YControl& left, YLayout& column) {
  YControl& panel = *AddFramedPanel(left, column, "Settings", "Settings",
                                    "<name>Settings panel</name> contains some global settings of the oscillator.");
  auto* grid = new YGridLayout(&panel, 2);
  AddSwitch(panel, *grid, "Normalize", "Normalize", generator.Normalize,
            "<name>Normalize</name> scales the output to -1 to +1. Wanted in general, even for a drawn shape; switch "
            "it off for custom shapes whose level matters.");
  YCheckBox* invert = AddSwitch(panel, *grid, "Invert", "Invert", generator.Invert,
                                "<name>Invert</name> switch simply inverts the output shape vertically.");
  // Of the four switches in this panel only this one is watched by the teller; OnSwitch serves
  // them all.
  teller.Watch(*invert, YSignalGeneratorSettingChange::Invert);
  AddSwitch(panel, *grid, "Crossfading", "Enable crossfading", generator.InterpolateShapeChanges,
            "<name>Enable crossfading</name> interpolates between shapes while the shape changes. It costs CPU but "
            "avoids zipper noise when the shape is modulated.");
  AddSwitch(panel, *grid, "Interpolate10", "Interpolate between 1 and 0", generator.Interpolate10,
            "<name>Interpolate between 1 and 0</name> smooths the jump from 1 to 0 that saw or rectangle shapes "
            "have. The jump makes the highest frequencies of a high-frequency oscillator; an LFO may want it too.");
}

void YAdvancedSettingsWindow::BuildCustomSample(YControl& left, YLayout& column) {
  YControl& panel = *AddFramedPanel(left, column, "CustomSample", "Custom sample",
                                    "<name>Custom sample</name> panel mixes one period of a loaded sample with the "
                                    "other sources. It is no sampler: the sample is stored with limited precision "
                                    "inside the settings, and only while its depth is above 0%.");
  auto* buttons = new YSideLayout(&panel, YSideLayout::kBottom);
  new YGridLayout(&panel, 2);
  // The range 0 to 1 gives a step of 0.00025 and a large step of 0.0025. A stored depth of 1.3
  // would be brought down to 1.0 here.
  YKnob* depth = AddKnob(panel, "Depth", "Depth", MakeSettingValue<YPercentValue>(generator.Edited.Depth, 0.0, 1.0, 0.0),
                         YSignalGeneratorSettingChange::CustomSampleDepth);
  depth->SetHelpText(Text("<name>Depth</name> at 0% leaves the sample unused; at 100% it replaces the basic shape, "
                          "the custom shape and the step sequencer. The transformations still apply."));
  auto* load = new YButton(&panel, Text("Load"), YCaptionRef(Text("Load sample"), YCaption::kSingleLineCentred), this,
                           &YAdvancedSettingsWindow::OnLoadSample);
  load->SetHelpText(Text("<name>Load sample</name> button opens a file selection window for the custom sample."));
  auto* clear = new YButton(&panel, Text("Clear"), YCaptionRef(Text("Clear sample"), YCaption::kSingleLineCentred),
                            this, &YAdvancedSettingsWindow::OnClearSample);
  clear->SetHelpText(Text("<name>Clear sample</name> button removes the custom sample if it has been loaded."));
  for (YButton* button : {load, clear}) {
    button->SetLayoutBorder({2, 2});
    buttons->AddControl(*button);
  }
  // These two have a use only while a sample is present, and their enabled state follows
  // SamplePresent. The load button is left out because it must work when there is none.
  sampleControls = {depth, clear};
}

void YAdvancedSettingsWindow::BuildShape(YControl& left, YLayout& column) {
  YControl& panel = *AddFramedPanel(left, column, "Shape", "Shape",
                                    "<name>Shape</name> panel transforms the shape. The operations cost much CPU, "
                                    "so the shape should not be automated or modulated while they are in use.");
  new YGridLayout(&panel, 4);
  // This must stay a reference. The values made below write to the numbers behind it, and with a
  // copy the knobs would edit a local that is gone when the method returns.
  YSignalGenerator::ShapeSettings& s = generator.Edited;
  using Change = YSignalGeneratorSettingChange;
  // The four knobs share the range -1 to 1, a span of 2, so their step is 0.0005 and their large
  // step 0.005.
  AddKnob(panel, "Phase", "Phase", MakeSettingValue<YPhaseValue>(s.Phase, -1.0, 1.0, 0.0), Change::Phase);
  AddKnob(panel, "Skew", "Skew", MakeSettingValue<YPercentValue>(s.Skew, -1.0, 1.0, 0.0), Change::Skew);
  AddKnob(panel, "FullSkew", "Full skew", MakeSettingValue<YPercentValue>(s.FullSkew, -1.0, 1.0, 0.0),
          Change::FullSkew);
  AddKnob(panel, "Halve", "Halve", MakeSettingValue<YPercentValue>(s.Halve, -1.0, 1.0, 0.0), Change::Halve);
}

// Fills a grid three cells wide, one row for the fundamental and one for each harmonic copy:
// label, level, phase.
void YAdvancedSettingsWindow::BuildHarmonics(YControl& right, YLayout& column) {
  YControl& panel = *AddFramedPanel(right, column, "Harmonics", "Harmonics",
                                    "<name>Harmonics panel</name> lets you add separate harmonics of the original "
                                    "signal.");
  auto* grid = new YGridLayout(&panel, 3);
  // The number is the harmonic's as shown, from 1 up. A null phase marks the fundamental: its
  // level is not watched by the teller, and an empty cell stands where the phase would be.
  const auto addRow = [&](std::int32_t number, double& amount, double* phase, double defaultAmount) {
    const YString name = FormatInteger(number, 10, 0, u' ');
    // For number 2 the controls are named "2Label", "2" and "2phase".
    YString labelName = name, phaseName = name;
    labelName.Append(Text("Label"));
    phaseName.Append(Text("phase"));
    auto* label = new YStatic(&panel, labelName, YCaptionRef(name, YCaption::kSingleLineCentred), false);
    grid->AddControl(*label);
    auto* level = new YValueButton(&panel, name, MakeSettingValue<YPercentValue>(amount, -1.0, 1.0, defaultAmount), true);
    level->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnForwardChange);
    level->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnDirectChange);
    grid->AddControl(*level);
    // The fundamental is no element of the shape harmonics.
    if (phase != nullptr) teller.Watch(*level, YSignalGeneratorElementChange::ShapeHarmonicLevels, number - 2);
    if (phase == nullptr) {
      // Keeps the row at three cells; without it the label of harmonic 2 would move up into the
      // first row.
      grid->AddControl(*new YStatic(&panel, YString(), YCaptionRef(), false));
      return;
    }
    auto* shift = new YValueButton(&panel, phaseName, MakeSettingValue<YPhaseValue>(*phase, 0.0, 1.0, 0.0), true);
    shift->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnForwardChange);
    shift->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnDirectChange);
    grid->AddControl(*shift);
    // Elements count from harmonic 2: row 5 watches element 3, the index of its entry in
    // HarmonicPhases. For the fundamental the same sum would give -1.
    teller.Watch(*shift, YSignalGeneratorElementChange::ShapeHarmonicPhases, number - 2);
  };
  // The fundamental is kept in Custom, apart from the harmonics in Edited, and defaults to 1.0
  // where they default to 0.0.
  addRow(1, generator.Custom.Fundamental, nullptr, 1.0);
  for (std::int32_t i = 0; i < YSignalGenerator::kHarmonicCopies; ++i)
    addRow(i + 2, generator.Edited.HarmonicAmounts[i], &generator.Edited.HarmonicPhases[i], 0.0);
}

void YAdvancedSettingsWindow::BuildPostProcessing(YControl& right, YLayout& column) {
  YControl& panel = *AddFramedPanel(right, column, "PostProcessing", "Post-processing",
                                    "<name>Post-processing</name> panel works on the shape after every other stage "
                                    "of the generator.");
  // The switches on a row of their own over the knobs.
  auto* grid = new YSideLayout(&panel, YSideLayout::kTop);
  AddSwitch(panel, *grid, "Enable", "Enable", generator.Edited.PostEnable,
            "<name>Enable</name> switches the post-processing on.");
  AddSwitch(panel, *grid, "Wrap", "Wrap", generator.Edited.PostWrap,
            "<name>Wrap</name> wraps a shape that leaves -1 to +1 around instead of clipping it.");
  new YGridLayout(&panel, 4);
  AddKnob(panel, "Offset", "Offset", MakeSettingValue<YPercentValue>(generator.Edited.PostAdd, -1.0, 1.0, 0.0),
          YSignalGeneratorSettingChange::PostAdd);
  // The range 0 to 10 makes the step 0.0025 and the large step 0.025, ten times those of the
  // sample's depth knob.
  AddKnob(panel, "Scale", "Scale", MakeSettingValue<YPercentValue>(generator.Edited.PostScale, 0.0, 10.0, 1.0),
          YSignalGeneratorSettingChange::PostScale);
}

// The panel is made here and not by AddFramedPanel, which would put it into a layout; this one
// becomes the window's client control.
void YAdvancedSettingsWindow::BuildTransformations() {
  auto* panel = new YPanel(this, Text("Transformations"), true);
  panel->SetCaption(Text("Transformations"), kNormalCaption);
  panel->SetFlag(flags::kCollapsable, true);
  transformations = panel;
  auto* top = new YSideLayout(panel, YSideLayout::kTop);
  auto* line = new YLineLayout(panel, YLineLayout::kHorizontal);
  // envelope and enable are references, so the addresses taken from them in the loop lead into the
  // generator and stay good when the array is gone. As plain members they would leave the editors
  // and the switches list pointing at dead copies.
  struct Graph {
    const char* name;
    const char* caption;
    YEnvelope& envelope;
    bool& enable;
    const char* help;
  };
  const Graph graphs[2] = {
      {"Transform", "Shape", generator.Custom.Transform, generator.Custom.TransformEnable,
       "<name>Shape</name> transformation moves the shape in time: for each target position the curve gives the "
       "source position."},
      {"AmplitudeTransform", "Amplitude", generator.Custom.AmplitudeTransform, generator.Custom.AmplitudeTransformEnable,
       "<name>Amplitude</name> transformation maps the level: X is the original value, Y the result."},
  };
  for (const Graph& graph : graphs) {
    auto* editor = new YEnvelopeEditor(panel, Text(graph.name), &graph.envelope, Text(graph.caption), kGraphSize);
    editor->SetHelpText(Text(graph.help));
    editor->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnForwardChange);
    editor->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnDirectChange);
    line->AddControl(*editor);
    // The boxes come out as "TransformEnable" and "AmplitudeTransformEnable", with the captions
    // "Shape: enable" and "Amplitude: enable".
    YString enableName = Text(graph.name);
    enableName.Append(Text("Enable"));
    YString caption = Text(graph.caption);
    caption.Append(Text(": enable"));
    auto* box = new YCheckBox(panel, enableName, YCaptionRef(caption, YCaption::kSingleLineCentred),
                              YBoolRef::Value(graph.enable ? 1 : 0));
    box->SetHelpText(Text("<name>Enable</name> switches the transformation on."));
    box->Events().Changed.AddHandler(this, &YAdvancedSettingsWindow::OnSwitch);
    // The same link AddSwitch makes. Without it OnSwitch would not write the flag and Actualise
    // would not refresh the box.
    switches.emplace_back(box, &graph.enable);
    top->AddControl(*box);
  }
  SetClientControl(panel);
  // Nothing to show while both are off.
  if (!generator.Custom.TransformEnable && !generator.Custom.AmplitudeTransformEnable)
    panel->SetCollapsed(YCollapseRef::Value(true));
}

// The edited settings are applied before the table is updated, the order SettingsReplaced keeps
// too. The event's arguments are not used, which lets OnSwitch hand on its own.
std::int32_t YAdvancedSettingsWindow::OnDirectChange(YControlEventArgs&) {
  generator.ApplyEditedSettings();
  generator.UpdateTable();
  return 0;
}

// Only passes the change on; the generator's table is left to OnDirectChange.
std::int32_t YAdvancedSettingsWindow::OnForwardChange(YControlEventArgs&) {
  ExecuteOnChange(*this);
  return 0;
}

// The flag is written first, so that the table update after it already sees the new state. Only
// the box that raised the event is copied. For a control that is not in the list no flag changes,
// yet the table is updated and the owner told all the same.
std::int32_t YAdvancedSettingsWindow::OnSwitch(YControlEventArgs& args) {
  for (auto& [box, setting] : switches)
    if (args.control == box) *setting = box->GetCheck() != 0;
  OnDirectChange(args);
  // The owner repaints its view of the table.
  ExecuteOnChange(*this);
  return 0;
}

// For changes made to the generator behind the controls' back. The generator is brought up to date
// first, then the enabled states, as SamplePresent may have changed, then what the controls show.
// The owner is told last, when generator and controls agree again.
void YAdvancedSettingsWindow::SettingsReplaced() {
  generator.ApplyEditedSettings();
  generator.UpdateTable();
  for (YControl* control : sampleControls) control->SetEnabled(generator.Custom.SamplePresent);
  Actualise();
  RefreshLayout();
  ExecuteOnChange(*this);
}

std::int32_t YAdvancedSettingsWindow::OnLoadSample(YControlEventArgs&) {
  YSampleBuffer buffer;
  Guarded(
      "YAdvancedSettingsWindow::OnLoadSample",
      [&] {
        // With no loader set, or one that returns false, the generator, the controls and the owner
        // are left alone.
        if (!LoadSample || !LoadSample(this, buffer)) return;
        // If this throws, SettingsReplaced is skipped and the message goes to ReportError,
        // provided one is set; the handler returns 0 either way.
        generator.LoadCustomSample(buffer);
        SettingsReplaced();
      },
      [&](const YException& failure) {
        if (ReportError) ReportError(this, failure.GetMessage());
      });
  return 0;
}

// Does not test for a sample itself: the button is enabled only while one is present, and
// SettingsReplaced sets that state anew after the clearing.
std::int32_t YAdvancedSettingsWindow::OnClearSample(YControlEventArgs&) {
  Guarded(
      "YAdvancedSettingsWindow::OnClearSample",
      [&] {
        generator.ClearCustomSample();
        SettingsReplaced();
      },
      [&](const YException& failure) {
        if (ReportError) ReportError(this, failure.GetMessage());
      });
  return 0;
}

// The boxes need their flags pushed in one by one, since nothing else ties them to the settings;
// the other controls are left to ActualiseChildren.
void YAdvancedSettingsWindow::Actualise() {
  for (auto& [box, setting] : switches) box->SetCheck(*setting ? 1 : 0);
  ActualiseChildren();
  Invalidate();
}

// Hands the whole job to the generator, so nothing of the window itself, such as a collapsed
// panel, is added here.
void YAdvancedSettingsWindow::StorePart(const YStoreContext& context) { generator.StoreOperations(context); }

// A restored preset takes the same path as a loaded sample; Actualise alone would refresh the
// controls but leave the generator's table as it was.
void YAdvancedSettingsWindow::PresetRestored() { SettingsReplaced(); }
