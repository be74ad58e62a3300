/*
 * Sets up a value control with the look, metrics and help of a value button; the event handling is
 * inherited from YValueControl.
 */
#include "gui/controls/standard/YValueButton.h"

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/styles/StyleVocabulary.h"

YValueButton::YValueButton(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YValueControl(parent, name, value, ownsValue) {
  SetControlType(style::kLookValue);
  SetFlag(flags::kRepaintsOnHover, true);
  SetLayoutRatio(GetLayoutRatioX(), 0);
  SetValueBar(-1);
  SetOpacityMetric(kMetricOpacity);
  SetColorMetric(kMetricTint);
  SetCaptionOpacity(YStatic::kOpacity);
}

// The base export runs first and adds the usage lines, including the text entry line where that is
// offered; the name and description are set afterwards.
void YValueButton::ExportHelp(YXMLItem& node) {
  YValueControl::ExportHelp(node);
  SetControlHelpNames(node, "Value button",
               "Value button is an alternative to the knobs and its main advantage is that it is very small. In some "
               "cases the button simply serves as a clickable item and a menu is shown when clicked. However the "
               "mouse wheel and other controls still do work.");
}
