#pragma once

#include "gui/editors/analysis/SpectrumLayerPainter.h"

class YSpectrumAnalyzer;

// The painting of the analyzer's stored comparison spectrum, shown while the comparison is
// enabled. GUI thread only.
class YComparisonSpectrumGraph final : public YSpectrumGraph {
 public:
  explicit YComparisonSpectrumGraph(YSpectrumAnalyzer& analyzer);

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
};
