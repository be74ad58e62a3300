#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"

// The argument record of a timer tick: all zero.
struct YTimerTickArgs : YEventRecord {
  std::uintptr_t reserved[2] = {};
};
using YTimerTickEvent = YEventOf<YTimerTickArgs>;

// The periodic timer of the GUI. Every running timer is an entry of the one deadline list
// (YTimerSchedule) that the window system's loops run on the GUI thread; the list exists while at
// least one YTimer does. Timers are made, started, stopped and destroyed on the GUI thread.
class YTimer {
 public:
  YTimer();
  YTimer(const YTimer&) = delete;
  YTimer& operator=(const YTimer&) = delete;
  // Stops first, so no tick reaches a destroyed timer.
  virtual ~YTimer();

  // The first tick comes one period (milliseconds) after the call, then one every period; a
  // running timer is restarted.
  void Start(std::uint32_t period);
  // Nothing on a stopped timer.
  void Stop();
  bool IsRunning() const { return running; }

  // One tick. The base runs the tick event's handlers, each guarded, so a failing one keeps none
  // of the others from running; an owner may call it directly, running or not.
  virtual void Fire();

  YTimerTickEvent& GetTickEvent() { return tickEvent; }

 private:
  bool running = false;
  YTimerTickEvent tickEvent;
};
