#pragma once

#include <cstdint>

#include "analyzer/layers/SpectrumLayer.h"

// A curve drawn over an equalizer from an analyzer: a live channel's spectrum, or a stored
// 1024-point analysis it holds itself, with the style it is drawn in and whether it holds
// anything worth drawing. The GUI paints it.
class YAnalysisCurveDisplay : public YSpectrumLayer {
 public:
  // A stored analysis: the layer shows its own points.
  void ShowStored() { comparison = stored; }
  bool IsValid() const { return valid == nullptr || *valid; }

  float stored[kPoints] = {};
  std::int32_t style = 0;
  // The flag that says the curve holds a measurement; none means always.
  const bool* valid = nullptr;
};
