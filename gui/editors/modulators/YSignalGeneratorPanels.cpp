/*
 * Fills the signal generator editor with a mode bar, a normal panel of shape knobs over a viewer,
 * and a harmonics panel of two bar graphs built when first needed. The controls work directly on
 * the generator's own numbers, so most handlers follow one path: apply the edited settings, update
 * the table, refresh what is shown, then raise the editor's change. Changes that come from
 * elsewhere, such as presets, sub-windows or the shape menu, must refresh the controls explicitly,
 * because the controls hold no copy that would follow by itself. The generator's mode decides
 * which of the two overlaid panels is visible. The harmonics panel's content may be absent at any
 * time before its first use, so code that only refreshes it checks for that first.
 */
#include "gui/editors/modulators/YSignalGeneratorPanels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/threads/YLocker.h"
#include "foundation/text/IconTextCaption.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YOverlayLayout.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/modulators/YGeneratorChangeTeller.h"
#include "gui/editors/modulators/YGeneratorPresets.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YHarmonicBarsDisplay.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YLabelAxis.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "gui/styles/StyleVocabulary.h"
#include "modulation/generator/YSignalGenerator.h"
#include "values/YIntValue.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"

namespace {

constexpr std::int32_t kBoldFont = 1;
// The least height of the viewer; it stretches beyond this when the editor is taller.
constexpr std::int32_t kViewerHeight = 170;
constexpr std::int32_t kKnobSize = 48;

// Builds the panels into every new editor.
class PanelsBuilder : public YSignalGeneratorEditorBuilder {
 public:
  // Runs once for each editor made after Install. The panels are children of the editor and fill
  // it as its client control.
  void BuildSignalGeneratorEditor(YSignalGeneratorEditor& editor, YControl*, std::int32_t) override {
    auto* panels = new YSignalGeneratorPanels(editor);
    editor.SetClientControl(panels);
  }
};

// The shape knob is as wide as the longest text it shows: an even mix of two neighbouring shapes
// (every mix reads "n% first, m% second", and digits are as wide as each other).
class ShapeKnob : public YKnob {
 public:
  ShapeKnob(YControl* parent, YValue* value) : YKnob(parent, Text("Shape"), value, false) {
    SetLabel(YCaptionRef(Text("Shape"), YCaption::kSingleLineCentred));
  }
  // Widens the knob's own size and leaves the height alone. For example, first = 2 measures the
  // text for 2.5, the even mix of shapes 2 and 3. The loop stops one short of the last shape,
  // which has no right-hand neighbour to mix with.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override {
    YKnob::GetContentSize(width, height);
    std::unique_ptr<YDrawer> drawer = AcquireMeasuringDrawer();
    for (std::int32_t first = 0; first + 1 < ShapeCatalogue::kCount; ++first) {
      const YCaptionRef mix(YSignalGenerator::GetShapeName(first + 0.5), YCaption::kSingleLineCentred);
      width = std::max(width, YCaption::GetSize(mix, *drawer).width);
    }
    // The measuring drawer is borrowed, so it goes back once the last text is measured.
    ReleaseMeasuringDrawer(std::move(drawer));
  }
};

struct QuickButton {
  const char* name;
  const char* caption;
  const char* help;
};
// The order is tied to kQuickShapes: OnShapeButton uses a button's index here to pick the shape
// number there, so both tables must be reordered together.
constexpr QuickButton kQuickButtons[4] = {
    {"sin", "Sine", "<name>Sine</name> button selects the sine shape."},
    {"tri", "Triangle", "<name>Triangle</name> button selects the triangle shape."},
    {"rect", "Rectangle", "<name>Rectangle</name> button selects the rectangle shape."},
    {"saw", "Saw", "<name>Saw</name> button selects the saw shape."},
};

}  // namespace

// The builder is a function static, so the pointer handed over stays valid after this returns, and
// a repeated call registers the same object. Editors made before the call do not get these panels
// from it.
void YSignalGeneratorPanels::Install() {
  static PanelsBuilder builder;
  YSignalGeneratorEditor::SetBuilder(&builder);
}

// The order matters: the values are bound before the knobs that show them exist, and the teller,
// the sub-windows and the presets are made before the panels, whose building calls on them.
YSignalGeneratorPanels::YSignalGeneratorPanels(YSignalGeneratorEditor& owner)
    : YControl(&owner, Text("SignalGenerator")), editor(owner), generator(owner.GetGenerator()) {
  SetControlType(style::kLookNoBackground);
  SetLayoutRatio(1, 1);
  // The generator's settings are the editor's state: the knobs on them keep none of their own.
  SetFlag(flags::kEnableSaveState, false);
  // The knobs edit the generator's own numbers; each number's present value is its default.
  editor.GetShapeMix().Bind(YDoubleRef::Bound(generator.Edited.Shape, true));
  // The fraction indices 0, 1 and 2 stand for custom depth, step depth and smoothness;
  // BuildNormalPanel relies on the same order for its knobs.
  editor.GetFraction(0).Bind(YDoubleRef::Bound(generator.Edited.EnvelopeDepth, true));
  editor.GetFraction(1).Bind(YDoubleRef::Bound(generator.Edited.StepDepth, true));
  editor.GetFraction(2).Bind(YDoubleRef::Bound(generator.Edited.Smoothness, true));
  teller = std::make_unique<YGeneratorChangeTeller>(generator);
  // Called when a sub-window has changed the generator. It uses the viewer and the harmonics
  // panel, which are made further down, so it must not run before construction is complete. The
  // axis holds the numbers 0 to n, hence n + 1 marks: with 32 harmonics it has 33, and any other
  // count means the number display and the axis are out of date.
  subWindows = std::make_unique<YGeneratorSubWindows>(*this, generator, [this] {
    YControlEventArgs args;
    OnGeneratorEdited(args);
    // The harmonic bars show what the harmonics generator made; an analysis sets the count.
    if (harmonics != nullptr &&
        harmonics->axis->GetCount() != std::clamp(generator.Count, 1, YSignalGenerator::kMaxHarmonics) + 1) {
      harmonics->countDisplay->Actualise();
      RebuildHarmonicAxis();
    }
    harmonicsPanel->Invalidate();
  });
  // The generator button is made along with the rest of the harmonics panel, so asking for the
  // button builds that panel if it is not there yet.
  subWindows->SetGeneratorButtonMaker([this] { Harmonics(); });
  // The generator's presets bar on the editor's caption row, above the mode bar: a normal row, as
  // the small one is lower than the bar's buttons.
  editor.SetCaption(YString(), kNormalCaption);
  presets = std::make_unique<YGeneratorPresets>(*this, editor, generator, [this] { OnPresetLoaded(); });
  BuildModeBar();
  // Both mode panels occupy the same area; UpdateModeControls decides which one is seen.
  auto* overlay = new YOverlayLayout(this, false);
  normalPanel = new YPanel(this, Text("ModeNormal"), false);
  harmonicsPanel = new YPanel(this, Text("ModeHarmonics"), false);
  for (YControl* panel : {normalPanel, harmonicsPanel}) panel->SetLayoutRatio(1, 1);
  normalPanel->SetHelpText(YLibraryGlobals::Get().GetText(Text("F_SignalGenerator_Normal")));
  harmonicsPanel->SetHelpText(YLibraryGlobals::Get().GetText(Text("F_SignalGenerator_Harmonics")));
  overlay->AddControl(*normalPanel);
  overlay->AddControl(*harmonicsPanel);
  BuildNormalPanel();
  // A count the harmonics panel does not offer is brought into its range now, made or not.
  generator.Count = std::clamp(generator.Count, 1, YSignalGenerator::kMaxHarmonics);
  // With a generator already in harmonics mode this also builds the harmonics content, which is
  // why the count is brought into range first.
  UpdateModeControls();
}

// The helpers go first, as they were given references to this control and the generator. The
// children are deleted here rather than by the base class, so the graphs disappear while the bars
// and the axis they point to, held by a member, still exist.
YSignalGeneratorPanels::~YSignalGeneratorPanels() {
  subWindows.reset();
  signalTypeMenu.reset();
  presets.reset();
  // The children may reach the generator while they go.
  DeleteChildren(0);
}

void YSignalGeneratorPanels::UpdatePlacement() {
  presets->UpdateBar();
  YControl::UpdatePlacement();
}

// Both mode buttons share one handler, which tells them apart by the control that raised the
// event. Convert stands between them as the step from a shape to its harmonics.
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

// Knob 0 is the shape and knobs 1 to 3 are the fractions 0 to 2. The later loops and tables depend
// on that numbering.
void YSignalGeneratorPanels::BuildNormalPanel() {
  auto* column = new YSideLayout(normalPanel, YSideLayout::kTop);
  auto* trackers = new YPanel(normalPanel, Text("Trackers"), false);
  trackers->SetLayoutRatio(1, 0);
  column->AddControl(*trackers);
  auto* trackersRow = new YSideLayout(trackers, YSideLayout::kTop);

  auto* shape = new YPanel(trackers, Text("Shape"), false);
  trackersRow->AddControl(*shape);
  // The row of the depth knobs and the advanced panel takes no share of a short width: its knobs
  // keep room for label and value.
  auto* depthRow = new YPanel(trackers, YString(), false);
  // Only the horizontal ratio becomes 0; the vertical one is kept.
  depthRow->SetLayoutRatio(0, depthRow->GetLayoutRatioY());
  trackersRow->AddControl(*depthRow);
  auto* rows = new YSideLayout(depthRow, YSideLayout::kTop);
  knobs[0] = new ShapeKnob(shape, &editor.GetShapeMix());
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
  // The row number is used three times: as the fraction index, as the knob index less one, and for
  // the first two rows as the sub-window to open. Row 1, for example, makes knobs[2] on the step
  // depth, inside the panel whose button opens window 1.
  const Depth depths[3] = {
      {"CustomShapeDepth", "Custom", "<name>Custom</name> controls the amount of the custom shape that is blended into "
                                     "the main shape."},
      {"StepDepth", "Step", "<name>Step</name> controls the amount of the step sequencer shape that is blended into "
                            "the main shape, which already holds the custom shape."},
      {"Smooth", "Smooth", "<name>Smooth</name> controls the amount of smoothing: jagged shapes, typically from the "
                           "step sequencer, can click when they modulate parameters."},
  };
  const char* editPanels[2] = {"Custom", "Step"};
  for (std::int32_t i = 0; i < 3; ++i) {
    // The custom shape and the step sequence each have an "Edit" button under their knob.
    YControl* holder = i < 2 ? subWindows->MakeEditPanel(depthRow, Text(editPanels[i]),
                                                         static_cast<YGeneratorSubWindows::Window>(i))
                             : depthRow;
    knobs[i + 1] = CreateLabeledKnob(holder, Text(depths[i].label), Text(depths[i].name), &editor.GetFraction(i), false);
    knobs[i + 1]->SetHelpText(Text(depths[i].help));
    if (holder != depthRow) {
      holder->SetClientControl(knobs[i + 1]);
      // The panel takes on its knob's ratios, so a knob with an "Edit" button stretches in the row
      // like the smoothness knob, which stands there without a panel.
      holder->SetLayoutRatio(knobs[i + 1]->GetLayoutRatioX(), knobs[i + 1]->GetLayoutRatioY());
    }
    rows->AddControl(holder != depthRow ? *holder : *knobs[i + 1]);
  }
  YControl* advanced = subWindows->MakeAdvancedPanel(depthRow);
  // The preset buttons join the advanced panel's last layout, so MakeAdvancedPanel has to return a
  // panel with at least one layout.
  presets->AddButtons(advanced, *advanced->GetLayouts().back());
  rows->AddControl(*advanced);
  using Change = YSignalGeneratorSettingChange;
  // Must list the settings in the order of the knobs, since entry i is what the teller reports for
  // knobs[i].
  const Change::Setting knobSettings[4] = {Change::Shape, Change::EnvelopeDepth, Change::StepDepth, Change::Smoothness};
  for (std::int32_t i = 0; i < 4; ++i) {
    knobs[i]->SetMinimalClientSize({kKnobSize, kKnobSize});
    // The commit handler is added before the teller, matching SelectShape, where the settings are
    // applied first and the changed setting is told afterwards.
    knobs[i]->Events().Changed.AddHandler(this, &YSignalGeneratorPanels::OnGeneratorEdited);
    teller->Watch(*knobs[i], knobSettings[i]);
  }

  viewer = new YSignalGeneratorViewer(normalPanel, Text("Viewer"));
  viewer->SetControlType(style::kLookNoBackground);
  viewer->SetMinimalClientSize({0, kViewerHeight});
  viewer->SetLayoutRatio(1, 1);
  viewer->SetGenerator(&generator);
  // The viewer receives a pointer to the edited phase itself, so a phase changed there needs only
  // the usual commit to take effect.
  viewer->SetPhase(&generator.Edited.Phase);
  viewer->Events().Changed.AddHandler(this, &YSignalGeneratorPanels::OnGeneratorEdited);
  teller->Watch(*viewer, Change::Phase);
  viewer->Events().RightClick.AddHandler(this, &YSignalGeneratorPanels::OnSignalTypeMenu);
  // Double-clicking the shape knob opens the same shape menu as right-clicking the viewer, and
  // Ctrl resets the phase from either place.
  knobs[0]->Events().DoubleClick.AddHandler(this, &YSignalGeneratorPanels::OnSignalTypeMenu);
  normalPanel->SetClientControl(viewer);
}

// Returns the harmonics content, building it on the first call. Code that merely refreshes should
// test the member instead, or it would build the panel for an editor that stays in normal mode.
YSignalGeneratorPanels::HarmonicsContent& YSignalGeneratorPanels::Harmonics() {
  if (harmonics != nullptr) return *harmonics;
  // Declared outside the try block so that, when building fails, the half-made graphs are deleted
  // in the handler while the bars and the axis they refer to are still alive.
  auto made = std::make_unique<HarmonicsContent>();
  try {
    BuildHarmonicsPanel(*made);
  } catch (...) {
    // Nothing half made stays: the next need builds it again.
    harmonicsPanel->DeleteChildren(0);
    harmonicsPanel->DeleteLayouts();
    throw;
  }
  // The member must be set before the axis is rebuilt: RebuildHarmonicAxis calls Harmonics()
  // itself and would otherwise start building again without end.
  harmonics = std::move(made);
  RebuildHarmonicAxis();
  // Made after the window's layout: measured now, as that layout would have, and in the tab order.
  if (GetWindow()->HasFlag(flags::kLaidOut)) {
    harmonicsPanel->ComputeMinimalSizes();
    BuildTabRing();
  }
  return *harmonics;
}

// Works only on the content passed in. The member is still null here, so nothing in this method
// may call Harmonics().
void YSignalGeneratorPanels::BuildHarmonicsPanel(HarmonicsContent& content) {
  // The count and the buttons in a column on the left, the two graphs beside it.
  YControl* bar = harmonicsPanel;
  auto* column = new YSideLayout(bar, YSideLayout::kLeft);

  // The value is bound to the generator's count, so the count has already changed when
  // OnHarmonicCountChanged runs.
  auto* harmonicCount = new YIntValue(generator.Count);  // owned by its display
  harmonicCount->Min = 1;
  harmonicCount->Max = YSignalGenerator::kMaxHarmonics;
  harmonicCount->Default = 32;
  auto* countRow = new YPanel(bar, YString(), false);
  countRow->SetLayoutRatio(0, 0);
  new YSideLayout(countRow, YSideLayout::kLeft);
  auto* countDisplay = new YValueButton(countRow, Text("Harmonics"), harmonicCount, true);
  content.countDisplay = countDisplay;
  countDisplay->SetLayoutBorder({8, countDisplay->GetLayoutBorder().height});
  countDisplay->SetHelpText(Text("<name>Harmonics</name> sets the number of harmonics the generator sums."));
  countDisplay->Events().Changed.AddHandler(this, &YSignalGeneratorPanels::OnHarmonicCountChanged);
  YControl::AddLabelledControl(*countRow, Text("Harmonics"), *countDisplay);
  column->AddControl(*countRow);

  auto* spacer = new YControl(bar, YString());
  spacer->SetMinimalClientSize({8, 8});
  spacer->SetLayoutRatio(0, 0);
  column->AddControl(*spacer);

  YButton* generatorButton = subWindows->MakeGeneratorButton(bar);
  generatorButton->SetMinimalClientSize({32, 0});
  // The text as well: a style without icons still shows the button.
  auto* randomButton = new YButton(
      bar, Text("Random"),
      YCaption::FromTextAndIcon("Random", static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(Text("randomize"))),
                                YCaption::kIconLeft),
      this, &YSignalGeneratorPanels::OnRandomHarmonics);
  randomButton->SetHelpText(Text("<name><img icon=randomize> Randomize</name> selects random parameters for the "
                                 "harmonics generator for an instant random sound character; holding "
                                 "<control>Ctrl</control> only slightly modifies the existing generator settings."));
  content.randomButton = randomButton;
  for (YButton* button : {generatorButton, randomButton}) {
    button->SetLayoutBorder({2, 2});
    column->AddControl(*button);
  }

  column->AddControl(*presets->MakeButtonPanel(bar));

  // One axis serves both graphs, so their harmonic numbers cannot differ.
  content.axis = std::make_unique<YLabelAxis>();
  // Each graph beside its name, the names in one column: both plots span the same pixels.
  auto* graphs = new YGridLayout(harmonicsPanel, 2);
  graphs->SetVerticalFill(true);
  struct Graph {
    const char* name;
    const char* label;
    const char* help;
    float* values;
  };
  // The bars edit the generator's edited arrays in place. The order is fixed:
  // OnHarmonicBarsChanged takes bars[1] for the phases and anything else for the levels.
  const Graph kinds[2] = {
      {"Magnitudes", "Level",
       "<name>Magnitudes</name> graph shows the levels of the individual harmonics. The highlighted bars are the "
       "octaves, that is the 1st, 2nd, 4th, 8th harmonic and so on.",
       generator.EditedHarmonics.Magnitudes},
      {"Phases", "Phase",
       "<name>Phases</name> graph shows the phases of the individual harmonics. The highlighted bars are the "
       "octaves, that is the 1st, 2nd, 4th, 8th harmonic and so on.",
       generator.EditedHarmonics.Phases},
  };
  for (std::int32_t i = 0; i < 2; ++i) {
    auto* graph = new YGraphEditor(harmonicsPanel, Text(kinds[i].name));
    content.graphs[i] = graph;
    // Without zoom the two graphs cannot drift apart, and bar i stays at the same horizontal place
    // in both.
    graph->SetOption(YGraphEditor::kZoomX, false);
    graph->SetOption(YGraphEditor::kZoomY, false);
    // The harmonic numbers once, under the lower graph.
    graph->SetOption(YGraphEditor::kLabelsX, i == 1);
    graph->X.Subdivisions = graph->Y.Subdivisions = 0;
    graph->SetControlType(style::kLookNoBackground);
    graph->SetLayoutRatio(1, 1);
    graph->SetHelpText(Text(kinds[i].help));
    content.bars[i] = std::make_unique<YHarmonicBarsDisplay>();
    YHarmonicBarsDisplay& bars = *content.bars[i];
    bars.Values = kinds[i].values;
    // A pointer rather than a number, so the bars refer to the present count and need no setting
    // up again when it changes.
    bars.Count = &generator.Count;
    bars.Changed.AddHandler(this, &YSignalGeneratorPanels::OnHarmonicBarsChanged);
    graph->AddGraph(bars, true);
    auto* name = new YStatic(harmonicsPanel, Text("GraphName"),
                             YCaptionRef(Text(kinds[i].label), YCaption::kSingleLineCentred), false);
    name->SetLayoutRatio(0, 1);
    name->SetHelpText(Text(kinds[i].help));
    // The grid has two columns, so each pass fills one row: the name first, then its graph.
    graphs->AddControl(*name);
    graphs->AddControl(*graph);
  }
}

// Numbers the axis anew for the present count. The graphs let go of the axis before its labels are
// cleared and get it back only when the list is complete, so neither refers to it while it is half
// filled.
void YSignalGeneratorPanels::RebuildHarmonicAxis() {
  HarmonicsContent& shown = Harmonics();
  YLabelAxis& axis = *shown.axis;
  for (YGraphEditor* graph : shown.graphs) graph->X.Axis = nullptr;
  {
    // The label axis requires its lock during changes; the inner block releases it before the
    // graphs take the axis again.
    YLocker locker(&axis.GetLock());
    axis.ClearLabels();
    // A stored count may lie outside what the panel offers.
    const std::int32_t n = std::clamp(generator.Count, 1, YSignalGenerator::kMaxHarmonics);
    // Spreads the numbers 0 to n evenly over positions 0 to 1. With n = 4 they stand at 0, 0.25,
    // 0.5, 0.75 and 1. The clamp above keeps n at 1 or more, so the division is always defined.
    for (std::int32_t i = 0; i <= n; ++i)
      axis.AddLabel(static_cast<double>(i) / n, FormatInteger(i, 10, 0, u' '));
  }
  for (YGraphEditor* graph : shown.graphs) graph->X.Axis = &axis;
  Invalidate();
}

std::int32_t YSignalGeneratorPanels::OnHarmonicCountChanged(YControlEventArgs&) {
  CommitHarmonicEdit();
  RebuildHarmonicAxis();
  ExecuteOnChange(editor);
  return 0;
}

std::int32_t YSignalGeneratorPanels::OnRandomHarmonics(YControlEventArgs&) {
  // Ctrl: small steps from the present settings.
  RandomizeHarmonics(generator, (GetKeyModifiers() & YInputEvent::kControl) != 0 ? 0.1 : 1.0);
  // The harmonics generator window shows the settings that were just replaced, so it is refreshed
  // if it has been made.
  if (YControl* shown = subWindows->GetHarmonicsGenerator()) shown->Actualise();
  CommitHarmonicEdit();
  ExecuteOnChange(editor);
  return 0;
}

// Serves both graphs. The edit is applied first, then the single element is reported by array and
// bar number, and the editor's change comes last.
std::int32_t YSignalGeneratorPanels::OnHarmonicBarsChanged(YBarChange& change) {
  CommitHarmonicEdit();
  // The bar's own parameter, where there is one, tells the host.
  YSignalGeneratorElementChange element;
  element.array = change.display == Harmonics().bars[1].get() ? YSignalGeneratorElementChange::HarmonicPhases
                                                              : YSignalGeneratorElementChange::HarmonicLevels;
  element.index = change.bar;
  generator.ElementChangedEvent.ExecuteImmediately(element);
  ExecuteOnChange(editor);
  return 0;
}

// Repaints but does not raise the editor's change; callers do that after refreshing whatever else
// depends on the edit.
void YSignalGeneratorPanels::CommitHarmonicEdit() {
  // Harmonic edits are heard at once, also with a parameter owner.
  CommitGeneratorEdit();
  Invalidate();
}

// Brings buttons and panels into line with the generator's mode. It does not lay anything out, so
// callers that may have switched panels call RefreshLayout afterwards.
void YSignalGeneratorPanels::UpdateModeControls() {
  const std::int32_t mode = generator.Mode;
  // The content has to exist before the panel becomes visible, or the harmonics mode would open
  // empty.
  if (mode == 1) Harmonics();
  normalButton->SetSwitched(mode == 0);
  normalPanel->SetVisible(mode == 0);
  harmonicsButton->SetSwitched(mode == 1);
  harmonicsPanel->SetVisible(mode == 1);
  convertButton->SetEnabled(mode == 0);
}

// The settings are applied before the table is updated, so that the table follows the new values.
// It neither repaints nor notifies, which lets callers add just what their edit needs.
void YSignalGeneratorPanels::CommitGeneratorEdit() {
  generator.ApplyEditedSettings();
  generator.UpdateTable();
}

// Shows the generator's present state after it was changed from outside. It applies nothing and
// raises no change event, so it may be called without causing another edit.
void YSignalGeneratorPanels::Actualise() {
  // A loaded state may name another preset.
  presets->UpdateBar();
  Invalidate();
  for (YKnob* knob : knobs) knob->Actualise();
  // Content not yet made is passed over; if the mode calls for it, UpdateModeControls builds it
  // below with a fresh axis.
  if (harmonics != nullptr) {
    harmonics->countDisplay->Actualise();
    RebuildHarmonicAxis();
  }
  UpdateModeControls();
}

// Any sender other than the harmonics button selects the normal mode.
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
  // Reads the mode back from the generator, so the panel shown is the one for the mode the
  // conversion leaves.
  UpdateModeControls();
  RefreshLayout();
  ExecuteOnChange(editor);
  return 0;
}

std::int32_t YSignalGeneratorPanels::OnShapeButton(YControlEventArgs& args) {
  for (std::int32_t i = 0; i < 4; ++i)
    if (args.control == quickButtons[i]) SelectShape(kQuickShapes[i]);
  return 0;
}

// Sets the shape without going through the knob. The knob therefore raises no change of its own,
// and this method has to tell the setting and refresh the knob itself. A whole number selects one
// pure shape, while 2.5 would be an even mix of shapes 2 and 3.
void YSignalGeneratorPanels::SelectShape(double shape) {
  generator.Edited.Shape = shape;
  CommitGeneratorEdit();
  teller->Tell(YSignalGeneratorSettingChange::Shape);
  knobs[0]->Actualise();
  Invalidate();
  ExecuteOnChange(editor);
}

// The common handler for the knobs and the viewer, also called with empty arguments after a
// sub-window's change, so it must not rely on them.
std::int32_t YSignalGeneratorPanels::OnGeneratorEdited(YControlEventArgs&) {
  CommitGeneratorEdit();
  viewer->Invalidate();
  ExecuteOnChange(editor);
  return 0;
}

// Draws a shape's icon on first request and keeps it, so later menus reuse the bitmap. The index
// is not checked here; it must be from 0 to ShapeCatalogue::kCount - 1.
const std::shared_ptr<YBitmap>& YSignalGeneratorPanels::ShapeIcon(std::int32_t shape) {
  std::shared_ptr<YBitmap>& icon = shapeIcons[shape];
  if (icon != nullptr) return icon;
  YStyle* scaled = GetStyle();
  // Setting the lowest bit makes both sides odd: unscaled, 60 by 40 becomes 61 by 41. An odd
  // height has a true middle row for the zero line.
  const std::int32_t w = (scaled != nullptr ? scaled->ScaleX(60) : 60) | 1;
  const std::int32_t h = (scaled != nullptr ? scaled->ScaleY(40) : 40) | 1;
  icon = std::make_shared<YBitmap>(YSize{w, h});
  YDrawerToYBitmap drawer(scaled, this, icon.get());
  const std::uint32_t c = scaled != nullptr ? scaled->GetColor(style::kColorShape, this, GetDrawState()) : 0xFFFFFFFFu;
  const std::uint32_t rgb = c & 0x00FFFFFFu;
  // Starts with zero alpha but the shape's own colour, written by copying so that nothing of the
  // bitmap's earlier content remains.
  drawer.FillRectangle({0, 0, w - 1, h - 1}, rgb, kPaintCopy);
  const float* t = ShapeCatalogue::Get().Shapes[shape];
  const std::int32_t yc = h / 2;
  // Half the even part of the height. With h = 41 the middle row is 20 and the amplitude 20, so a
  // sample of 1 lands on row 0 and a sample of -1 on row 40.
  const double a = (h & ~1) * 0.5;
  std::vector<YPointF> points;
  points.reserve(static_cast<std::size_t>(w) + 2);
  // The outline begins at the last sample and ends, past the right edge, at the first one. A shape
  // that jumps where its period repeats thus shows the jump as an upright line at the left.
  points.push_back({0.0, yc - t[ShapeCatalogue::kLength - 1] * a});
  // About a quarter of the colour's opacity for the filled area: an alpha of 255 gives 256 >> 2 =
  // 64.
  const std::uint32_t faint = rgb | ((((c >> 24) + 1) >> 2 & 0x7Fu) << 24);
  for (std::int32_t x = 0; x < w; ++x) {
    // Takes the sample nearest to this column. The remainder folds an index rounded up to kLength
    // back to 0, which keeps the access inside the table.
    const std::int32_t k =
        static_cast<std::int32_t>(std::lround(static_cast<double>(x) * ShapeCatalogue::kLength / w)) % ShapeCatalogue::kLength;
    const double y = yc - t[k] * a;
    points.push_back({static_cast<double>(x), y});
    const auto row = static_cast<std::int32_t>(std::lround(y));
    // Fills from the zero line to the curve. The curve may lie on either side, so the two rows are
    // put in order first.
    drawer.FillRectangle({x, std::min(yc, row), x, std::max(yc, row)}, faint, kPaintOverlay);
  }
  points.push_back({static_cast<double>(w), yc - t[0] * a});
  // Drawn after all columns, so the opaque outline lies on top of the faint fill.
  drawer.PolyLineF(points, YPen{rgb | 0xFF000000u, 1, kPaintOverlay}, YPoint{});
  return icon;
}

// Opens the menu of shapes, or with Ctrl held resets the phase to 0 and opens nothing. The reset
// bypasses the viewer's own change event, so the phase is told explicitly.
std::int32_t YSignalGeneratorPanels::OnSignalTypeMenu(YControlEventArgs&) {
  if ((GetKeyModifiers() & YInputEvent::kControl) != 0) {
    generator.Edited.Phase = 0.0;
    CommitGeneratorEdit();
    teller->Tell(YSignalGeneratorSettingChange::Phase);
    viewer->Invalidate();
    ExecuteOnChange(editor);
    return 0;
  }
  // Replaces the menu from an earlier call, which is kept until then.
  signalTypeMenu = std::make_unique<YPopupMenu>(*this, Text("SignalTypeMenu"));
  signalTypeMenu->SetColumnCount(4);
  // Each item carries its shape number as its value, and that number comes back through OnEvent.
  for (std::int32_t i = 0; i < ShapeCatalogue::kCount; ++i) {
    YCaptionRef caption =
        MakeIconTextCaption(YString::FromLatin1(ShapeCatalogue::Get().Names[i]), ShapeIcon(i), YCaption::kIconAbove);
    YCaption& own = caption.Edit();
    own.SetBorders({8, 8});
    own.Alignment = 0x19;
    signalTypeMenu->AddItem(std::make_unique<YMenuItem>(caption, i));
  }
  signalTypeMenu->Show();
  // The choice comes back to this control as a window result.
  signalTypeMenu->PrepareAsRoot(this);
  return 0;
}

// Handles only the window result of the present shape menu, recognised by the menu's address in
// the first argument; everything else goes to the base class.
std::int32_t YSignalGeneratorPanels::OnEvent(YInputEvent* event) {
  if (event->type != YInputEvent::kWindowResult || signalTypeMenu == nullptr ||
      event->firstArgument != static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(signalTypeMenu.get())))
    return YControl::OnEvent(event);
  // The choice is read before the menu is closed. A menu left without a choice gives -1, which
  // OnSignalTypeChosen ignores. The menu object itself stays until the next one replaces it or the
  // panels are destroyed.
  const std::int32_t chosen =
      event->secondArgument == YPopupMenu::kChosen ? signalTypeMenu->GetChosenValue() : -1;
  signalTypeMenu->CloseWindow();
  OnSignalTypeChosen(chosen);
  return 1;
}

void YSignalGeneratorPanels::OnSignalTypeChosen(std::int32_t shape) {
  // Only the menu's own numbers are shapes.
  if (shape >= 0 && shape < ShapeCatalogue::kCount) SelectShape(shape);
}

std::int32_t YSignalGeneratorPanels::StorePreset(YXMLItem& node) { return generator.StorePreset(node) ? 1 : 0; }

// Returns false when the generator throws a YException, with the controls left untouched; other
// exceptions pass through. On success the values are corrected first, then applied, then shown.
// The editor's change is not raised here but in OnPresetLoaded.
bool YSignalGeneratorPanels::RestorePreset(YXMLItem& node) {
  try {
    generator.RestorePreset(node);
  } catch (const YException&) {
    // The generator put back what it had.
    return false;
  }
  // A preset is outside input: what the knobs and the count show stays in their ranges.
  YSignalGenerator::ShapeSettings& edited = generator.Edited;
  // The finite test is needed because std::clamp lets a NaN through. A stored shape of 17.2
  // becomes 15, while NaN or infinity becomes 5. In the same way a fraction of 1.4 becomes 1, and
  // one that is not finite becomes 0.
  edited.Shape = std::isfinite(edited.Shape) ? std::clamp(edited.Shape, 0.0, 15.0) : 5.0;
  for (double* fraction : {&edited.EnvelopeDepth, &edited.StepDepth, &edited.Smoothness})
    *fraction = std::isfinite(*fraction) ? std::clamp(*fraction, 0.0, 1.0) : 0.0;
  // The phase only has to be finite; it is not limited to a range here.
  if (!std::isfinite(edited.Phase)) edited.Phase = 0.0;
  generator.Count = std::clamp(generator.Count, 1, YSignalGenerator::kMaxHarmonics);
  CommitGeneratorEdit();
  Actualise();
  return true;
}

// The table is updated after the generator's own hook, so that it takes in whatever the hook
// changed.
void YSignalGeneratorPanels::PresetHook() {
  generator.PresetHook();
  generator.UpdateTable();
}

// Runs once the presets have loaded one. The preset may have brought another mode and so another
// panel, hence the new layout before the editor's change is raised.
void YSignalGeneratorPanels::OnPresetLoaded() {
  Actualise();
  viewer->Invalidate();
  RefreshLayout();
  ExecuteOnChange(editor);
}

// Sets, applies and shows a mode without raising the editor's change. The help export uses it to
// go back to the mode it found.
void YSignalGeneratorPanels::ShowMode(std::int32_t mode) {
  generator.Mode = mode;
  CommitGeneratorEdit();
  Actualise();
  RefreshLayout();
}

// Exports the harmonics panel's help whatever the present mode. The generator is converted and the
// panels are refreshed and laid out first, so that the controls built on demand are there to be
// described. The former mode is put back on success and also when the export throws, before the
// exception is passed on.
void YSignalGeneratorPanels::ExportSubWindowHelp(YHelpExport& help) {
  const std::int32_t mode = generator.Mode;
  generator.ConvertToHarmonics();
  Actualise();
  RefreshLayout();
  try {
    // In place: a section beside the normal panel's, not a level below it.
    ShowHelpSubWindow(*harmonicsPanel, help, YString("#"), 0, false);
  } catch (...) {
    ShowMode(mode);
    throw;
  }
  ShowMode(mode);
}
