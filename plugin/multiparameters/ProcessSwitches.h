#pragma once

#include <atomic>
#include <cstdint>

// Above 0 while an undo or redo step is being restored anywhere in the process: randomizing
// triggers then leave their targets alone. Changed only by atomic increments and decrements.
extern std::atomic<std::int32_t> UndoRestoreCounter;

// From the global configuration: every parameter list keeps its per-target range parameters.
extern std::atomic<bool> ForceRangeParameters;
