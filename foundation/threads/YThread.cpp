/*
 * Runs a system thread that can be started again after a completed run. Create, Start, SetPriority
 * and Stop work under one lock on the caller's side, while YThreadProc takes none and reports back
 * through the atomic state. Start marks the state running before it resumes the thread, and the
 * body replaces it with an exit code as its last step, which tells Stop whether it has to wait.
 */
#include "foundation/threads/YThread.h"

#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"

YThread::~YThread() { Stop(); }

std::int32_t YThread::Run() { return callable ? callable() : -1; }

void YThread::Create() {
  // Start and SetPriority arrive here already holding the lock, so it must be recursive.
  YLocker locker(&lock);
  if (handle != nullptr) return;
  handle = platform::CreateSuspendedThread(YThreadProc, this, kMinimumStackBytes);
  if (handle == nullptr) throw YException("Could not create system thread.");
}

void YThread::Start() {
  YLocker locker(&lock);
  const std::int32_t previous = GetState();
  // A handle with state stopped is a suspended thread that Create or SetPriority made earlier; it
  // is kept and resumed below.
  if (handle != nullptr && previous != kRunning && previous != kStopped) {
    // The last run has completed; its system thread cannot run again.
    platform::CloseThread(handle);
    handle = nullptr;
  }
  state.store(kRunning, std::memory_order_release);
  stopRequest.store(0, std::memory_order_release);
  Create();
  state.store(kRunning, std::memory_order_release);
  platform::ResumeThread(handle);
}

void YThread::SetPriority(std::int32_t level) {
  YLocker locker(&lock);
  Create();
  if (!platform::SetThreadPriority(handle, level)) throw YException("Could not set thread priority.");
}

void YThread::Stop() {
  YLocker locker(&lock);
  if (handle == nullptr) return;
  RequestStop();
  // A thread that was created but never resumed has state stopped; waiting for it would never end.
  if (GetState() == kRunning) {
    platform::WaitForThread(handle);
    state.store(kStopped, std::memory_order_release);
    stopRequest.store(0, std::memory_order_release);
  }
  platform::CloseThread(handle);
  handle = nullptr;
}

void YThreadProc(void* argument) {
  auto* thread = static_cast<YThread*>(argument);
  if (thread == nullptr || thread->IsStopRequested()) return;
  // A YException outside Run ends the thread as well, leaving the state as it was.
  Guarded("YThreadProc", [thread] {
    YThreadEventRecord record;
    record.thread = thread;
    thread->startEvent.ExecuteImmediately(record);
    std::int32_t exitCode;
    try {
      exitCode = thread->Run();
    } catch (const YException&) {
      exitCode = -1;
    }
    thread->Finished();
    if (thread->finishQueue != nullptr) {
      YThreadEventRecord finished;
      finished.thread = thread;
      thread->finishEvent.Post(thread->finishQueue, finished);
    }
    thread->state.store(exitCode, std::memory_order_release);
  });
}
