#include "gui/editors/analysis/YAnalyzerView.h"

#include <algorithm>
#include <cmath>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/graph/YGraphEditor.h"

namespace {

// The largest value of a layer's spectrum now; a value that is not a number never wins.
float CurrentMaximum(const YSpectrumLayer& layer) {
  const float* s = layer.GetSpectrum();
  float peak = 0.0f;
  for (std::int32_t i = 0; i < YSpectrumLayer::kPoints; ++i) {
    if (s[i] > peak) peak = s[i];
  }
  return peak;
}

// What a layer shows, in steps of an eighth of a decibel (log2 × 48): finer changes move no pixel,
// and what lies 160 dB down shows as nothing. FNV-1a.
void Sign(std::uint64_t& signature, const float* spectrum) {
  for (std::int32_t i = 0; i < YSpectrumLayer::kPoints; ++i) {
    const float v = spectrum[i];
    const std::int64_t step = v > 1e-8f && v < 1e30f ? std::lround(std::log2(v) * 48.0f) : -1280;
    signature = (signature ^ static_cast<std::uint64_t>(step)) * 1099511628211ull;
  }
}

void Raise(float& peak, float value) {
  if (value > peak) peak = value;
}

// Out of the editor's list, and no longer pointing at it.
void Leave(YGraphEditor& editor, YDisplayElement& element) {
  editor.RemoveElement(element);
  element.Owner = nullptr;
}

}  // namespace

YAnalyzerView::YAnalyzerView(YSpectrumAnalyzer& a, YGraphEditor& e) : analyzer(a), editor(e), sonogram(a.sonogram) {
  // The editor paints its list from the last to the first: the curves go first, so that they lie
  // over the sonogram, which fills the plot.
  for (YSpectrumLayer& layer : analyzer.curveLayers) layers.push_back(&layer);
  layers.push_back(&analyzer.comparisonLayer);
  for (YSpectrumLayer* layer : layers) curves.push_back(std::make_unique<YSpectrumGraph>(*layer));
  for (auto& curve : curves) editor.AddGraph(*curve, false);
  editor.AddGraph(sonogram, false);
  editor.OnBeforePaintEvent.AddHandler(this, &YAnalyzerView::OnBeforePaint);
  // The spectra run from 20 Hz to 20 kHz across the whole horizontal range.
  editor.X.Axis = &analyzer.frequencyAxis;
  analyzer.AttachGraph(&editor.GetAnalyzerGraph());
  // The graph takes the analyzer's level ranges and colours.
  analyzer.ApplyStyles();
}

YAnalyzerView::~YAnalyzerView() {
  analyzer.DetachGraph(&editor.GetAnalyzerGraph());
  editor.OnBeforePaintEvent.RemoveHandlersOf(this);
  // The analyzer's axes are not the editor's to keep.
  if (editor.X.Axis == &analyzer.frequencyAxis) editor.X.Axis = nullptr;
  if (editor.Y.Axis == &analyzer.levelScale) editor.Y.Axis = nullptr;
  if (editor.RightY.Axis == &analyzer.levelScale) editor.RightY.Axis = nullptr;
  if (responseShown) Leave(editor, response);
  for (auto& curve : curves) Leave(editor, *curve);
  Leave(editor, sonogram);
}

void YAnalyzerView::SetResponseSource(YEqShapeSource* source) {
  response.Source = source;
  if (source != nullptr && !responseShown) {
    editor.AddGraph(response, false);
    // First in the list: painted last, over the spectra.
    std::rotate(editor.Graphs.begin(), editor.Graphs.end() - 1, editor.Graphs.end());
    responseShown = true;
  } else if (source == nullptr && responseShown) {
    Leave(editor, response);
    responseShown = false;
  }
  editor.Invalidate();
}

void YAnalyzerView::UpdateGraphs(YSpectrumAnalyzer& analyzer, bool liveValues) {
  const bool active = RelaxedLoad(analyzer.active);
  analyzer.layersReadAtTick = active;
  bool repaint = liveValues || analyzer.sonogramEnabled;
  if (active) {
    const std::uint64_t signature = ReadLayers(analyzer);
    repaint = repaint || signature != analyzer.shownSignature;
    analyzer.shownSignature = signature;
  }
  if (!repaint) return;
  for (YAnalyzerGraph* graph : analyzer.graphs) graph->InvalidateSpectra();
}

std::uint64_t YAnalyzerView::ReadLayers(YSpectrumAnalyzer& analyzer) {
  std::uint64_t signature = 14695981039346656037ull;
  const auto read = [&](YSpectrumLayer& layer) {
    if (!layer.IsVisible()) return;
    layer.Refresh();
    Sign(signature, layer.GetSpectrum());
  };
  for (YSpectrumLayer& layer : analyzer.curveLayers) read(layer);
  read(analyzer.comparisonLayer);
  UpdateDisplayPeak(analyzer);
  return signature;
}

void YAnalyzerView::UpdateDisplayPeak(YSpectrumAnalyzer& a) {
  float peak = 0.0f;
  const bool two = a.AnalysesTwoSignals();
  for (std::int32_t c = 0; c < YSpectrumAnalyzer::kCurveLayerCount / 2; ++c) {
    if (!a.curveEnabled[c]) continue;
    Raise(peak, CurrentMaximum(a.curveLayers[2 * c]));
    if (two) Raise(peak, CurrentMaximum(a.curveLayers[2 * c + 1]));
  }
  for (const YSpectrumLayer* extra : a.extraLayers) {
    if (extra->IsVisible() && extra->display.normalizationLevel == &a.peakMaximum) Raise(peak, CurrentMaximum(*extra));
  }
  if (a.comparisonEnabled) Raise(peak, CurrentMaximum(a.comparisonLayer));
  a.peakMaximum = peak;
}

std::int32_t YAnalyzerView::OnBeforePaint(YControlEventArgs&) {
  analyzer.ApplyPendingGraphStyles();
  // Hidden layers are neither read nor drawn.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const bool shown = layers[i]->IsVisible();
    YSpectrumGraph& curve = *curves[i];
    curve.Flags = static_cast<std::uint8_t>(shown ? curve.Flags | YDisplayElement::kVisible
                                                  : curve.Flags & ~YDisplayElement::kVisible);
  }
  // A layer with a decay holds its peaks once per read: the tick's read stands for the paint.
  if (!analyzer.layersReadAtTick) ReadLayers(analyzer);
  return 0;
}
