#pragma once

#include "foundation/system/YStartupSequence.h"

// The core start-up runs when the library loads, before the host calls anything, in this order:
// the framework state, the global event queue, the 28 code-page codecs with their records, the
// file-type filter lists, the block pool. It starts no thread and opens no file. At unload the
// teardowns run in the reverse order: pooled blocks freed, filter lists emptied, the framework
// state's workers stopped; the objects themselves go after that, again in reverse order.
//
// The framework state refers to it, so every program that uses the framework links it in.

// The sequence as it ran (for checking the order); valid once the library has loaded.
YStartupSequence& CoreStartupSequence();
