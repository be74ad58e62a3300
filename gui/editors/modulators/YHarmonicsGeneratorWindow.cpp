/*
 * Edits the generator's harmonic settings through knobs bound directly to them, and analyses one
 * period of a loaded sample. A plain knob leads to UpdateHarmonics, which regenerates the
 * harmonics and tells the owner; averaging, detection mode and the position marker go through
 * OnAnalyse first. When settings are replaced as a whole, by Cancel, a preset or a random preset,
 * SettingsReplaced brings controls, harmonics and visibility back in step. The sample and the
 * analysed period live in the generator, and the graphs get copies of them.
 */
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"

#include <algorithm>
#include <cmath>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/LoadAudioFile.h"
#include "foundation/math/SharedRandomState.h"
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
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/modulators/GeneratorSettingValue.h"
#include "gui/styles/StyleVocabulary.h"
#include "plugin/base/YPresetServices.h"
#include "storage/files/YFile.h"
#include "storage/store/YStoreContext.h"
#include "values/EnumerationLists.h"
#include "values/YEnumValue.h"
#include "values/YNormalizedDragValue.h"
#include "values/YRootCurveValue.h"
#include "values/YPercentValue.h"

namespace {

constexpr std::int32_t kGraphCaption = 1;
constexpr std::int32_t kMarkerColor = 2;
constexpr std::int32_t kHarmonicsKnobSize = 48;
constexpr std::int32_t kLogRows = 2;
// The graphs' level range in percent: room over the full-scale period, whose peaks would lie on
// the plot's edges.
constexpr std::int32_t kLevelPercent = 120;
// A full-scale peak of 1.0 thus lies at 1 / 1.2, about 83% of the way from the middle of the graph
// to its edge.
constexpr double kLevelRange = kLevelPercent / 100.0;

// A percent knob whose arc starts at 0.
YPercentValue* Percent(double& setting, double min, double max, double defaultValue) {
  YPercentValue* value = MakeSettingValue<YPercentValue>(setting, min, max, defaultValue);
  // Set after the limits are known, because the normalised place of 0 depends on them: the start
  // of the travel for a range from 0 to 1, inside it for -1 to 1.
  value->Centre = value->ToNormalized(0.0);
  return value;
}

// 1 to 256 analysis passes, "{0.1}x"; the knob's position is the square root of the value's, so
// small counts get most of the travel, and a step moves the position by a 4000th.
class AveragingValue : public YPositionCurveOf<YNormalizedDragValue, YPositionCurve::SquareRoot> {
 public:
  explicit AveragingValue(double& passes) : YPositionCurveOf(passes, 1.0, 256.0) {
    Format = "{0.1}x";
    Default = 1.0;
    // A stored count outside the range is brought in as soon as the value is made, before a knob
    // shows it.
    Assign(std::clamp(Get(), 1.0, 256.0));
  }
};

void CopySample(const YSampleBuffer& from, YSampleBuffer& to) {
  // Shapes the target first, since the loop writes straight into its channels. The two buffers
  // must be different objects.
  to.Allocate(from.GetChannelCount(), from.GetLength());
  for (std::int32_t c = 0; c < from.GetChannelCount(); ++c)
    std::copy(from.GetChannel(c), from.GetChannel(c) + from.GetLength(), to.GetChannel(c));
  to.SetSampleRate(from.GetSampleRate());
  to.SetName(from.GetName());
}

YString PercentText(const YGraphEditor&, double fraction) {
  return StartFormat("{0.1}%").ArgDouble(fraction * 100.0).GetResult();
}

// A position in the sample: 0 to 1, 0 for what is no number.
double UnitPosition(double position) { return std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0; }

bool HoldsSample(const YSampleBuffer& buffer) { return buffer.GetChannelCount() > 0 && buffer.GetLength() > 0; }

// The pictures render on the worker pool from a sample nobody changes: a copy of the generator's.
std::shared_ptr<const YSampleBuffer> Snapshot(const YSampleBuffer& buffer) {
  // Null stands for "no sample", which RememberSettings keeps and RevertSettings tells apart from
  // a real period.
  if (!HoldsSample(buffer)) return nullptr;
  auto copy = std::make_shared<YSampleBuffer>();
  CopySample(buffer, *copy);
  return copy;
}

// What Cancel puts back, between the generator and the window's saved copy (the same names).
template <class From, class To>
void CopyCancelledState(const From& from, To& to) {
  // Used in both directions, so a setting that Cancel must restore needs a field of the same name
  // in the saved copy and a line here. The analysed period is kept apart in savedPeriod, and the
  // sample itself is not copied: RevertSettings reads it again from its path.
  to.EditedHarmonics = from.EditedHarmonics;
  to.Seed = from.Seed;
  to.Count = from.Count;
  to.SamplePosition = from.SamplePosition;
  to.SampleAveraging = from.SampleAveraging;
  to.DetectionMode = from.DetectionMode;
  to.SampleFilePath = from.SampleFilePath;
  to.SampleAvailable = from.SampleAvailable;
  std::ranges::copy(from.SampleMagnitudes, to.SampleMagnitudes);
  std::ranges::copy(from.SamplePhases, to.SamplePhases);
  to.AnalysisMessage = from.AnalysisMessage;
}

using Harmonics = YSignalGenerator::HarmonicSettings;
using Change = YSignalGeneratorSettingChange;

struct KnobRow {
  const char* name;
  const char* caption;
  double Harmonics::*setting;
  Change::Setting change;
  double min;
  double max;
  double defaultValue;
  const char* help;
};

// AddKnobRows makes the knobs in the order of the rows.
constexpr KnobRow kGeneratorKnobs[] = {
    {"Harmonicity", "Harmonicity", &Harmonics::Harmonicity, Change::Harmonicity, -1.0, 1.0, 0.5,
     "<name>Harmonicity</name> balances natural harmonics against inharmonic ones. The octaves (harmonics 2 and 4) "
     "are the most natural, the 3rd (an octave and a fifth) is still harmonic, the 5th (two octaves and a major "
     "third) less so, and higher ones ring.<p>At 100% only octaves are allowed; lower values allow more inharmonic "
     "frequencies, 0% allows all of them, and values below 0% prefer the inharmonic ones."},
    {"Slope", "Slope", &Harmonics::Slope, Change::Slope, -1.0, 1.0, -0.5,
     "<name>Slope</name> sets the level of the higher harmonics against the lower ones: equal at 0%, darker below "
     "and brighter above."},
    {"Fullness", "Fullness", &Harmonics::Fullness, Change::Fullness, 0.0, 1.0, 0.5,
     "<name>Fullness</name> sets how many harmonics are generated: few near 0% for a clear sound, more for a rich "
     "timbre."},
    {"FundamentalMinimum", "Fundamental", &Harmonics::FundamentalMinimum, Change::FundamentalMinimum, 0.0, 1.0,
     0.75,
     "<name>Fundamental</name> sets the least level of the fundamental, the 1st harmonic, which carries the pitch."},
};

constexpr KnobRow kPostProcessorKnobs[] = {
    {"Sharpen", "Sharpen", &Harmonics::Sharpen, Change::Sharpen, -1.0, 1.0, 0.0,
     "<name>Sharpen</name> is a soft compressor and expander of the harmonics: below 0% it weakens the quiet ones, "
     "above 0% it strengthens them."},
    {"Noise", "Noise", &Harmonics::Noise, Change::Noise, 0.0, 1.0, 0.0,
     "<name>Noise</name> adds noise to the timbre for dirtier, richer results."},
    {"Clean", "Clean", &Harmonics::Clean, Change::Clean, 0.0, 1.0, 0.0,
     "<name>Clean</name> is a gate threshold: harmonics below it are removed."},
    {"Compress", "Compress", &Harmonics::Compress, Change::Compress, 0.0, 1.0, 0.0,
     "<name>Compress</name> lifts the quiet harmonics and keeps the loud ones."},
    {"Harmonize", "Harmonize", &Harmonics::Harmonize, Change::Harmonize, 0.0, 1.0, 0.0,
     "<name>Harmonize</name> creates higher harmonics from the existing ones, turning rich inharmonic timbres into "
     "similarly rich harmonic ones."},
};

// Searches depth first, testing a child before its descendants, and returns the first match. Two
// controls of the same name under the window would hide one from the search. The control passed in
// is not tested itself.
YControl* FindNamed(YControl& control, const YString& name) {
  for (YControl* child : control.GetChildren()) {
    if (child->GetName() == name) return child;
    if (YControl* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void RandomizeHarmonics(YSignalGenerator& generator, double amount) {
  // Randomize changes the settings, so the harmonics are generated after it to match them. This
  // works without a window.
  generator.Randomize(amount);
  generator.GenerateHarmonics(generator.EditedHarmonics);
}

YString YHarmonicsGeneratorWindow::PositionMarker::ValueToText(double value, YDisplayElementOwner& owner) const {
  // Takes the format of the graph's own axis, so a position of 0.25 reads as a percentage there.
  // Any other owner gets the marker's standard text.
  if (auto* graph = dynamic_cast<YGraphEditor*>(&owner)) return graph->X.Format(*graph, value);
  return YVerticalMarker::ValueToText(value, owner);
}

YHarmonicsGeneratorWindow::YHarmonicsGeneratorWindow(YControl& owner, YSignalGenerator& edited)
    : YGeneratorToolWindow(owner, edited, "SignalGenerator_Harmonics_Generator", "Harmonics generator",
                           "Analyse audio file"),
      analysisSample(edited.AnalysisSample),
      period(edited.AnalysisResultSample) {
  SetHelpText(Text("<name>Harmonics generator</name> generates harmonics-based timbres. It can also analyse a "
                   "sample file and extract its harmonics."));
  positionMarker.StyleColorIndex = kMarkerColor;
  positionMarker.Opacity = 0.9f;
  // The marker writes straight into the generator, so by the time OnMarkerChanged runs the new
  // position is already there for the analysis.
  positionMarker.Value = &generator.SamplePosition;
  generator.SamplePosition = UnitPosition(generator.SamplePosition);
  positionMarker.Changed.AddHandler(this, &YHarmonicsGeneratorWindow::OnMarkerChanged);
  levelAxis.SetPercent(-kLevelPercent, kLevelPercent, 50);

  // The returned button may be null, and then the window has no Cancel action.
  cancelButton = AddOkButton(0, nullptr);
  if (cancelButton != nullptr) cancelButton->AddActionHandler(this, &YHarmonicsGeneratorWindow::RevertSettings);
  AttachPresets("YOscillator_HarmonicGenerator");

  auto* column = new YSideLayout(this, YSideLayout::kTop);
  BuildGenerator(*column);
  BuildPostProcessor(*column);
  BuildAnalyzer();
  // When the settings are changed elsewhere and the generator announces it, the controls are
  // brought up to date without regenerating the harmonics.
  generator.RefreshEvents[YSignalGenerator::HarmonicsSettings].AddHandler(
      this, &YHarmonicsGeneratorWindow::Actualise);
  // Comes after the controls are built, because building already brings the position, the
  // averaging and the detection mode into range; Cancel then returns to values the controls can
  // show. RefreshAnalyzer follows last since it touches parts that the build steps create.
  RememberSettings();
  RefreshAnalyzer();
}

YHarmonicsGeneratorWindow::~YHarmonicsGeneratorWindow() {
  // The graphs hold the marker and the pictures, which go after them.
  DeleteTree();
}

YKnob* YHarmonicsGeneratorWindow::AddKnob(YControl& panel, const char* name, const char* caption, YValue* value,
                                          const char* help, bool analyse) {
  YKnob* knob = panel.AddLabeledEditor(YCaptionRef(Text(caption), YCaption::kSingleLineCentred), Text(name), value,
                                       true);
  knob->SetHelpText(Text(help));
  // As the editor's knobs: a style that measures no dial still shows one.
  knob->SetMinimalClientSize({kHarmonicsKnobSize, kHarmonicsKnobSize});
  // Collected so that Actualise can clamp all knob values in one pass.
  knobs.push_back(knob);
  // A knob that alters how the sample is read needs a new analysis; for the others it is enough to
  // regenerate from the analysis at hand.
  if (analyse) {
    knob->Events().Changed.AddHandler(this, &YHarmonicsGeneratorWindow::OnAnalyse);
  } else {
    knob->Events().Changed.AddHandler(this, &YHarmonicsGeneratorWindow::UpdateHarmonics);
  }
  return knob;
}

template <class Rows>
void YHarmonicsGeneratorWindow::AddKnobRows(YControl& panel, const Rows& rows) {
  for (const KnobRow& row : rows) {
    // The member pointer picks the setting inside EditedHarmonics, and the knob's value is bound
    // to it, so turning the knob edits the generator directly.
    YKnob* knob = AddKnob(panel, row.name, row.caption,
                          Percent(generator.EditedHarmonics.*row.setting, row.min, row.max, row.defaultValue),
                          row.help, false);
    teller.Watch(*knob, row.change);
  }
}

void YHarmonicsGeneratorWindow::BuildGenerator(YLayout& column) {
  auto* panel = new YPanel(this, Text("Generator"), true);
  panel->SetCaption(Text("Generator"), kNormalCaption);
  panel->SetHelpText(Text("<name>Generator</name> panel's parameters change the harmonics, but only the "
                          "<reference>Random seed</reference> button changes their structure completely; the "
                          "others tweak it."));
  column.AddControl(*panel);
  auto* bottom = new YSideLayout(panel, YSideLayout::kBottom);
  new YGridLayout(panel, 4);
  AddKnobRows(*panel, kGeneratorKnobs);
  // The handler draws the seed; the button itself holds no value.
  seedButton = new YButton(panel, Text("NewSeed"), YCaptionRef(Text("Random seed"), YCaption::kSingleLineCentred),
                           this, &YHarmonicsGeneratorWindow::OnNewSeed);
  seedButton->SetHelpText(Text("<name>Random seed</name> draws a new series of harmonics: a whole new timbre."));
  seedButton->SetLayoutBorder({2, 2});
  bottom->AddControl(*seedButton);
}

void YHarmonicsGeneratorWindow::BuildPostProcessor(YLayout& column) {
  auto* panel = new YPanel(this, Text("PostProcessor"), true);
  panel->SetCaption(Text("Post-processor"), kNormalCaption);
  panel->SetHelpText(Text("<name>Post-processor</name> panel transforms the series of harmonics that the generator "
                          "and the sample analyzer create, mixed by <reference>Sample ratio</reference>."));
  column.AddControl(*panel);
  new YGridLayout(panel, 4);
  // These settings act on the same EditedHarmonics as the generator's knobs and run through the
  // same UpdateHarmonics.
  AddKnobRows(*panel, kPostProcessorKnobs);
}

void YHarmonicsGeneratorWindow::BuildAnalyzer() {
  auto* panel = new YPanel(this, Text("SampleAnalyzer"), true);
  panel->SetCaption(Text("Sample analyzer"), kNormalCaption);
  panel->SetHelpText(Text("<name>Sample analyzer</name> analyses one period of the loaded sample at a position "
                          "and makes harmonics of it, combined with the generator's by <reference>Sample "
                          "ratio</reference>. Without a sample the analyzer is off.<p>The sample itself is not "
                          "stored with the settings, only its path and the analysed harmonics: without the file "
                          "the last harmonics stay in use, and the analysis cannot be changed."));
  SetClientControl(panel);
  auto* top = new YSideLayout(panel, YSideLayout::kTop);
  // The knobs in a row of their own over the button.
  auto* settings = new YPanel(panel, Text("AnalyzerSettings"), false);
  top->AddControl(*settings);
  new YGridLayout(settings, 6);
  // Passes false for the analysis: the ratio only weighs generated against analysed harmonics, so
  // the costly step is not repeated while the knob turns.
  sampleRatio = AddKnob(*settings, "SampleRatio", "Sample ratio",
                        Percent(generator.EditedHarmonics.SampleRatio, 0.0, 1.0, 1.0),
                        "<name>Sample ratio</name> mixes the generator and the analyzer: 0% turns the analyzer off, "
                        "100% the generator.",
                        false);
  teller.Watch(*sampleRatio, Change::SampleRatio);
  sampleAveraging = AddKnob(*settings, "SampleAveraging", "Averaging", new AveragingValue(generator.SampleAveraging),
                            "<name>Averaging</name> sets how many periods the extraction of the harmonics averages. "
                            "One is prone to errors; more let the true signal dominate, at a higher cost while "
                            "analysing and none while playing.",
                            true);
  // Clamped before YEnumValue is bound to it, so the switcher starts on one of the modes 0 to 2
  // whatever was stored.
  generator.DetectionMode = std::clamp(generator.DetectionMode, 0, 2);
  detectionMode = new YSwitcher(settings, Text("DetectionMode"),
                                new YEnumValue(EnumerationLists::HarmonicDetectionMode, generator.DetectionMode), true,
                                false);
  detectionMode->SetHelpText(Text("<name>Detection mode</name> selects the detection algorithm. <value>Quick</value> "
                                  "is the cheapest and least accurate; the other modes cost about the same and differ "
                                  "in how accurately they find the harmonics, with no general ranking, so try them or "
                                  "keep the default."));
  detectionMode->Events().Changed.AddHandler(this, &YHarmonicsGeneratorWindow::OnAnalyse);
  // The label is kept because RefreshAnalyzer has to hide and show it together with the switcher.
  detectionLabel = YControl::AddLabelledControl(*settings, Text("Detection mode"), *detectionMode);

  fileButton = new YButton(panel, Text("File"), YCaptionRef(Text("Load file"), YCaption::kSingleLineCentred), this,
                           &YHarmonicsGeneratorWindow::OnLoadFile);
  fileButton->SetHelpText(Text("<name>Load file</name> button lets you select a sample file to analyse."));
  fileButton->SetLayoutBorder({2, 2});
  top->AddControl(*fileButton);

  auto* bottom = new YSideLayout(panel, YSideLayout::kBottom);
  // Starts with the generator's last message, so reopening the window still shows the result of an
  // earlier analysis.
  log = new YEdit(panel, Text("Log"), generator.AnalysisMessage, false);
  log->SetMultiLine(true);
  log->SetReadOnly(true);
  log->SetControlType(style::kLookPanel);
  log->SetLineCount(kLogRows);
  log->SetLayoutRatio(1, 0);
  log->SetHelpText(Text("<name>Log</name> shows the result of the last analysis."));
  bottom->AddControl(*log);

  auto* graphs = new YLineLayout(panel, YLineLayout::kHorizontal);
  const auto makeGraph = [&](const char* name, const char* caption, const char* help) {
    auto* graph = new YGraphEditor(panel, Text(name));
    graph->SetCaption(Text(caption), kGraphCaption);
    graph->SetMinimalClientSize({250, 150});
    graph->SetLayoutRatio(1, 1);
    graph->SetHelpText(Text(help));
    // Both graphs share one axis object, a member of the window that must outlive them; the
    // destructor's DeleteTree sees to that.
    graph->Y.Axis = &levelAxis;
    graph->SetOption(YGraphEditor::kLabelsLeft, false);
    graph->X.SetFormat(PercentText);
    graph->Y.SetFormat(PercentText);
    graphs->AddControl(*graph);
    return graph;
  };
  sampleGraph = makeGraph("Sample", "Sample",
                          "<name>Sample graph</name> shows the analysed sample and a mark at the analysed position; "
                          "drag the mark to change the position.");
  sampleGraph->AddGraph(positionMarker, false);
  sampleGraph->AddGraph(sampleImage, false);
  // A sample already in the generator is used as it is; otherwise it is read again from the stored
  // path. The constructor's RefreshAnalyzer then shows or hides the controls to match.
  if (!HoldsSample(analysisSample)) ReloadSample();
  periodGraph = makeGraph("SamplePeriod", "Period",
                          "<name>Period graph</name> shows the image of one period of the analyzed signal.");
  periodGraph->AddGraph(periodImage, false);
  for (YGraphEditor* graph : {sampleGraph, periodGraph}) {
    graph->X.Range = {0.0, 1.0};
    graph->Y.Range = {-kLevelRange, kLevelRange};
  }
  // The pictures must use the same range as the graphs' Y axis, or the waveform would not agree
  // with the percentages beside it.
  for (YSampleWaveformElement* image : {&sampleImage, &periodImage}) image->AmplitudeRange = kLevelRange;
}

// Fills the generator's sample from its stored path, or leaves it empty when there is no path, no
// plain file or a failed load. Failures are not reported to the user. Neither the pictures nor the
// controls are refreshed here, so the callers follow it with RefreshAnalyzer, directly or through
// SettingsReplaced.
void YHarmonicsGeneratorWindow::ReloadSample() {
  const YString path = generator.SampleFilePath;
  Guarded(
      "YHarmonicsGeneratorWindow::ReloadSample",
      [&] {
        analysisSample.Clear();
        // Never a pipe or a device: opening one could block.
        if (path.IsEmpty() || !IsPlainFile(path)) return;
        // Loaded into a buffer of its own, so a load that fails halfway leaves no partial sample
        // in the generator.
        YSampleBuffer loaded;
        LoadAudioFile(loaded, path);
        analysisSample.TakeOver(loaded);
        analysisSample.SetName(path);
      },
      [&](const YException&) { analysisSample.Clear(); });
}

void YHarmonicsGeneratorWindow::LayoutWindow() {
  YControl::LayoutWindow();
  // Rows follow the width the pass gave; only the height changes, so a second pass settles.
  if (FitLogRows()) YControl::LayoutWindow();
}

bool YHarmonicsGeneratorWindow::FitLogRows() {
  // Two rows at least, more when the message needs them: three lines give 3 rows, and a single
  // line goes back to 2.
  const auto rows = std::max(kLogRows, static_cast<std::int32_t>(log->GetLines().size()));
  // False means nothing changed, which spares the callers a layout pass. A hidden log keeps its
  // height until it is shown.
  if (!log->HasFlag(flags::kVisible) || rows == log->GetLineCount()) return false;
  log->SetLineCount(rows);
  // The cached minimal sizes were measured with the old height and must be computed again.
  SetFlag(flags::kMinimalSizesValid, false);
  return true;
}

void YHarmonicsGeneratorWindow::ShowLog() {
  log->SetText(generator.AnalysisMessage);
  if (FitLogRows()) RefreshLayout();
}

YKnob* YHarmonicsGeneratorWindow::GetKnob(const char* name) const {
  // The const_cast only serves the search, which changes nothing. Null comes back when no control
  // has the name or when the one found is not a knob.
  return dynamic_cast<YKnob*>(FindNamed(*const_cast<YHarmonicsGeneratorWindow*>(this), Text(name)));
}

void YHarmonicsGeneratorWindow::UpdateHarmonics() {
  // Runs before ExecuteOnChange, because the owner's edit step must find the new harmonics already
  // in the generator. The log and the graph are refreshed in between, while the settings and the
  // result agree.
  generator.GenerateHarmonics(generator.EditedHarmonics);
  ShowLog();
  periodGraph->Invalidate();
  // The owner applies, renders the table and tells the host.
  ExecuteOnChange(*this);
}

// Shows the analyzer's parts according to what is loaded and hands the pictures fresh copies. It
// must run after every change of the sample, since the copies do not follow the generator's
// buffer.
void YHarmonicsGeneratorWindow::RefreshAnalyzer() {
  const bool loaded = HoldsSample(analysisSample);
  // Stays usable without the sample when the generator still holds harmonics from an earlier
  // analysis, because those can still be mixed.
  sampleRatio->SetVisible(loaded || generator.SampleAvailable);
  // One relayout below serves them all.
  for (YControl* part : {static_cast<YControl*>(sampleGraph), static_cast<YControl*>(periodGraph),
                         static_cast<YControl*>(log)})
    part->SetFlag(flags::kVisible, loaded);
  for (YControl* part : {static_cast<YControl*>(sampleAveraging), static_cast<YControl*>(detectionMode), detectionLabel})
    part->SetVisible(loaded);
  if (loaded) sampleImage.SetSample(Snapshot(analysisSample));
  if (HoldsSample(period)) periodImage.SetSample(Snapshot(period));
  // Before its first layout the window measures itself when shown.
  if (GetWindow() != nullptr && GetWindow()->HasFlag(flags::kLaidOut)) {
    ComputeMinimalSizes();
    RefreshLayout();
  }
  Invalidate();
}

std::int32_t YHarmonicsGeneratorWindow::OnNewSeed(YControlEventArgs&) {
  const std::uint32_t seed = NextSharedRandom();
  // A draw of 0xFFFFFFFF is turned into 0, so that value never becomes the seed from here. Any
  // other draw is used unchanged.
  generator.Seed = seed == 0xFFFFFFFFu ? 0 : seed;
  UpdateHarmonics();
  return 0;
}

std::int32_t YHarmonicsGeneratorWindow::OnAnalyse(YControlEventArgs&) {
  // The analysis comes first: it renews the period shown below, and UpdateHarmonics then mixes its
  // harmonics and shows its message in the log.
  generator.AnalyzeSample();
  if (HoldsSample(period)) periodImage.SetSample(Snapshot(period));
  UpdateHarmonics();
  return 0;
}

std::int32_t YHarmonicsGeneratorWindow::OnMarkerChanged(YValueMarkerChange&) {
  // The marker reports with another argument type; OnAnalyse does not read its arguments, so an
  // empty set will do.
  YControlEventArgs args;
  return OnAnalyse(args);
}

std::int32_t YHarmonicsGeneratorWindow::OnLoadFile(YControlEventArgs&) {
  Guarded(
      "YHarmonicsGeneratorWindow::OnLoadFile",
      [&] {
        YSampleBuffer loaded;
        // When the user picks nothing, the function returns before anything is changed and the
        // current sample stays.
        if (!LoadSample || !LoadSample(this, loaded)) return;
        // Checked before TakeOver, so an empty file leads to the error message while the earlier
        // sample is kept.
        if (!HoldsSample(loaded)) throw YException(Text("The specified sample is empty."));
        // The loader leaves the path in the buffer's name. It is read before TakeOver, as the
        // local buffer need not keep its contents afterwards.
        const YString path = loaded.GetName();
        analysisSample.TakeOver(loaded);
        analysisSample.SetName(path);
        generator.SampleFilePath = path;
        sampleGraph->Invalidate();
        UpdateHarmonics();
        RefreshAnalyzer();
      },
      [&](const YException& failure) {
        if (ReportError) ReportError(this, failure.GetMessage());
        // The failure may also come after the sample was replaced, so the controls are matched to
        // whatever the generator holds now.
        RefreshAnalyzer();
      });
  return 0;
}

// Sets the point that Cancel returns to. The constructor calls it, and so does
// YGeneratorSubWindows::Toggle each time the hidden window is shown again.
void YHarmonicsGeneratorWindow::RememberSettings() {
  CopyCancelledState(generator, saved);
  savedPeriod = Snapshot(period);
}

void YHarmonicsGeneratorWindow::RevertSettings() {
  // Compared before the copy, which overwrites the generator's path and would make the two equal.
  const bool otherFile = saved.SampleFilePath != generator.SampleFilePath;
  CopyCancelledState(saved, generator);
  if (savedPeriod != nullptr) {
    CopySample(*savedPeriod, period);
  } else {
    // Nothing was analysed when the settings were remembered, so a period analysed since then must
    // go too.
    period.Clear();
  }
  // The file is read again only if the path differs, which saves decoding it on a Cancel after
  // knob changes alone.
  if (otherFile) ReloadSample();
  SettingsReplaced();
}

// Brings the display in line with the generator. It calls neither UpdateHarmonics nor
// ExecuteOnChange, so it can answer the generator's refresh event without starting another edit.
void YHarmonicsGeneratorWindow::Actualise() {
  // Stored or host values outside the knobs' ranges are brought into them.
  for (YKnob* knob : knobs) knob->GetValue()->Clamp();
  detectionMode->GetValue()->Clamp();
  // The position belongs to the marker and has no knob to clamp it: 1.7 becomes 1, and what is no
  // number becomes 0.
  generator.SamplePosition = UnitPosition(generator.SamplePosition);
  ActualiseChildren();
  ShowLog();
  Invalidate();
}

// One call both saves and loads; the context that StorePreset or RestorePreset builds decides the
// direction.
void YHarmonicsGeneratorWindow::StorePart(const YStoreContext& context) { generator.StoreHarmonicGenerator(context); }

void YHarmonicsGeneratorWindow::PresetRestored() {
  // A file that is gone leaves the stored analysis in use.
  ReloadSample();
  SettingsReplaced();
}

void YHarmonicsGeneratorWindow::PostProcessRandomPreset() {
  generator.Randomize(1.0);
  // Without a sample the following RefreshAnalyzer hides the graphs, the log and the analysis
  // controls. The harmonics themselves are generated in SettingsReplaced, so Randomize needs no
  // step of its own after it.
  analysisSample.Clear();
  SettingsReplaced();
}

// The common end of Cancel, a restored preset and a random preset. Actualise goes first because it
// clamps the values, and the harmonics must be generated from the clamped ones. RefreshAnalyzer
// goes last, so that visibility and pictures follow the final state.
void YHarmonicsGeneratorWindow::SettingsReplaced() {
  Actualise();
  UpdateHarmonics();
  RefreshAnalyzer();
}
