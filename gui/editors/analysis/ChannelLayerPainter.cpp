#include "gui/editors/analysis/ChannelLayerPainter.h"

#include "analyzer/engine/SpectrumAnalyzer.h"

namespace {

// Not a clamp: a curve number outside the analyzer's curves paints the first curve.
std::int32_t CurveOrFirst(std::int32_t curve) {
  return curve >= 0 && curve < YSpectrumAnalyzer::kCurveLayerCount ? curve : 0;
}

}  // namespace

YChannelSpectrumGraph::YChannelSpectrumGraph(YSpectrumAnalyzer& analyzer, std::int32_t index)
    : YSpectrumGraph(analyzer.curveLayers[CurveOrFirst(index)]), curve(CurveOrFirst(index)) {}

void YChannelSpectrumGraph::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (GetLayer().IsVisible()) YSpectrumGraph::Paint(owner, drawer);
}
