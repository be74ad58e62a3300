/*
 * Runs periodic client callbacks on one background thread and lets a caller swap in another
 * service. Start and Stop edit the timer list under the mutex, and the loop in Run sleeps until
 * the nearest due time, then calls one client with the mutex released. The ticking pointer and the
 * idle condition let Stop wait out a call in progress. GetTimerService falls back to the built-in
 * timers while no service is installed.
 */
#include "foundation/threads/YTimerService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/memory/LibraryStatic.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/YCriticalSection.h"
#include "platform/PlatformClock.h"

namespace {

// One thread for all timers, started with the first and ended with the last.
class MessageThreadTimers final : public YTimerService {
 public:
  ~MessageThreadTimers() override { StopThread(); }

  void Start(YTimerClient* client, std::uint32_t period) override {
    std::unique_lock<std::mutex> guard(mutex);
    Remove(client);
    // A period of 0 would be due on every pass and keep the loop from sleeping, so it becomes 1.
    timers.push_back(Timer{client, period == 0 ? 1 : period, platform::MillisecondTicks()});
    if (!thread.joinable()) {
      stopping = false;
      thread = std::thread([this] { Run(); });
    }
    wake.notify_all();
  }

  void Stop(YTimerClient* client) override {
    std::unique_lock<std::mutex> guard(mutex);
    Remove(client);
    // A tick in progress on another thread must end before the client may go.
    if (std::this_thread::get_id() != thread.get_id()) {
      idle.wait(guard, [&] { return ticking != client; });
    }
    // Checked after the wait, which releases the mutex and may let another Start in. The timer
    // thread skips this because it cannot join itself.
    if (timers.empty() && thread.joinable() && std::this_thread::get_id() != thread.get_id()) {
      stopping = true;
      wake.notify_all();
      guard.unlock();
      StopThread();
    }
  }

 private:
  struct Timer {
    YTimerClient* client;
    std::uint32_t period;
    std::uint32_t last;
  };

  void Remove(YTimerClient* client) {
    for (std::size_t i = 0; i < timers.size(); ++i) {
      if (timers[i].client == client) {
        timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void StopThread() {
    std::thread finished;
    {
      std::lock_guard<std::mutex> guard(mutex);
      stopping = true;
      wake.notify_all();
      // Taken out under the mutex but joined after its release, because Run needs the mutex to
      // leave its loop.
      finished = std::move(thread);
    }
    if (finished.joinable()) finished.join();
  }

  void Run() {
    std::unique_lock<std::mutex> guard(mutex);
    while (!stopping) {
      const std::uint32_t now = platform::MillisecondTicks();
      std::uint32_t wait = 100;
      for (std::size_t i = 0; i < timers.size(); ++i) {
        Timer& timer = timers[i];
        // Unsigned subtraction survives the tick counter's wrap: last 4294967290 and now 10 give
        // 16.
        const std::uint32_t elapsed = now - timer.last;
        if (elapsed < timer.period) {
          // A period of 30 with 12 elapsed shortens the sleep to 18 milliseconds.
          if (timer.period - elapsed < wait) wait = timer.period - elapsed;
          continue;
        }
        // Set before the unlock, since the reference may dangle once the list changes. Periods
        // missed meanwhile give one tick, not several.
        timer.last = now;
        YTimerClient* client = timer.client;
        ticking = client;
        guard.unlock();
        Guarded("YTimer::OnTimer", [&] { client->OnTimer(); });
        guard.lock();
        ticking = nullptr;
        idle.notify_all();
        // The list may have changed meanwhile: start the pass again.
        wait = 0;
        break;
      }
      if (wait > 0) wake.wait_for(guard, std::chrono::milliseconds(wait));
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::vector<Timer> timers;
  YTimerClient* ticking = nullptr;
  bool stopping = false;
  std::thread thread;
};

MessageThreadTimers& FrameworkTimers() {
  static MessageThreadTimers timers;
  return timers;
}

std::atomic<YTimerService*> installed{nullptr};

}  // namespace

YTimerService& GetTimerService() {
  YTimerService* service = installed.load(std::memory_order_acquire);
  return service != nullptr ? *service : FrameworkTimers();
}

YTimerService* SetTimerService(YTimerService* service) {
  return installed.exchange(service, std::memory_order_acq_rel);
}

YLockable& MessageThreadLock() {
  // Never destroyed: a host may end an instance from a static destructor.
  struct MessageThread;
  return LibraryStatic<YCriticalSection, MessageThread>();
}
