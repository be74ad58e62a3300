#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/text/YString.h"

class YWorkerPool;
class YWorkerThread;

// A unit of work that a worker pool runs. Its owner keeps it: the pool never deletes a task it
// has run (only tasks still queued when the pool is destroyed). The state changes under the pool's
// lock and is read without it.
class YTask {
 public:
  enum State : std::int32_t { kIdle = 0, kQueued = 1, kRunning = 2 };

  YTask() = default;
  YTask(const YTask&) = delete;
  YTask& operator=(const YTask&) = delete;
  virtual ~YTask() = default;

  virtual void Execute(YWorkerPool& pool, YWorkerThread& worker) = 0;
  // A task that is not ready stays queued while the workers run others.
  virtual bool IsReady() { return true; }
  // Names the task in diagnostics; the default is its address in 16 upper-case hexadecimal digits.
  virtual YString GetName() const;

  // Runs the task on a worker: Execute, with whatever it raises recorded in the error text, then
  // the task becomes idle and its follow-up is queued. Returns the state it had before.
  std::int32_t Run(YWorkerPool& pool, YWorkerThread& worker);
  // The task that is queued (at priority 2) once this one has run; raises "Next task already
  // set." when another one is set already.
  void SetNextTask(YTask* task);
  // Returns once the task is idle, spinning with growing pauses meanwhile: between spins it gives
  // up its time slice, unless keepSpinning.
  void Wait(bool keepSpinning) const;

  State GetState() const { return static_cast<State>(state.load(std::memory_order_acquire)); }
  // The messages of the failures of every run so far, one per line; read while the task is idle.
  const YString& GetErrorText() const { return errorText; }

 private:
  friend class YWorkerPool;
  template <class>
  friend struct YLinkedList;

  static constexpr std::int32_t kFollowUpPriority = 2;

  void RecordFailure(const YString& message);

  YTask* previous = nullptr;
  YTask* next = nullptr;
  std::atomic<std::int32_t> state{kIdle};
  YTask* followUp = nullptr;
  std::int32_t followUpPriority = kFollowUpPriority;
  YString errorText;
};
