/*
 * Drives repeated clicks from a timer: a mouse or key press clicks at once and starts it, a tick
 * clicks again and restarts it with a new period, and a release or a new placement stops it.
 */
#include "gui/controls/standard/YRepeaterButton.h"

#include <algorithm>

YRepeaterButton::YRepeaterButton(YControl* parent, const YString& name, const YCaptionRef& caption)
    : YButton(parent, name, caption) {
  repeatTimer.GetTickEvent().AddHandler(this, &YRepeaterButton::OnRepeatTimer);
}

void YRepeaterButton::StartRepeat(YPoint position) {
  Click(position);
  currentPeriod = firstDelay;
  repeatTimer.Stop();
  repeatTimer.Start(std::uint32_t(currentPeriod));
}

std::int32_t YRepeaterButton::OnRepeatTimer(YTimerTickArgs&) {
  // The pointer's place now, in the window's client coordinates ((0, 0) without a native window).
  Click(GetCursorPosition());
  // From 500 the periods run 450, 405, 364, 327 and so on; at 44 the product truncates to 39 and
  // is raised to 40, where it stays.
  currentPeriod = std::max(std::int32_t(double(currentPeriod) * 0.9), shortestPeriod);
  repeatTimer.Stop();
  repeatTimer.Start(std::uint32_t(currentPeriod));
  return 0;
}

bool YRepeaterButton::OnPress(YPoint position) {
  StartRepeat(position);
  return true;
}

void YRepeaterButton::OnKeyPress(YPoint position) { StartRepeat(position); }

void YRepeaterButton::OnRelease(YPoint) { repeatTimer.Stop(); }

void YRepeaterButton::OnKeyRelease(YPoint) { repeatTimer.Stop(); }

void YRepeaterButton::UpdatePlacement() {
  YButton::UpdatePlacement();
  repeatTimer.Stop();
}
