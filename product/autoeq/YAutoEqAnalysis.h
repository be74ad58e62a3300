#pragma once

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YAnalyzerChannel.h"
#include "analyzer/layers/YAnalysisCurveDisplay.h"

// What of an auto-EQ engine only a running analysis or an open editor reads: the analyzer with
// its buffers, the capture's channel and the curves drawn over the equalizer. The engine makes it
// when first needed and frees it when nothing needs it.
struct YAutoEqAnalysis {
  YAutoEqAnalysis() = default;
  YAutoEqAnalysis(const YAutoEqAnalysis&) = delete;
  YAutoEqAnalysis& operator=(const YAutoEqAnalysis&) = delete;
  ~YAutoEqAnalysis() {
    // The owner's lock may be gone already; nothing runs against the analyzer any more.
    analyzer.settingsLock = nullptr;
    analyzer.UnregisterChannel(&capture);
  }

  YSpectrumAnalyzer analyzer;
  YAnalyzerChannel capture;
  YAnalysisCurveDisplay liveDisplay;
  YAnalysisCurveDisplay sourceDisplay;
  YAnalysisCurveDisplay targetDisplay;
};
