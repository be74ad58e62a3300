/*
 * Defines the two process-wide atomics, zero and false at start.
 */
#include "plugin/multiparameters/ProcessSwitches.h"

std::atomic<std::int32_t> UndoRestoreCounter{0};
std::atomic<bool> ForceRangeParameters{false};
