/*
 * Exercises YTimer and YTimerSchedule on a clock that the tests move by hand, so no test waits for
 * real time. AdvanceTo sets the shared clock value and then runs the due timers; LoggingTimer
 * records each tick and the test compares the log. The clock value is one global, so the fixture
 * resets it before a test and takes the clock out afterwards. The last test leaves running the
 * timers to the window system's loop.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YTimerSchedule.h"
#include "tests/gui/windows/WindowTestSupport.h"

namespace {

std::uint64_t manualNow = 0;
std::uint64_t ManualClock() { return manualNow; }

// Every test runs on the manual clock, starting at 0.
struct TimerFixture : ::testing::Test {
  TimerFixture() {
    manualNow = 0;
    YTimerSchedule::SetClock(&ManualClock);
  }
  ~TimerFixture() override { YTimerSchedule::SetClock(nullptr); }
  static void AdvanceTo(std::uint64_t time) {
    manualNow = time;
    YTimerSchedule::RunDueTimers();
  }
};

// Writes its name and the time of each tick into a shared log, then runs onFire.
struct LoggingTimer : YTimer {
  LoggingTimer(const char* name, std::vector<std::string>& log) : name(name), log(log) {}
  // The entry goes in before the base class runs, so a tick is on record even when onFire throws.
  // It holds the time of the run, not the deadline: a timer due at 20 and run at 45 logs 45.
  void Fire() override {
    log.push_back(name + "@" + std::to_string(manualNow));
    YTimer::Fire();
    // Last: it may destroy this timer.
    if (onFire) onFire();
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onFire;
};

struct TickHandler : YTrackedObject {
  std::int32_t Tick(YTimerTickArgs& args) {
    ++ticks;
    EXPECT_EQ(args.reserved[0], 0u);
    if (fail) throw YException(YString("tick failed"), 1);
    return 0;
  }
  std::int32_t ticks = 0;
  bool fail = false;
};

TEST_F(TimerFixture, OneScheduleLivesWhileAnyTimerDoes) {
  EXPECT_EQ(YTimerSchedule::Get(), nullptr);
  auto first = std::make_unique<YTimer>();
  YTimerSchedule* shared = YTimerSchedule::Get();
  ASSERT_NE(shared, nullptr);
  auto second = std::make_unique<YTimer>();
  EXPECT_EQ(YTimerSchedule::Get(), shared);
  EXPECT_EQ(YTimerSchedule::GetTimerCount(), 2);
  first.reset();
  EXPECT_EQ(YTimerSchedule::Get(), shared);
  second.reset();
  EXPECT_EQ(YTimerSchedule::Get(), nullptr);
  EXPECT_EQ(YTimerSchedule::GetTimerCount(), 0);
  // The new schedule is checked for presence only, since it may get the address of the old one.
  YTimer third;
  EXPECT_NE(YTimerSchedule::Get(), nullptr);
  EXPECT_EQ(YTimerSchedule::GetTimerCount(), 1);
}

TEST_F(TimerFixture, StartRestartsAndTicksComeOncePerPeriod) {
  std::vector<std::string> log;
  LoggingTimer timer("a", log);
  timer.Start(100);
  AdvanceTo(60);
  // Restarting at 60 moves the deadline from 100 to 160, and the timer stays armed once. The run
  // at 100 therefore finds nothing due.
  timer.Start(100);
  EXPECT_EQ(YTimerSchedule::Get()->GetArmedCount(), 1);
  AdvanceTo(100);
  EXPECT_TRUE(log.empty());
  AdvanceTo(160);
  // The tick at 160 puts the next deadline at 260, so 259 is one short of it.
  AdvanceTo(259);
  // A late loop gets one tick, not a burst of the missed ones.
  AdvanceTo(700);
  EXPECT_EQ(log, (std::vector<std::string>{"a@160", "a@700"}));
  timer.Stop();
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(YTimerSchedule::Get()->GetTimeToNextDeadline(), -1);
  AdvanceTo(2000);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerFixture, DueTimersFireEarliestFirst) {
  std::vector<std::string> log;
  LoggingTimer slow("slow", log), fast("fast", log), tie("tie", log);
  slow.Start(30);
  fast.Start(20);
  tie.Start(30);
  EXPECT_EQ(YTimerSchedule::Get()->GetTimeToNextDeadline(), 20);
  AdvanceTo(45);
  EXPECT_EQ(log, (std::vector<std::string>{"fast@45", "slow@45", "tie@45"}));
}

TEST_F(TimerFixture, FireRunsEveryHandlerOnceEvenWhenOneFails) {
  YTimer timer;
  timer.Fire();
  TickHandler failing, counting;
  failing.fail = true;
  timer.GetTickEvent().AddHandler(&failing, &TickHandler::Tick);
  timer.GetTickEvent().AddHandler(&counting, &TickHandler::Tick);
  // The failing handler was added first, so counting is reached only if the exception is held
  // back, and it must not leave Fire either.
  timer.Fire();
  EXPECT_EQ(failing.ticks, 1);
  EXPECT_EQ(counting.ticks, 1);
  timer.Start(10);
  AdvanceTo(10);
  EXPECT_EQ(counting.ticks, 2);
}

TEST_F(TimerFixture, ATickMayDestroyTimersAndTheLastOneTakesTheScheduleAlong) {
  std::vector<std::string> log;
  auto killer = std::make_unique<LoggingTimer>("killer", log);
  auto victim = std::make_unique<LoggingTimer>("victim", log);
  // Both timers are due in the same run, so the run has to notice that victim is gone before
  // coming to it.
  killer->onFire = [&] { victim.reset(); };
  killer->Start(10);
  victim->Start(10);
  AdvanceTo(10);
  EXPECT_EQ(log, (std::vector<std::string>{"killer@10"}));
  // The last timer destroys itself inside its own tick.
  killer->onFire = [&] { killer.reset(); };
  AdvanceTo(20);
  EXPECT_EQ(YTimerSchedule::Get(), nullptr);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerFixture, AModalLoopInsideATickRunsTheOtherTimers) {
  std::vector<std::string> log;
  LoggingTimer opener("opener", log), inner("inner", log);
  // inner starts at 10 with a period of 5, so the nested run at 15 finds it due while opener's
  // Fire is still on the stack.
  opener.onFire = [&] {
    opener.Stop();
    inner.Start(5);
    // What a modal loop's dispatch does while the tick is still running.
    AdvanceTo(15);
  };
  opener.Start(10);
  AdvanceTo(10);
  EXPECT_EQ(log, (std::vector<std::string>{"opener@10", "inner@15"}));
}

TEST_F(TimerFixture, AThrowingTickStaysInsideTheRun) {
  std::vector<std::string> log;
  LoggingTimer thrower("thrower", log), next("next", log);
  // Thrown from onFire, outside the event's handlers, so here the exception leaves Fire itself and
  // the run has to stop it.
  thrower.onFire = [] { throw YException(YString("broken"), 1); };
  thrower.Start(10);
  next.Start(10);
  AdvanceTo(10);
  EXPECT_EQ(log, (std::vector<std::string>{"thrower@10", "next@10"}));
}

TEST_F(TimerFixture, TheWindowSystemsLoopRunsDueTimers) {
  HeadlessWindows windows;
  std::vector<std::string> log;
  LoggingTimer timer("a", log);
  timer.Start(50);
  windows.system->ProcessPendingMessages();
  EXPECT_TRUE(log.empty());
  // Only the clock moves here; AdvanceTo would run the timer itself and hide whether the loop
  // does.
  manualNow = 50;
  windows.system->ProcessPendingMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"a@50"}));
}

}  // namespace
