/*
 * Connects one analyzer to one editor until either side ends. The constructor hooks the pre-paint
 * event, hands over the graphs, sets axes and texts, then attaches to the analyzer and pulls its
 * styles. After that the analyzer's calls pass through to the editor, and each paint first brings
 * styles and peak up to date. EditorAlive guards the forwarded calls, and a null analyzer marks
 * that side as gone.
 */
#include "gui/editors/analysis/YAnalyzerGraphBinding.h"

#include <algorithm>
#include <cmath>

#include "analyzer/axes/ValueTextFormatters.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/editors/analysis/ChannelLayerPainter.h"
#include "gui/editors/analysis/ComparisonLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/equalizer/LogFrequencyText.h"
#include "gui/editors/graph/YGraphEditor.h"

namespace {

// log10 20 Hz and log10 20 kHz: the frequency axis in the units of the editor's x range.
constexpr double kLogLow = 1.3010299956639813;
constexpr double kLogHigh = 4.301029995663981;

YString LevelText(const YGraphEditor&, double level) {
  YString text;
  DecibelValueText(text, nullptr, level);
  return text;
}

}  // namespace

YAnalyzerGraphBinding::YAnalyzerGraphBinding(YSpectrumAnalyzer& shown, YGraphEditor& target)
    : analyzer(&shown), editor(target), owner(&target) {
  editor.OnBeforePaintEvent.AddHandler(this, &YAnalyzerGraphBinding::OnBeforePaint);
  // The graphs go in before AttachGraph and RefreshGraphs, because EditorAlive judges by the first
  // graph's owner: a call coming back from the analyzer earlier would be dropped.
  AddGraphsTo(editor);
  const std::uint8_t options = shown.sourceFlags;
  if ((options & YSpectrumAnalyzer::kShowsFrequencyAxis) != 0) {
    // Positions are log10 of hertz, so 3.0 on this axis is labelled as 1000 Hz.
    editor.X.Range = {kLogLow, kLogHigh};
    editor.X.SetFormat([](const YGraphEditor&, double logHertz) { return LogFrequencyToText(logHertz); });
    editor.X.Axis = &shown.frequencyAxis;
  }
  if ((options & YSpectrumAnalyzer::kShowsLevelsLeft) != 0) editor.Y.SetFormat(LevelText);
  if ((options & YSpectrumAnalyzer::kShowsLevelsRight) != 0) {
    editor.SetOption(YGraphEditor::kLabelsRight, true);
    editor.RightY.SetFormat(LevelText);
    // The option is only switched off here; with the flag set, the editor keeps the setting it
    // had.
    if ((options & YSpectrumAnalyzer::kRightLevelsFollowView) == 0) {
      editor.SetOption(YGraphEditor::kRightLabelsFollowView, false);
    }
  }
  shown.AttachGraph(this);
  editor.BindViewRange(&shown.zoom);
  RefreshGraphs();
}

YAnalyzerGraphBinding::~YAnalyzerGraphBinding() {
  NotifyDestroyed();
  if (analyzer != nullptr) {
    ReleaseEditor();
    analyzer->DetachGraph(this);
  }
  // The graphs leave the editor's list, when it still has one, as they go.
  graphs.clear();
}

void YAnalyzerGraphBinding::AddGraphsTo(YGraphEditor& target) {
  graphs.push_back(std::make_unique<YComparisonSpectrumGraph>(*analyzer));
  for (std::int32_t curve = 0; curve < YSpectrumAnalyzer::kCurveLayerCount; ++curve) {
    graphs.push_back(std::make_unique<YChannelSpectrumGraph>(*analyzer, curve));
  }
  for (const std::unique_ptr<YSpectrumGraph>& graph : graphs) target.AddGraph(*graph, true);
}

// Compares pointers without touching the editor, so it may be asked after the editor has gone. It
// is also false once the graphs are cleared, even if the editor still lives.
bool YAnalyzerGraphBinding::EditorAlive() const { return !graphs.empty() && graphs.front()->Owner == owner; }

void YAnalyzerGraphBinding::RefreshGraphs() {
  if (analyzer != nullptr) analyzer->ApplyStyles();
}

void YAnalyzerGraphBinding::UpdateDisplayPeak() {
  if (analyzer != nullptr) YAnalyzerView::UpdateDisplayPeak(*analyzer);
}

std::int32_t YAnalyzerGraphBinding::OnBeforePaint(YControlEventArgs&) {
  // Pending styles come first, then the peak, since the graphs normalise by it in the paint that
  // follows.
  if (analyzer != nullptr) analyzer->ApplyPendingGraphStyles();
  UpdateDisplayPeak();
  return 0;
}

void YAnalyzerGraphBinding::ReleaseEditor() {
  if (!EditorAlive() || analyzer == nullptr) return;
  const YSpectrumAnalyzer& a = *analyzer;
  // Axes are matched by address, so one that other code has put into the editor stays in place.
  const auto ours = [&](const YGraphAxis* axis) { return axis == &a.frequencyAxis || axis == &a.levelScale; };
  if (ours(editor.X.Axis)) editor.X.Axis = nullptr;
  if (ours(editor.Y.Axis)) editor.Y.Axis = nullptr;
  if (ours(editor.RightY.Axis)) editor.RightY.Axis = nullptr;
  editor.BindViewRange(nullptr);
  for (const std::unique_ptr<YSpectrumGraph>& graph : graphs) editor.RemoveElement(*graph);
  editor.Invalidate();
}

void YAnalyzerGraphBinding::AnalyzerDestroyed() {
  // The order matters: ReleaseEditor needs both the graphs and the analyzer pointer, and does
  // nothing once either is gone. With the pointer null, the destructor later skips DetachGraph.
  ReleaseEditor();
  graphs.clear();
  analyzer = nullptr;
}

YAnalyzerGraph::Rect YAnalyzerGraphBinding::GetPlotRect() const {
  return EditorAlive() ? editor.GetAnalyzerGraph().GetPlotRect() : Rect{};
}

YAnalyzerGraph::Range YAnalyzerGraphBinding::GetVisibleRangeX() const {
  return EditorAlive() ? editor.GetAnalyzerGraph().GetVisibleRangeX() : Range{};
}

YAnalyzerGraph::Range YAnalyzerGraphBinding::GetVisibleRangeY() const {
  return EditorAlive() ? editor.GetAnalyzerGraph().GetVisibleRangeY() : Range{};
}

void YAnalyzerGraphBinding::SetLevelRange(std::int32_t side, double low, double high, const YGraphAxis& scale) {
  if (EditorAlive()) editor.GetAnalyzerGraph().SetLevelRange(side, low, high, scale);
}

void YAnalyzerGraphBinding::SetColors(std::uint32_t axisColor, std::uint32_t gridColor) {
  if (EditorAlive()) editor.GetAnalyzerGraph().SetColors(axisColor, gridColor);
}

void YAnalyzerGraphBinding::Invalidate() {
  if (EditorAlive()) editor.Invalidate();
}

void YAnalyzerGraphBinding::InvalidateSpectra() {
  if (EditorAlive()) editor.InvalidateLayerArea();
}
