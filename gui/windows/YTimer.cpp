/*
 * Ties a timer object to the shared deadline list: its lifetime is counted there, Start and Stop
 * add and remove its entry, and a tick runs the event's handlers at once.
 */
#include "gui/windows/YTimer.h"

#include "gui/windows/YTimerSchedule.h"

YTimer::YTimer() { YTimerSchedule::AddTimer(); }

YTimer::~YTimer() {
  // The entry has to leave the list before RemoveTimer, which may delete the list itself.
  Stop();
  YTimerSchedule::RemoveTimer();
}

void YTimer::Start(std::uint32_t period) {
  YTimerSchedule* schedule = YTimerSchedule::Get();
  if (schedule == nullptr) return;
  // Arm appends without looking for an older entry, so without this a restarted timer would tick
  // twice per period.
  if (running) schedule->Disarm(*this);
  schedule->Arm(*this, period);
  running = true;
}

void YTimer::Stop() {
  if (!running) return;
  running = false;
  if (YTimerSchedule* schedule = YTimerSchedule::Get()) schedule->Disarm(*this);
}

void YTimer::Fire() {
  YTimerTickArgs args;
  tickEvent.ExecuteImmediately(args);
}
