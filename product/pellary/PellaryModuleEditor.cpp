#include "product/pellary/PellaryModuleEditor.h"

#include <algorithm>

#include "gui/editors/analysis/YAnalyzerView.h"
#include "foundation/system/YException.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/YWindows.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/pellary/PellaryBandLayer.h"
#include "product/pellary/PellaryBandList.h"
#include "product/pellary/PellaryBandView.h"
#include "product/pellary/PellaryDynamicGainLayer.h"
#include "product/pellary/PellaryPlugin.h"

namespace {

// The curves of the two channels: the first in the skin's copper accent and filled, the second
// in its blue, outlined.
constexpr std::uint32_t kCurveColor[PellaryModuleEditor::CurveCount] = {0xFFE07A52u, 0xFF52A8E0u};
constexpr float kCurveFill[PellaryModuleEditor::CurveCount] = {0.25f, 0.0f};
constexpr float kCurveLine[PellaryModuleEditor::CurveCount] = {1.0f, 0.6f};
// A band's own curve: a thin line in its colour over a faint fill.
constexpr float kBandFill = 0.12f;
constexpr float kBandLine = 0.7f;
// Labels and grid in the skin's light grey, whatever style the host's window has.
constexpr std::uint32_t kLabelColor = 0xB0C9CED6u;
constexpr std::uint32_t kGridColor = 0x38C9CED6u;
// The labels' height at 100 %, that of the skin's readouts.
constexpr std::int32_t kLabelHeight = 11;

}  // namespace

PellaryModuleEditor::PellaryModuleEditor(YControl* parent, const YString& name, PellaryPlugin& owner)
    : YControl(parent, name), module(owner) {
  bands = std::make_unique<PellaryBandView>(module, *this);
  YGraphEditor& graph = bands->GetGraph();
  // Placement 16: the client takes the whole of the control's client rectangle.
  graph.SetLayoutPlacement(16);
  SetClientControl(&graph);
  gainAxis = graph.Y.Axis;
  gainLow = graph.Y.Range.minimum;
  gainHigh = graph.Y.Range.maximum;
  // The graph paints its list from the last to the first: the dynamic gains go just behind the
  // band layer, the curves behind them, the analyzer's spectra behind the curves.
  dynamicGains = std::make_unique<PellaryDynamicGainLayer>(module.bandSet, bands->GetLayer());
  graph.AddGraph(*dynamicGains, false);
  for (std::int32_t c = 0; c < CurveCount; ++c) {
    sources[c].BandSet = &module.bandSet;
    sources[c].Channel = c;
    curves[c].Source = &sources[c];
    curves[c].OwnColor = kCurveColor[c];
    curves[c].FillAlpha = kCurveFill[c];
    curves[c].LineAlpha = kCurveLine[c];
    graph.AddGraph(curves[c], false);
  }
  // Behind the whole set's curves, in front of the spectra.
  PellaryBandList& list = module.bandSet.GetBandList();
  for (std::int32_t b = 0; b < list.Bands.GetCount(); ++b) {
    auto& source = *bandSources.emplace_back(std::make_unique<PellaryShapeGraph>());
    source.BandSet = &module.bandSet;
    source.Band = list.Bands[b];
    auto& curve = *bandCurves.emplace_back(std::make_unique<EqShapeCurve>());
    curve.Source = &source;
    curve.OwnColor = PellaryBandLayer::GetBandColor(b).ToARGB() | 0xFF000000u;
    curve.FillAlpha = kBandFill;
    curve.LineAlpha = kBandLine;
    curve.LineWidth = 1;
    graph.AddGraph(curve, false);
  }
  ShowEnabledBands();
  const YGraphAxis* frequencyAxis = graph.X.Axis;
  analyzer = std::make_unique<YAnalyzerView>(module.autoEq.Analyzer(), graph);
  graph.X.Axis = frequencyAxis;
  // The analyzer's levels are labelled in a margin of their own, right of the plot.
  graph.SetOption(YGraphEditor::kLabelsRight, true);
  RestoreGainAxis();
  PrepareLabelFont();
  graph.FallbackFont = &labelFont;
  graph.OnBeforePaintEvent.AddHandler(this, &PellaryModuleEditor::OnBeforePaint);
  YWindows::WatchTicks(this, true);
}

PellaryModuleEditor::~PellaryModuleEditor() {
  YWindows::WatchTicks(this, false);
  YGraphEditor& graph = bands->GetGraph();
  graph.OnBeforePaintEvent.RemoveHandlersOf(this);
  SetClientControl(nullptr);
  analyzer.reset();
  for (EqShapeCurve& curve : curves) {
    graph.RemoveElement(curve);
    curve.Owner = nullptr;
  }
  for (auto& curve : bandCurves) {
    graph.RemoveElement(*curve);
    curve->Owner = nullptr;
  }
  graph.RemoveElement(*dynamicGains);
  dynamicGains->Owner = nullptr;
  // The band view goes before this control's children: it deletes its graph itself.
  bands.reset();
}

std::int32_t PellaryModuleEditor::OnBeforePaint(YControlEventArgs&) {
  RestoreGainAxis();
  ShowEnabledBands();
  PrepareLabelFont();
  return 0;
}

void PellaryModuleEditor::OnTimer() {
  if (!plugin_calls::IsEditorOpen(module)) return;
  plugin_calls::RunUpdateStep(module);
  if (dynamicGains->ReadGains()) bands->GetGraph().InvalidateLayerArea();
}

void PellaryModuleEditor::PrepareLabelFont() {
  const std::int32_t height = std::max(1, bands->GetGraph().ScaleLength(kLabelHeight));
  if (height == labelHeight && labelFont.GetFace() != nullptr) return;
  labelHeight = height;
  YFontRequest request;
  request.Family = YString::Literal("DejaVu Sans");
  request.AllowOtherStyle = true;
  request.Height = height;
  try {
    labelFont.Assign(request);
  } catch (const YException&) {
    // Without the family the style's font, if any, labels the axes.
  }
}

void PellaryModuleEditor::ShowEnabledBands() {
  PellaryBandList& list = module.bandSet.GetBandList();
  for (std::size_t b = 0; b < bandCurves.size(); ++b) {
    const bool on = static_cast<std::int32_t>(b) < list.Bands.GetCount() && list.Bands[static_cast<std::int32_t>(b)]->Enabled;
    EqShapeCurve& curve = *bandCurves[b];
    curve.Flags = static_cast<std::uint8_t>(on ? curve.Flags | YDisplayElement::kVisible
                                              : curve.Flags & ~YDisplayElement::kVisible);
  }
}

void PellaryModuleEditor::RestoreGainAxis() {
  YGraphEditor& graph = bands->GetGraph();
  if (graph.Y.Axis != gainAxis) {
    graph.RightY.Axis = graph.Y.Axis;
    graph.RightY.Range = graph.Y.Range;
    graph.Y.Axis = gainAxis;
    graph.Y.Range = {gainLow, gainHigh};
  }
  graph.LabelColor = kLabelColor;
  graph.GridColor = kGridColor;
}
