/*
 * Draws the analyzer's comparison layer through the base spectrum painter, and paints nothing
 * while that layer is hidden.
 */
#include "gui/editors/analysis/ComparisonLayerPainter.h"

#include "analyzer/engine/SpectrumAnalyzer.h"

YComparisonSpectrumGraph::YComparisonSpectrumGraph(YSpectrumAnalyzer& analyzer)
    : YSpectrumGraph(analyzer.comparisonLayer) {}

void YComparisonSpectrumGraph::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (GetLayer().IsVisible()) YSpectrumGraph::Paint(owner, drawer);
}
