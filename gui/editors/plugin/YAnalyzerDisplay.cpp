/*
 * Ties an analyzer's view to a graph display and takes it off again before either goes away.
 * CreateGraphDisplay makes the display and fills it through ShowAnalyzer; the destructor first has
 * the slots forget the display, then releases what view is left.
 */
#include "gui/editors/plugin/YAnalyzerDisplay.h"

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/styles/StyleVocabulary.h"

YAnalyzerDisplay::YAnalyzerDisplay(YControl* parent, YProductAnalysisSlots& analysisSlots)
    : YGraphEditor(parent, YString("Graph")), slots(&analysisSlots) {}

YAnalyzerDisplay::~YAnalyzerDisplay() {
  // The slots let go of the view under their lock; one no slot knows goes here.
  if (slots != nullptr) slots->ForgetDisplay(*this);
  ReleaseView();
}

void YAnalyzerDisplay::ShowAnalyzer(YSpectrumAnalyzer& analyzer) {
  // The old view goes before the new one is constructed; assignment alone would have both on the
  // display for a moment.
  ReleaseView();
  view = std::make_unique<YAnalyzerView>(analyzer, *this);
}

void YAnalyzerDisplay::ReleaseView() { view.reset(); }

YAnalyzerDisplay& CreateGraphDisplay(YSpectrumAnalyzer& analyzer, YControl& editor, YProductAnalysisSlots& slots) {
  auto* display = new YAnalyzerDisplay(&editor, slots);
  display->SetControlType(style::kLookNoBackground);
  // Cleared before ShowAnalyzer, so the view is created with the flag already off.
  analyzer.sourceFlags = static_cast<std::uint8_t>(analyzer.sourceFlags & ~YSpectrumAnalyzer::kRightLevelsFollowView);
  display->ShowAnalyzer(analyzer);
  display->HideAxesAndZoomers();
  return *display;
}

std::uint8_t AnalyzerItemOptions(std::uint8_t options) {
  using Analyzer = YSpectrumAnalyzer;
  return static_cast<std::uint8_t>((options & ~(Analyzer::kOffersSideChain | Analyzer::kShowsLevelsLeft)) |
                                   Analyzer::kOffersInput | Analyzer::kShowsLevelsRight);
}
