#include "analyzer/engine/SpectrumAnalyzerSettings.h"

#include <cmath>

YSpectrumAnalyzerSettings::YSpectrumAnalyzerSettings() {
  prefilter.MinX = std::log10(20.0);
  prefilter.MaxX = std::log10(20000.0);
  prefilter.MinY = -80.0;
  prefilter.MaxY = 20.0;
  prefilter.SetLine(0.0, 0.0);
  // The widest kernels at the low end of the grid, the narrowest at the top.
  smoothnessEnvelope.SetLine(1.0, 0.0);
  for (std::int32_t k = 0; k < kSpectrumGraphCount; ++k) curveStyles[k] = InitialSpectrumGraphStyle(k);
  comparisonStyle = InitialSpectrumGraphStyle(kComparisonGraph);
}

void YSpectrumAnalyzerSettings::AssignSettings(const YSpectrumAnalyzerSettings& other) {
  if (this == &other) return;
  static_cast<YSpectrumAnalyzerValues&>(*this) = other;
  prefilter.Assign(other.prefilter);
  smoothnessEnvelope.Assign(other.smoothnessEnvelope);
}
