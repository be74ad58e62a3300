#include "gui/editors/plugin/YAnalyzerDisplay.h"

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/styles/StyleVocabulary.h"

YAnalyzerDisplay::YAnalyzerDisplay(YControl* parent, YProductAnalysisSlots& analysisSlots)
    : YGraphEditor(parent, YString("Graph")), slots(&analysisSlots) {}

YAnalyzerDisplay::~YAnalyzerDisplay() {
  if (slots != nullptr) slots->ForgetDisplay(*this);
}

YAnalyzerDisplay& CreateGraphDisplay(YSpectrumAnalyzer& analyzer, YControl& editor, YProductAnalysisSlots& slots) {
  auto* display = new YAnalyzerDisplay(&editor, slots);
  display->SetControlType(style::kLookNoBackground);
  analyzer.sourceFlags = static_cast<std::uint8_t>(analyzer.sourceFlags & ~YSpectrumAnalyzer::kRightLevelsFollowView);
  analyzer.AttachGraph(&display->GetAnalyzerGraph());
  display->HideAxesAndZoomers();
  return *display;
}
