#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "foundation/events/YEvent.h"
#include "foundation/threads/YCriticalSection.h"
#include "platform/PlatformThreads.h"

class YThread;

// The record of a thread's start and finish events.
struct YThreadEventRecord : YEventRecord {
  YThread* thread = nullptr;
};

// One system thread of the framework. The system thread is created suspended (by Create, or by
// SetPriority before the start) and runs once Start resumes it: it calls the start event's handlers
// on the new thread, then Run, then the finished hook, and, when a finish queue is set, posts the
// finish event there so that the owner hears of it on the thread that drains that queue.
class YThread {
 public:
  // The state: running, stopped, or else the exit code of the last completed run.
  static constexpr std::int32_t kRunning = INT32_MIN;
  static constexpr std::int32_t kStopped = INT32_MIN + 1;
  // Every framework thread gets at least this much stack.
  static constexpr std::size_t kMinimumStackBytes = 1 << 20;

  YThread() = default;
  // Run invokes callable; its result is the exit code.
  explicit YThread(std::function<std::int32_t()> callable) : callable(std::move(callable)) {}
  YThread(const YThread&) = delete;
  YThread& operator=(const YThread&) = delete;
  virtual ~YThread();

  // The thread's work; the default invokes the stored callable, or returns -1 without one.
  // Long runs look at IsStopRequested.
  virtual std::int32_t Run();
  // Runs on the thread after Run; the default does nothing.
  virtual void Finished() {}

  // Creates the suspended system thread unless one exists; raises "Could not create system
  // thread." when the system refuses.
  void Create();
  // Runs the thread. A thread whose previous run has completed is waited for and runs again.
  void Start();
  // Level 0 (idle) to 6 (time critical), 3 normal; creates the system thread first. Where the
  // system refuses to raise a priority for lack of privilege the thread keeps normal priority;
  // other failures raise "Could not set thread priority.".
  void SetPriority(std::int32_t level);

  // Asks the thread to stop, waits for it when it is running and closes the system thread; the
  // state becomes stopped. The destructor does this; a subclass whose Run uses its own members
  // does it in its own destructor.
  void Stop();

  void RequestStop() { stopRequest.fetch_add(1, std::memory_order_acq_rel); }
  bool IsStopRequested() const { return stopRequest.load(std::memory_order_acquire) > 0; }
  std::int32_t GetState() const { return state.load(std::memory_order_acquire); }
  // Asked on the owner's thread.
  bool HasSystemThread() const { return handle != nullptr; }

  // Set before the start: the queue the finish event is posted to (null: no finish notice).
  void SetFinishQueue(YEventQueue* queue) { finishQueue = queue; }
  YEventOf<YThreadEventRecord>& GetStartEvent() { return startEvent; }
  YEventOf<YThreadEventRecord>& GetFinishEvent() { return finishEvent; }

 private:
  friend void YThreadProc(void* argument);

  platform::SystemThread* handle = nullptr;
  std::atomic<std::int32_t> state{kStopped};
  std::function<std::int32_t()> callable;
  std::atomic<std::int32_t> stopRequest{0};
  YCriticalSection lock;
  YEventQueue* finishQueue = nullptr;
  YEventOf<YThreadEventRecord> finishEvent;
  YEventOf<YThreadEventRecord> startEvent;
};

// The body of every framework thread (see YThread).
void YThreadProc(void* argument);
