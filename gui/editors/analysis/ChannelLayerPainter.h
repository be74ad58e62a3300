#pragma once

#include <cstdint>

#include "gui/editors/analysis/SpectrumLayerPainter.h"

class YSpectrumAnalyzer;

// The painting of one of the analyzer's ten channel curves: curve i shows accumulator kind i / 2
// of channel i % 2, while the analyzer shows it. A curve number outside 0 … 9 paints curve 0. GUI
// thread only.
class YChannelSpectrumGraph final : public YSpectrumGraph {
 public:
  YChannelSpectrumGraph(YSpectrumAnalyzer& analyzer, std::int32_t curve);

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  std::int32_t GetCurve() const { return curve; }

 private:
  std::int32_t curve;
};
