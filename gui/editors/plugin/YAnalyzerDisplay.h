#pragma once

#include "gui/editors/graph/YGraphEditor.h"

class YProductAnalysisSlots;
class YSpectrumAnalyzer;

// The graph an analyzer of the product editor draws its spectrum into: a bare graph editor named
// "Graph" that tells the analyzer slots when it goes, so no analyzer keeps drawing into it.
class YAnalyzerDisplay : public YGraphEditor {
 public:
  YAnalyzerDisplay(YControl* parent, YProductAnalysisSlots& slots);
  ~YAnalyzerDisplay() override;

  // Called by the slots, under their lock, when they no longer know the display.
  void DetachSlots() { slots = nullptr; }

 private:
  YProductAnalysisSlots* slots;
};

// A graph display for the analyzer as a child of the editor, without background, axes or zoom
// bars, that the analyzer draws into; the analyzer's right level labels no longer follow the view.
YAnalyzerDisplay& CreateGraphDisplay(YSpectrumAnalyzer& analyzer, YControl& editor, YProductAnalysisSlots& slots);
