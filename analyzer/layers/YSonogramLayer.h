#pragma once

#include "analyzer/engine/SpectrumListener.h"
#include "analyzer/layers/SpectrumLayer.h"

class YSpectrumAnalyzer;

// The sonogram's place among the layers: a listener of channel 0 that does nothing yet; the GUI
// gives it its rows and its painting. Its spectrum comes from the analyzer's read-out for the
// feeding thread, since its intake runs there with the channel's lock held.
class YSonogramLayer : public YSpectrumLayer, public YSpectrumListener {
 public:
  void OnSpectrumReady(YAnalyzerChannel&) override {}
  void UpdateTransform(const YAnalyzerGraph&) override {}
  void PostProcess() override {}
  void Normalize() override {}
  float Refresh() override { return 0.0f; }
  // Kind 0 of its channel with the analyzer's deharmonizing.
  void FillSpectrum(float* spectrum) override;
  void Clear() {}

  YSpectrumAnalyzer* analyzer = nullptr;
};
