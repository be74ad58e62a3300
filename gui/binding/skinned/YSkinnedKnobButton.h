#pragma once

#include "gui/binding/skinned/YSkinnedKnob.h"

// A skinned click button: the knob's look without a value, the last frame while pressed. A
// release posts the control's click event with the position inside the button; command buttons
// derive from it. It never drags and keeps the help menu of every control.
class YSkinnedKnobButton : public YSkinnedKnob {
 public:
  YSkinnedKnobButton(YControl* parent, const YString& name);

  // Frames are "height" high, else half the largest image.
  void ReadTemplate(YXMLItem& node, YImageRepository& images) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  virtual void Click(YPoint position);
};
