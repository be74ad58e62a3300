/*
 * Sets up a skinned knob and links controls in both directions for repainting.
 */
#include "gui/editors/plugin/controls/YImageValueControl.h"

#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/styles/StyleVocabulary.h"

YImageValueControl::YImageValueControl(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YSkinnedKnob(parent, name, value, ownsValue) {
  SetControlType(style::kLookNoBackground);
}

void YImageValueControl::FollowPrevious(YControl* previous) { LinkFollower(*this, previous); }

void YImageValueControl::LinkFollower(YSkinnedKnob& follower, YControl* previous) {
  follower.SetLeader(previous);
  // A null control, or one that is neither knob nor image slider, fails both casts: the follower
  // then has its leader set, but nothing leads forward to it.
  if (auto* knob = dynamic_cast<YSkinnedKnob*>(previous)) knob->SetFollower(&follower);
  if (auto* slider = dynamic_cast<YImageSliderControl*>(previous)) slider->SetNext(&follower);
}
