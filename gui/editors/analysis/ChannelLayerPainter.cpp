#include "gui/editors/analysis/ChannelLayerPainter.h"

#include "analyzer/engine/SpectrumAnalyzer.h"

namespace {

std::int32_t Bounded(std::int32_t curve) {
  return curve >= 0 && curve < YSpectrumAnalyzer::kCurveLayerCount ? curve : 0;
}

}  // namespace

YChannelSpectrumGraph::YChannelSpectrumGraph(YSpectrumAnalyzer& analyzer, std::int32_t index)
    : YSpectrumGraph(analyzer.curveLayers[Bounded(index)]), curve(Bounded(index)) {}

void YChannelSpectrumGraph::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (GetLayer().IsVisible()) YSpectrumGraph::Paint(owner, drawer);
}
