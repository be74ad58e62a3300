#pragma once

#include <cstdint>

#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"

// The product editor's switches, command buttons and locks: the skinned switch, with the knob's
// repaint link and scale, and the trigger flag the build sets for a multiparameter that only
// triggers. A command's switch has no linked value.
class YImageSwitchControl : public YSkinnedSwitch {
 public:
  YImageSwitchControl(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  void FollowPrevious(YControl* previous);
  bool IsTrigger() const { return trigger != 0; }
  void SetTrigger(bool on) { trigger = on ? 1 : 0; }


 private:
  std::uint8_t trigger = 0;
};
