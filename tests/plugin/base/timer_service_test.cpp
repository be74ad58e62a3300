/*
 * Starts two clients on the shared timer service and checks that both tick by themselves and that
 * a stopped one stays still.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/threads/YTimerService.h"

namespace {

struct CountingClient final : YTimerClient {
  void OnTimer() override { ticks.fetch_add(1); }
  // Atomic because the service's thread adds while the test thread reads.
  std::atomic<int> ticks{0};
};

TEST(TimerServiceThreads, TheFrameworkThreadTicksUntilStopped) {
  YTimerService& timers = GetTimerService();
  CountingClient first;
  CountingClient second;
  timers.Start(&first, 5);
  timers.Start(&second, 5);
  // Gives up after 2000 sleeps of 1 ms and leaves early once both have three ticks.
  for (int i = 0; i < 2000 && (first.ticks.load() < 3 || second.ticks.load() < 3); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(first.ticks.load(), 3);
  EXPECT_GE(second.ticks.load(), 3);
  timers.Stop(&first);
  const int stopped = first.ticks.load();
  // Six periods of 5 ms, enough for a timer still running to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(first.ticks.load(), stopped);
  timers.Stop(&second);
}

}  // namespace
