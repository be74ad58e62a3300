/*
 * Sets up a value control with the vertical tracker look and lets the style decide where a click
 * opens the text entry.
 */
#include "gui/controls/standard/YVerticalTracker.h"

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

YVerticalTracker::YVerticalTracker(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YValueControl(parent, name, value, ownsValue) {
  SetControlType(style::kLookVTracker);
  // Only the horizontal ratio becomes 0; the vertical one is kept.
  SetLayoutRatio(0, GetLayoutRatioY());
  SetMinimalClientSize({GetMinimalClientSize().width, kMinimalClientHeight});
}

void YVerticalTracker::ExportHelp(YXMLItem& node) {
  YValueControl::ExportHelp(node);
  SetControlHelpNames(node, "Vertical slider",
               "Vertical slider is used in special cases, where the value has vertical meaning. It's operated the "
               "same way as knobs and value buttons, mainly using vertical dragging.");
}

bool YVerticalTracker::IsTextEntryZone(YPoint point) {
  YStyle* scaled = GetStyle();
  // Without a style there is no button rectangle, so no point counts as text entry.
  return scaled != nullptr && InsideRect(scaled->GetVTrackerValueButtonRect(*this), point);
}
