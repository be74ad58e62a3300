#pragma once

#include <cstdint>
#include <vector>

class YTimer;

// The deadline list of the GUI timers. The first YTimer makes it and the last one deletes it;
// the window system's loops run its due timers on the GUI thread and wait no longer than its next
// deadline. Only the GUI thread touches it.
class YTimerSchedule {
 public:
  using Clock = std::uint64_t (*)();

  // Null while no YTimer exists.
  static YTimerSchedule* Get();
  // Live YTimer objects.
  static std::int32_t GetTimerCount();
  // The millisecond clock of the deadlines; tests install a manual one (null: the monotonic clock).
  static void SetClock(Clock clock);
  static std::uint64_t Now();
  // Fires every due timer of the list, when there is one; the number fired.
  static std::int32_t RunDueTimers();

  // The time until the earliest deadline, -1 without a running timer.
  std::int64_t GetTimeToNextDeadline() const;
  bool HasDueTimers() const { return GetTimeToNextDeadline() == 0; }
  std::int32_t GetArmedCount() const { return std::int32_t(entries.size()); }

 private:
  friend class YTimer;
  YTimerSchedule() = default;
  static void AddTimer();
  static void RemoveTimer();

  void Arm(YTimer& timer, std::uint32_t period);
  void Disarm(YTimer& timer);
  // Earliest deadline first, ties in the order the timers were started; each timer is re-armed
  // one period after the time it fired, before it fires, so Start and Stop inside Fire hold, and
  // a modal loop inside a tick runs the other timers.
  std::int32_t RunDue();

  struct Entry {
    YTimer* timer;
    std::uint32_t period;
    std::uint64_t due;
    std::uint64_t order;
  };
  std::vector<Entry> entries;
  std::uint64_t nextOrder = 0;
  // Runs in progress: a tick's modal loop runs the list again.
  std::int32_t depth = 0;
  // The last timer went while the list ran: the outermost run deletes the list when it ends.
  bool orphaned = false;
};
