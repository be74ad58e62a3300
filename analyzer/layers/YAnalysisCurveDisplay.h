#pragma once

#include <cstdint>

#include "analyzer/layers/SpectrumLayer.h"

// A curve drawn over an equalizer from an analyzer: a live channel's spectrum, or a stored
// 1024-point analysis held by its owner, with the style it is drawn in and whether it holds
// anything worth drawing. The GUI paints it.
class YAnalysisCurveDisplay : public YSpectrumLayer {
 public:
  // A stored analysis of kPoints points: the layer shows them.
  void ShowStored(const float* analysis) { comparison = analysis; }
  bool IsValid() const { return valid == nullptr || *valid; }

  std::int32_t style = 0;
  // The flag that says the curve holds a measurement; none means always.
  const bool* valid = nullptr;
};
