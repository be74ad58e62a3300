#include "gui/editors/plugin/controls/YImageSwitchControl.h"

#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/styles/StyleVocabulary.h"

YImageSwitchControl::YImageSwitchControl(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YSkinnedSwitch(parent, name, value, ownsValue) {
  SetControlType(style::kLookNoBackground);
}

void YImageSwitchControl::FollowPrevious(YControl* previous) {
  SetLeader(previous);
  if (auto* knob = dynamic_cast<YSkinnedKnob*>(previous)) knob->SetFollower(this);
  if (auto* slider = dynamic_cast<YImageSliderControl*>(previous)) slider->SetNext(this);
}

void YImageSwitchControl::ApplyScale(YControl& control, double factor) {
  static_cast<YImageSwitchControl&>(control).SetScale(factor, factor);
}
