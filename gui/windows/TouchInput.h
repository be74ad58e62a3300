#pragma once

#include <cstdint>

#include "gui/windows/YWindowSystem.h"

// Fingers become the mouse events controls know: a finger down presses the control under it,
// which then gets the finger's moves and its release wherever it goes; two quick taps close
// together are a double click, a second finger close to the first soon after is a right click.

// The slot of the finger: the one that has it, else (with allocate) the first free one; when all
// are taken every finger is forgotten and the new one takes slot 0. -1 when not found.
std::int32_t FindTouchSlot(YTouchState& state, std::int64_t pointerId, bool allocate);

// One touch message of the window; the result of the last event sent, 0 when none was.
std::int32_t HandlePointerMessage(YWindowSystem& system, const YWindowSystem::Message& message, YWindowClient& client);
