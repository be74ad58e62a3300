#pragma once

#include <chrono>

#include "gui/windows/YWindowSystem.h"

// Runs the window system's messages until done() holds or the time is up; false when it ran out.
template <class Done>
bool PumpMessagesUntil(YWindowSystem& system, Done done, int milliseconds = 2000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    system.ProcessPendingMessages();
    system.GetBackend().WaitForEvents(5);
  }
  return true;
}
