/*
 * Defines the shared tempo, which reads 120 until something stores another.
 */
#include "values/editing/LastBlockTempo.h"

std::atomic<double> LastBlockTempo{120.0};
