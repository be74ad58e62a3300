#pragma once

#include <cstdint>
#include <memory>

#include "gui/editors/graph/YGraphEditor.h"

class YAnalyzerView;
class YProductAnalysisSlots;
class YSpectrumAnalyzer;

// The graph an analyzer of the product editor draws its spectrum into: a bare graph editor named
// "Graph" holding the analyzer's view, which reads the spectra before each paint. It tells the
// analyzer slots when it goes, so no analyzer keeps drawing into it. GUI thread.
class YAnalyzerDisplay : public YGraphEditor {
 public:
  YAnalyzerDisplay(YControl* parent, YProductAnalysisSlots& slots);
  ~YAnalyzerDisplay() override;

  // The analyzer's view on the display, in place of any it showed; the analyzer must outlive it
  // (ReleaseView).
  void ShowAnalyzer(YSpectrumAnalyzer& analyzer);
  // The view out of the display (the analyzer is going, or the display): empty, drawing nothing.
  void ReleaseView();
  YAnalyzerView* GetView() const { return view.get(); }
  // Set by the slots, under their lock: the slots that know the display, or null when none does.
  void SetSlots(YProductAnalysisSlots* known) { slots = known; }

 private:
  YProductAnalysisSlots* slots;
  std::unique_ptr<YAnalyzerView> view;
};

// A graph display for the analyzer as a child of the editor, without background, axes or zoom
// bars, that shows the analyzer's view; the analyzer's right level labels no longer follow the
// view.
YAnalyzerDisplay& CreateGraphDisplay(YSpectrumAnalyzer& analyzer, YControl& editor, YProductAnalysisSlots& slots);

// The source and display options an analyzer item's analyzer runs with, from those it had: the
// product's one signal offered as input and not as side chain, its levels labelled on the right
// and not on the left; the other bits kept.
std::uint8_t AnalyzerItemOptions(std::uint8_t options);
