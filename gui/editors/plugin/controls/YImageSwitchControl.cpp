/*
 * Sets up a skinned switch without a background and links it through the same helper as the knob.
 */
#include "gui/editors/plugin/controls/YImageSwitchControl.h"

#include "gui/styles/StyleVocabulary.h"

YImageSwitchControl::YImageSwitchControl(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YSkinnedSwitch(parent, name, value, ownsValue) {
  SetControlType(style::kLookNoBackground);
}

void YImageSwitchControl::FollowPrevious(YControl* previous) { YImageValueControl::LinkFollower(*this, previous); }
