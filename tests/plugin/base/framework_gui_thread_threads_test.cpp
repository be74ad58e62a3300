#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/system/YGUIRunLoop.h"
#include "plugin/base/YFrameworkGUIThread.h"

// The framework's GUI thread over a GUI loop that checks who pumps it: only the thread that took
// the loop over, never the one waiting in a call.
namespace {

class CheckedLoop final : public YGUIRunLoop {
 public:
  std::vector<int> GetDescriptors() override { return {}; }
  std::uint32_t GetPeriod() override { return 2; }
  void Pump() override {
    if (std::this_thread::get_id() != owner.load()) foreignPumps.fetch_add(1);
    pumps.fetch_add(1);
  }
  void AdoptCallingThread() override {
    owner.store(std::this_thread::get_id());
    adoptions.fetch_add(1);
  }

  std::atomic<std::thread::id> owner{std::this_thread::get_id()};
  std::atomic<int> pumps{0};
  std::atomic<int> foreignPumps{0};
  std::atomic<int> adoptions{0};
};

// The loop installed for the test, the previous one back afterwards.
class InstalledLoop {
 public:
  InstalledLoop() : previous(SetGUIRunLoop(&loop)) {}
  ~InstalledLoop() { SetGUIRunLoop(previous); }
  CheckedLoop loop;

 private:
  YGUIRunLoop* previous;
};

TEST(FrameworkGUIThreadThreads, TakesTheLoopOverPumpsItAndHandsItBackWhenTheLastUserGoes) {
  InstalledLoop installed;
  const std::thread::id host = std::this_thread::get_id();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    YFrameworkGUIThread::Acquire();
    YFrameworkGUIThread::Acquire();
    ASSERT_TRUE(YFrameworkGUIThread::IsRunning());
    EXPECT_FALSE(YFrameworkGUIThread::IsCurrent());
    std::thread::id ranOn;
    std::thread::id ownerDuringCall;
    YFrameworkGUIThread::Call([&] {
      ranOn = std::this_thread::get_id();
      ownerDuringCall = installed.loop.owner.load();
      EXPECT_TRUE(YFrameworkGUIThread::IsCurrent());
    });
    EXPECT_NE(ranOn, host);
    EXPECT_EQ(ownerDuringCall, ranOn) << "taken over before the first call runs";
    const int pumped = installed.loop.pumps.load();
    while (installed.loop.pumps.load() < pumped + 3) YFrameworkGUIThread::Call([] {});
    // One user left: the thread keeps running.
    YFrameworkGUIThread::Release();
    EXPECT_TRUE(YFrameworkGUIThread::IsRunning());
    YFrameworkGUIThread::Release();
    EXPECT_FALSE(YFrameworkGUIThread::IsRunning());
    EXPECT_EQ(installed.loop.owner.load(), host) << "the thread that ended it has the loop again";
    // Without the thread a call runs where it is made.
    YFrameworkGUIThread::Call([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, host);
  }
  EXPECT_EQ(installed.loop.foreignPumps.load(), 0);
  // A release too many changes nothing.
  YFrameworkGUIThread::Release();
  EXPECT_FALSE(YFrameworkGUIThread::IsRunning());
}

TEST(FrameworkGUIThreadThreads, CallsFromManyThreadsRunOneAtATimeOnTheGUIThread) {
  InstalledLoop installed;
  YFrameworkGUIThread::Acquire();
  std::thread::id gui;
  YFrameworkGUIThread::Call([&] { gui = std::this_thread::get_id(); });
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> elsewhere{0};
  int total = 0;  // only touched on the GUI thread
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 4; ++caller)
    callers.emplace_back([&] {
      for (int call = 0; call < 200; ++call)
        YFrameworkGUIThread::Call([&] {
          if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
          if (std::this_thread::get_id() != gui) elsewhere.fetch_add(1);
          ++total;
          inside.fetch_sub(1);
        });
    });
  for (std::thread& caller : callers) caller.join();
  YFrameworkGUIThread::Release();
  EXPECT_EQ(total, 800);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(elsewhere.load(), 0);
  EXPECT_EQ(installed.loop.foreignPumps.load(), 0);
}

TEST(FrameworkGUIThreadThreads, FailuresReachTheCallerAndCallsFromTheGUIThreadRunAtOnce) {
  InstalledLoop installed;
  YFrameworkGUIThread::Acquire();
  EXPECT_THROW(YFrameworkGUIThread::Call([] { throw std::runtime_error("refused"); }), std::runtime_error);
  // The thread lives on after a failed call, and a call made on it does not wait for itself.
  int nested = 0;
  YFrameworkGUIThread::Call([&] { YFrameworkGUIThread::Call([&] { nested = 1; }); });
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(YFrameworkGUIThread::OnGUIThread([] { return 7; }), 7);
  YFrameworkGUIThread::Release();
  EXPECT_FALSE(YFrameworkGUIThread::IsRunning());
}

// Without a window system yet, the thread serves calls only; one made by a call is the thread's.
TEST(FrameworkGUIThreadThreads, ALoopInstalledByACallIsPumpedThere) {
  YGUIRunLoop* previous = SetGUIRunLoop(nullptr);
  CheckedLoop loop;
  YFrameworkGUIThread::Acquire();
  YFrameworkGUIThread::Call([&] {
    loop.owner.store(std::this_thread::get_id());
    SetGUIRunLoop(&loop);
  });
  while (loop.pumps.load() < 3) YFrameworkGUIThread::Call([] {});
  YFrameworkGUIThread::Call([&] { SetGUIRunLoop(nullptr); });
  YFrameworkGUIThread::Release();
  SetGUIRunLoop(previous);
  EXPECT_EQ(loop.foreignPumps.load(), 0);
}

}  // namespace
