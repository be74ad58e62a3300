#pragma once

#include <cstdint>
#include <mutex>
#include <thread>

// Says whether a thread is inside the windowing system. Counting guards around window-system calls
// raise the depth; a checking guard, taken by the window procedure, refuses with
// "MessageLoopCounter not available." when another thread is inside.
class MessageLoopState {
 public:
  void Enter();
  void Leave();
  // Raises YException when another thread is inside.
  void Check() const;

 private:
  mutable std::mutex lock;
  std::int32_t depth = 0;
  std::thread::id thread;
};

class MessageLoopCounter {
 public:
  enum Mode { kCounting, kChecking };
  MessageLoopCounter(MessageLoopState& state, Mode mode);
  ~MessageLoopCounter();
  MessageLoopCounter(const MessageLoopCounter&) = delete;
  MessageLoopCounter& operator=(const MessageLoopCounter&) = delete;

 private:
  MessageLoopState& state;
  Mode mode;
};
