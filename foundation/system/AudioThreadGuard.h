#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/system/YException.h"

// The audio thread's form of Guarded. Nothing is logged there, because formatting allocates and a
// diagnostic sink may wait: a YException is dropped, any other failure is counted under its label,
// and LogAudioThreadFailures, which a timer calls off the audio thread, writes one
// "SYSTEM EXCEPTION! <label>" line for each label counted since its last run. The label must be a
// string literal: it is kept by address.

// Counts one failure of the operation. Never allocates, never waits.
void CountAudioThreadFailure(const char* label) noexcept;

// Logs and forgets the counted failures; not for the audio thread.
void LogAudioThreadFailures() noexcept;

// How many failures are counted under the label and not yet logged.
std::int32_t GetAudioThreadFailureCount(const char* label) noexcept;

template <class Result, class Body>
  requires std::is_invocable_r_v<Result, Body&>
Result GuardedOnAudioThread(const char* label, Result neutral, Body&& body) noexcept {
  try {
    return body();
  } catch (const YException&) {
  } catch (...) {
    CountAudioThreadFailure(label);
  }
  return neutral;
}

template <class Body>
  requires std::is_invocable_v<Body&>
void GuardedOnAudioThread(const char* label, Body&& body) noexcept {
  GuardedOnAudioThread(label, false, [&body] {
    body();
    return true;
  });
}
