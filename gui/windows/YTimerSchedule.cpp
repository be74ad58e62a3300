/*
 * Holds the armed timers in an unsorted vector and fires the due ones by searching it again after
 * each tick. YTimer adds and removes entries, while the window system's loops call RunDueTimers.
 * Ticks may change the list or end its life, so RunDue keeps nothing across a tick but the object
 * itself, whose deletion waits for the outermost run.
 */
#include "gui/windows/YTimerSchedule.h"

#include <algorithm>
#include <atomic>

#include "foundation/system/Guard.h"
#include "gui/windows/YTimer.h"
#include "platform/PlatformClock.h"

namespace {

std::atomic<std::int32_t> timerCount{0};
YTimerSchedule* schedule = nullptr;
std::atomic<YTimerSchedule::Clock> manualClock{nullptr};

}  // namespace

YTimerSchedule* YTimerSchedule::Get() { return schedule; }

std::int32_t YTimerSchedule::GetTimerCount() { return timerCount.load(); }

void YTimerSchedule::SetClock(Clock newClock) { manualClock.store(newClock); }

std::uint64_t YTimerSchedule::Now() {
  if (Clock manual = manualClock.load()) return manual();
  return std::uint64_t(platform::MicrosecondTicks() / 1000);
}

void YTimerSchedule::AddTimer() {
  if (schedule == nullptr) {
    schedule = new YTimerSchedule();
    timerCount.exchange(1);
  } else {
    timerCount.fetch_add(1);
  }
}

void YTimerSchedule::RemoveTimer() {
  if (timerCount.fetch_sub(1) - 1 > 0 || schedule == nullptr) return;
  // Cleared before the object goes, so a timer made later in the same tick gets a new list instead
  // of the dying one.
  YTimerSchedule* last = std::exchange(schedule, nullptr);
  if (last->depth > 0)
    last->orphaned = true;
  else
    delete last;
}

std::int32_t YTimerSchedule::RunDueTimers() {
  return schedule != nullptr ? schedule->RunDue() : 0;
}

void YTimerSchedule::Arm(YTimer& timer, std::uint32_t period) {
  // A period of 0 would leave the entry due at the same reading of the clock, and the loop in
  // RunDue would not end.
  period = std::max<std::uint32_t>(period, 1);
  entries.push_back({&timer, period, Now() + period, nextOrder++});
}

void YTimerSchedule::Disarm(YTimer& timer) {
  std::erase_if(entries, [&](const Entry& entry) { return entry.timer == &timer; });
}

std::int64_t YTimerSchedule::GetTimeToNextDeadline() const {
  if (entries.empty()) return -1;
  const std::uint64_t now = Now();
  std::uint64_t earliest = entries.front().due;
  for (const Entry& entry : entries) earliest = std::min(earliest, entry.due);
  // The comparison comes first because the times are unsigned: a deadline already passed would
  // wrap to a huge wait.
  return earliest <= now ? 0 : std::int64_t(earliest - now);
}

std::int32_t YTimerSchedule::RunDue() {
  // A tick may run a modal loop, which runs the list again inside this run.
  ++depth;
  // One reading serves the whole run, so late ticks are not made up: with period 10 and deadline
  // 100, a run at 135 fires once and sets the next deadline to 145.
  const std::uint64_t now = Now();
  std::int32_t fired = 0;
  for (;;) {
    auto due = entries.end();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
      if (entry->due <= now && (due == entries.end() || entry->due < due->due ||
                                (entry->due == due->due && entry->order < due->order)))
        due = entry;
    if (due == entries.end()) break;
    due->due = now + due->period;
    // Copied out because the tick may arm or disarm timers, which invalidates the iterator into
    // the vector.
    YTimer* timer = due->timer;
    ++fired;
    // The timer may stop, restart or destroy timers, itself included, and the last one the list.
    Guarded("YTimer::Fire", [timer] { timer->Fire(); });
    if (orphaned) break;
  }
  // A nested run leaves the deletion to the outermost one, whose loop still reads the members.
  if (--depth == 0 && orphaned) delete this;
  return fired;
}
