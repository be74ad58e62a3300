#include "plugin/base/YFrameworkGUIThread.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/system/Guard.h"
#include "foundation/system/YGUIRunLoop.h"
#include "platform/PlatformDescriptorWait.h"

namespace {

// Without a GUI loop (before the first window system) the thread only serves calls.
constexpr int kIdleWaitMilliseconds = 100;

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
  bool done = false;
};

class GUIThread {
 public:
  ~GUIThread() {
    // A host that unloads the module with an editor still counted: the thread must not outlive it.
    std::unique_lock<std::mutex> hold(lock);
    users = 0;
    Stop(hold);
  }

  void Acquire() {
    std::unique_lock<std::mutex> hold(lock);
    if (users++ > 0) return;
    stopping = false;
    thread = std::thread([this] { Run(); });
    threadId = thread.get_id();
  }

  void Release() {
    std::unique_lock<std::mutex> hold(lock);
    if (users <= 0 || --users > 0) return;
    Stop(hold);
  }

  bool IsRunning() {
    std::lock_guard<std::mutex> hold(lock);
    return thread.joinable();
  }

  bool IsCurrent() {
    std::lock_guard<std::mutex> hold(lock);
    return thread.joinable() && std::this_thread::get_id() == threadId;
  }

  void Call(const std::function<void()>& work) {
    std::unique_lock<std::mutex> hold(lock);
    if (!thread.joinable() || std::this_thread::get_id() == threadId) {
      hold.unlock();
      work();
      return;
    }
    Job job{&work, nullptr};
    jobs.push_back(&job);
    wake.Signal();
    finished.wait(hold, [&] { return job.done; });
    if (job.failure) std::rethrow_exception(job.failure);
  }

 private:
  void Stop(std::unique_lock<std::mutex>& hold) {
    if (!thread.joinable()) return;
    stopping = true;
    wake.Signal();
    std::thread ending = std::move(thread);
    hold.unlock();
    ending.join();
    hold.lock();
    threadId = {};
    // The window system, if the thread made or took one, comes back to the thread that ended it.
    if (YGUIRunLoop* loop = GetGUIRunLoop()) loop->AdoptCallingThread();
  }

  void RunJobs() {
    std::unique_lock<std::mutex> hold(lock);
    while (!jobs.empty()) {
      Job* job = jobs.front();
      jobs.pop_front();
      hold.unlock();
      try {
        (*job->work)();
      } catch (...) {
        job->failure = std::current_exception();
      }
      hold.lock();
      job->done = true;
      finished.notify_all();
    }
  }

  void Run() {
    YGUIRunLoop* adopted = nullptr;
    for (;;) {
      wake.Clear();
      // A window system made on another thread before this one started (a host that asked for
      // the editor's size first) is taken over before the first call runs; that thread waits in
      // Call meanwhile.
      YGUIRunLoop* loop = GetGUIRunLoop();
      if (loop != nullptr && loop != adopted) {
        loop->AdoptCallingThread();
        adopted = loop;
      }
      RunJobs();
      // One the calls made is this thread's already.
      loop = GetGUIRunLoop();
      adopted = loop;
      if (loop != nullptr) Guarded("YFrameworkGUIThread", [&] { loop->Pump(); });
      {
        std::lock_guard<std::mutex> hold(lock);
        if (stopping && jobs.empty()) return;
      }
      std::vector<int> watched{wake.GetDescriptor()};
      int wait = kIdleWaitMilliseconds;
      if (loop != nullptr) {
        const std::vector<int> descriptors = loop->GetDescriptors();
        watched.insert(watched.end(), descriptors.begin(), descriptors.end());
        wait = static_cast<int>(std::clamp<std::uint32_t>(loop->GetPeriod(), 1, 1000));
      }
      platform::WaitForReadable(watched, wait);
    }
  }

  std::mutex lock;
  std::condition_variable finished;
  std::deque<Job*> jobs;
  std::thread thread;
  std::thread::id threadId;
  platform::WakeUpSignal wake;
  int users = 0;
  bool stopping = false;
};

GUIThread& Instance() {
  static GUIThread instance;
  return instance;
}

}  // namespace

void YFrameworkGUIThread::Acquire() { Instance().Acquire(); }
void YFrameworkGUIThread::Release() { Instance().Release(); }
bool YFrameworkGUIThread::IsRunning() { return Instance().IsRunning(); }
bool YFrameworkGUIThread::IsCurrent() { return Instance().IsCurrent(); }
void YFrameworkGUIThread::Call(const std::function<void()>& work) { Instance().Call(work); }
