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

  static void ApplyScale(YControl& control, double factor);

 private:
  YControl* next = nullptr;
};
