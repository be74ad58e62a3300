/*
 * Passes mouse input from a style to the scroll bar behind a control and picks the cursor for a
 * point. The thumb is placed before the event is handled, so the bar works with this style's
 * lengths.
 */
#include "gui/styles/YStyledScrollBar.h"

#include "gui/styles/YStyledControl.h"

YStyledScrollBar* YStyledScrollBar::Of(YStyledControl& control) { return dynamic_cast<YStyledScrollBar*>(&control); }

const YStyledScrollBar* YStyledScrollBar::Of(const YStyledControl& control) {
  return dynamic_cast<const YStyledScrollBar*>(&control);
}

void StyleScrollBarClick(YStyledControl& control, std::int32_t arrowLength, std::int32_t minimalThumb,
                         const YInputEvent& event) {
  YStyledScrollBar* bar = YStyledScrollBar::Of(control);
  if (bar == nullptr) return;
  bar->ComputeThumb(arrowLength, minimalThumb);
  bar->HandleMouse(arrowLength, event);
}

std::int32_t StyleScrollBarCursor(const YStyledControl& control, std::int32_t arrowLength, YPoint point) {
  const YStyledScrollBar* bar = YStyledScrollBar::Of(control);
  if (bar == nullptr) return 0;
  if (bar->IsDraggingThumb()) return 9;
  const std::int32_t along = bar->IsHorizontal() ? point.x : point.y;
  // With arrows of 16 on a bar of 100, 0 to 15 and 85 upwards count as arrows, but 84 does not.
  if (along < arrowLength || along > bar->GetBarLength() - arrowLength) return 4;
  if (along >= bar->GetThumbStart() && along <= bar->GetThumbEnd()) return 9;
  return 0;
}
