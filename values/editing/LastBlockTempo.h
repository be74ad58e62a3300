#pragma once

#include <atomic>

// The tempo of the block processed last, in beats per minute, for the displays that follow it.
extern std::atomic<double> LastBlockTempo;
