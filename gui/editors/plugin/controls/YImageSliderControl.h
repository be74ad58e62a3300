#pragma once

#include "gui/binding/skinned/YSkinnedSlider.h"

// The product editor's slider: the skinned slider with the repaint link of "followprevctrl" (it
// repaints the control that follows it) and the scale the editor's placement gives it.
class YImageSliderControl : public YSkinnedSlider {
 public:
  YImageSliderControl(YControl* parent, const YString& name, YParameter* parameter);

  void SetNext(YControl* control) { next = control; }
  YControl* GetNext() const { return next; }
  void Invalidate() override;
  // The follower shows its text only while this slider is dragged: it repaints when a drag starts
  // or ends, though the value may not move.
  std::int32_t OnEvent(YInputEvent* event) override;


 private:
  YControl* next = nullptr;
};
