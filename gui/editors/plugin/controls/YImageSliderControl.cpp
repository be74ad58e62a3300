/*
 * Passes a slider's repaints on to the control linked after it, if there is one.
 */
#include "gui/editors/plugin/controls/YImageSliderControl.h"

#include "gui/styles/StyleVocabulary.h"

YImageSliderControl::YImageSliderControl(YControl* parent, const YString& name, YParameter* parameter)
    : YSkinnedSlider(parent, name, parameter) {
  SetControlType(style::kLookNoBackground);
}

void YImageSliderControl::Invalidate() {
  YSkinnedSlider::Invalidate();
  if (next != nullptr) next->Invalidate();
}

std::int32_t YImageSliderControl::OnEvent(YInputEvent* event) {
  // Taken before the base handles the event, since that can start or end the drag; the comparison
  // afterwards detects either.
  const bool dragged = IsDragging();
  const std::int32_t result = YSkinnedSlider::OnEvent(event);
  if (next != nullptr && IsDragging() != dragged) next->Invalidate();
  return result;
}
