#pragma once

#include <cstdint>

#include "gui/windows/YWindowSystem.h"

// The window procedure every framework window has: it finds the window's control and turns the
// window's messages into calls on it and into input events. It runs on the GUI thread under the
// GUI lock; a message that comes while another thread is inside the window system gets default
// processing only, and a refused paint leaves the whole window invalid.
std::int64_t YWindowProc(YWindowSystem& system, YWindowSystem::Message& message);

// What the desktop does with a message nobody handles: nothing; 0.
std::int64_t DefaultWindowProc(const YWindowSystem::Message& message);

// One mouse message as an event of the type: the activation rule, the input hold, then the
// dispatch; the dispatch's result, 1 for held input, 0 when it reached no control. With
// useCurrentState the position is the pointer's now instead of the message's; the modifiers are
// always the message's.
std::int32_t WndProcMouse(YWindowSystem& system, const YWindowSystem::Message& message, YWindowClient& client,
                          std::int32_t type, std::int32_t wheelDelta, bool useCurrentState, bool activating);

// Where unhandled keys go: the tallest visible top-level window of our own process whose parent
// is the desktop, the first of equal heights.
struct YTallestWindowSearch {
  platform::NativeWindowId window = 0;
  std::int32_t height = 0;
};
// Looks at one window of the list; always goes on (true).
bool FindTallestTopLevelWindow(const platform::NativeTopLevelWindow& window, YTallestWindowSearch& search);
