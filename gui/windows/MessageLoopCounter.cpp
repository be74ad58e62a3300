/*
 * Counting guards raise a shared depth and record their thread under a mutex; checking guards
 * throw when that thread is another one.
 */
#include "gui/windows/MessageLoopCounter.h"

#include "foundation/system/YException.h"

void MessageLoopState::Enter() {
  std::lock_guard<std::mutex> hold(lock);
  ++depth;
  thread = std::this_thread::get_id();
}

void MessageLoopState::Leave() {
  std::lock_guard<std::mutex> hold(lock);
  --depth;
}

void MessageLoopState::Check() const {
  std::lock_guard<std::mutex> hold(lock);
  // The id stays set after the last Leave, so it counts only while depth is above zero.
  if (depth > 0 && thread != std::this_thread::get_id()) throw YException("MessageLoopCounter not available.");
}

MessageLoopCounter::MessageLoopCounter(MessageLoopState& state, Mode mode) : state(state), mode(mode) {
  if (mode == kCounting)
    state.Enter();
  else
    state.Check();
}

MessageLoopCounter::~MessageLoopCounter() {
  if (mode == kCounting) state.Leave();
}
