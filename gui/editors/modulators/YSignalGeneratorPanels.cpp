#include "gui/editors/modulators/YSignalGeneratorPanels.h"

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/layouts/YOverlayLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "gui/styles/StyleVocabulary.h"
#include "modulation/generator/YSignalGenerator.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"

namespace {

constexpr std::int32_t kBoldFont = 1;
constexpr std::int32_t kViewerHeight = 170;
constexpr std::int32_t kKnobSize = 48;

YString Text(const char* text) { return YString::Literal(text); }

// Builds the panels into every new editor.
class PanelsBuilder : public YSignalGeneratorEditorBuilder {
 public:
  void BuildSignalGeneratorEditor(YSignalGeneratorEditor& editor, YControl*, std::int32_t) override {
    auto* panels = new YSignalGeneratorPanels(editor);
    editor.SetClientControl(panels);
  }
};

struct QuickButton {
  const char* name;
  const char* caption;
  const char* help;
};
constexpr QuickButton kQuickButtons[4] = {
    {"sin", "Sine", "<name>Sine</name> button selects the sine shape."},
    {"tri", "Triangle", "<name>Triangle</name> button selects the triangle shape."},
    {"rect", "Rectangle", "<name>Rectangle</name> button selects the rectangle shape."},
    {"saw", "Saw", "<name>Saw</name> button selects the saw shape."},
};

}  // namespace

void YSignalGeneratorPanels::Install() {
  static PanelsBuilder builder;
  YSignalGeneratorEditor::SetBuilder(&builder);
}

YSignalGeneratorPanels::YSignalGeneratorPanels(YSignalGeneratorEditor& owner)
    : YControl(&owner, Text("SignalGenerator")), editor(owner), generator(owner.GetGenerator()) {
  SetControlType(style::kLookNoBackground);
  SetLayoutRatio(1, 1);
  // The generator's settings are the editor's state: the knobs on them keep none of their own.
  SetFlag(flags::kEnableSaveState, false);
  // The knobs edit the generator's own numbers; each number's present value is its default.
  editor.GetShapeMix().Bind(YDoubleRef::Bound(generator.Edited.Shape, true));
  editor.GetFraction(0).Bind(YDoubleRef::Bound(generator.Edited.EnvelopeDepth, true));
  editor.GetFraction(1).Bind(YDoubleRef::Bound(generator.Edited.StepDepth, true));
  editor.GetFraction(2).Bind(YDoubleRef::Bound(generator.Edited.Smoothness, true));
  BuildModeBar();
  auto* overlay = new YOverlayLayout(this, false);
  normalPanel = new YPanel(this, Text("ModeNormal"), false);
  harmonicsPanel = new YPanel(this, Text("ModeHarmonics"), false);
  for (YControl* panel : {normalPanel, harmonicsPanel}) panel->SetLayoutRatio(1, 1);
  overlay->AddControl(*normalPanel);
  overlay->AddControl(*harmonicsPanel);
  BuildNormalPanel();
  UpdateModeControls();
}

YSignalGeneratorPanels::~YSignalGeneratorPanels() {
  // The children may reach the generator while they go.
  DeleteChildren(0);
}

void YSignalGeneratorPanels::BuildModeBar() {
  auto* bar = new YSideLayout(this, YSideLayout::kLeft);
  normalButton = new YButton(this, Text("ModeShape"), YCaptionRef(Text("Normal"), YCaption::kSingleLineCentred), this,
                             &YSignalGeneratorPanels::OnModeButton);
  normalButton->SetFont(kBoldFont);
  normalButton->SetHelpText(Text("<name>Normal</name> switches the generator into the normal mode, where the shape "
                                 "is edited; it suits low-frequency oscillators."));
  convertButton = new YButton(this, Text("ConvertToHarmonics"),
                              YCaptionRef(Text("Convert"), YCaption::kSingleLineCentred), this,
                              &YSignalGeneratorPanels::OnConvert);
  convertButton->SetLayoutRatio(convertButton->GetLayoutRatioX(), 0);
  convertButton->SetHelpText(Text("<name><img icon=downthick> Convert</name> converts the current shape into its "
                                  "harmonics. Since their number is limited, the result does not match the shape "
                                  "exactly."));
  harmonicsButton = new YButton(this, Text("ModeHarmonics"), YCaptionRef(Text("Harmonics"), YCaption::kSingleLineCentred),
                                this, &YSignalGeneratorPanels::OnModeButton);
  harmonicsButton->SetFont(kBoldFont);
  harmonicsButton->SetHelpText(Text("<name>Harmonics</name> switches the generator into the harmonics mode, where "
                                    "the levels and phases of single harmonics are edited; it suits sound "
                                    "generators."));
  for (YButton* button : {normalButton, convertButton, harmonicsButton}) {
    button->SetLayoutBorder({2, 2});
    bar->AddControl(*button);
  }
}

void YSignalGeneratorPanels::BuildNormalPanel() {
  auto* column = new YSideLayout(normalPanel, YSideLayout::kTop);
  auto* trackers = new YPanel(normalPanel, Text("Trackers"), false);
  trackers->SetLayoutRatio(1, 0);
  column->AddControl(*trackers);
  auto* rows = new YSideLayout(trackers, YSideLayout::kTop);

  auto* shape = new YPanel(trackers, Text("Shape"), false);
  rows->AddControl(*shape);
  knobs[0] = CreateLabeledKnob(shape, Text("Shape"), Text("Shape"), &editor.GetShapeMix(), false);
  shape->SetClientControl(knobs[0]);
  knobs[0]->SetHelpText(Text("<name>Shape</name> selects the main shape among the predefined ones (exponential, "
                             "triangle, sine powers, sine, harmonics, disharmonics, sine roots, rectangle, rect-saw, "
                             "saw, noise and mess) and blends two neighbouring ones."));
  auto* quick = new YSideLayout(shape, YSideLayout::kBottom);
  for (std::int32_t i = 0; i < 4; ++i) {
    quickButtons[i] = new YButton(shape, Text(kQuickButtons[i].name),
                                  YCaptionRef(Text(kQuickButtons[i].caption), YCaption::kSingleLineCentred), this,
                                  &YSignalGeneratorPanels::OnShapeButton);
    quickButtons[i]->SetHelpText(Text(kQuickButtons[i].help));
    quickButtons[i]->SetLayoutBorder({2, 2});
    quick->AddControl(*quickButtons[i]);
  }

  struct Depth {
    const char* name;
    const char* label;
    const char* help;
  };
  const Depth depths[3] = {
      {"CustomShapeDepth", "Custom", "<name>Custom</name> controls the amount of the custom shape that is blended into "
                                     "the main shape."},
      {"StepDepth", "Step", "<name>Step</name> controls the amount of the step sequencer shape that is blended into "
                            "the main shape, which already holds the custom shape."},
      {"Smooth", "Smooth", "<name>Smooth</name> controls the amount of smoothing: jagged shapes, typically from the "
                           "step sequencer, can click when they modulate parameters."},
  };
  for (std::int32_t i = 0; i < 3; ++i) {
    knobs[i + 1] = CreateLabeledKnob(trackers, Text(depths[i].label), Text(depths[i].name), &editor.GetFraction(i), false);
    knobs[i + 1]->SetHelpText(Text(depths[i].help));
    rows->AddControl(*knobs[i + 1]);
  }
  for (YKnob* knob : knobs) {
    knob->SetMinimalClientSize({kKnobSize, kKnobSize});
    knob->Events().Changed.AddHandler(this, &YSignalGeneratorPanels::OnGeneratorEdited);
  }

  viewer = new YSignalGeneratorViewer(normalPanel, Text("Viewer"));
  viewer->SetControlType(style::kLookNoBackground);
  viewer->SetMinimalClientSize({0, kViewerHeight});
  viewer->SetLayoutRatio(1, 1);
  viewer->SetGenerator(&generator);
  viewer->SetPhase(&generator.Edited.Phase);
  viewer->Events().Changed.AddHandler(this, &YSignalGeneratorPanels::OnGeneratorEdited);
  normalPanel->SetClientControl(viewer);
}

void YSignalGeneratorPanels::UpdateModeControls() {
  const std::int32_t mode = generator.Mode;
  normalButton->SetSwitched(mode == 0);
  normalPanel->SetVisible(mode == 0);
  harmonicsButton->SetSwitched(mode == 1);
  harmonicsPanel->SetVisible(mode == 1);
  convertButton->SetEnabled(mode == 0);
}

void YSignalGeneratorPanels::CommitGeneratorEdit() {
  generator.ApplyEditedSettings();
  generator.UpdateTable();
}

void YSignalGeneratorPanels::Actualise() {
  Invalidate();
  for (YKnob* knob : knobs) knob->Actualise();
  UpdateModeControls();
}

std::int32_t YSignalGeneratorPanels::OnModeButton(YControlEventArgs& args) {
  generator.Mode = args.control == harmonicsButton ? 1 : 0;
  CommitGeneratorEdit();
  UpdateModeControls();
  RefreshLayout();
  ExecuteOnChange(editor);
  return 0;
}

std::int32_t YSignalGeneratorPanels::OnConvert(YControlEventArgs&) {
  generator.ConvertToHarmonics();
  UpdateModeControls();
  RefreshLayout();
  ExecuteOnChange(editor);
  return 0;
}

std::int32_t YSignalGeneratorPanels::OnShapeButton(YControlEventArgs& args) {
  for (std::int32_t i = 0; i < 4; ++i) {
    if (args.control != quickButtons[i]) continue;
    generator.Edited.Shape = kQuickShapes[i];
    CommitGeneratorEdit();
    knobs[0]->Actualise();
    Invalidate();
    ExecuteOnChange(editor);
  }
  return 0;
}

std::int32_t YSignalGeneratorPanels::OnGeneratorEdited(YControlEventArgs&) {
  CommitGeneratorEdit();
  viewer->Invalidate();
  ExecuteOnChange(editor);
  return 0;
}
