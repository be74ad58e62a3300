#pragma once

#include "analyzer/engine/SpectrumListener.h"
#include "analyzer/layers/SpectrumLayer.h"

// The sonogram's place among the layers: a listener of channel 0 that does nothing yet; the GUI
// gives it its rows and its painting.
class YSonogramLayer : public YSpectrumLayer, public YSpectrumListener {
 public:
  void OnSpectrumReady(YAnalyzerChannel&) override {}
  void UpdateTransform(const YAnalyzerGraph&) override {}
  void PostProcess() override {}
  void Normalize() override {}
  float Refresh() override { return 0.0f; }
  void Clear() {}
};
