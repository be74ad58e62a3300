#pragma once

#include "gui/binding/skinned/YSkinnedKnob.h"

// The product editor's knob: the skinned knob with the repaint link of "followprevctrl" and the
// scale the editor's placement gives it. The linked value is deleted only when owned.
class YImageValueControl : public YSkinnedKnob {
 public:
  YImageValueControl(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  // This control follows the other: whenever the other is invalidated, this one is too (one way).
  void FollowPrevious(YControl* previous);
  YControl* GetPrevious() const { return leader; }
  YControl* GetNext() const { return follower; }

  // Links a knob-like follower (a knob or a switch) after the control it follows.
  static void LinkFollower(YSkinnedKnob& follower, YControl* previous);

  // The placement's scale setter (both directions the same factor).
};
