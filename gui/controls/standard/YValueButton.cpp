#include "gui/controls/standard/YValueButton.h"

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
