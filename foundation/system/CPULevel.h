#pragma once

#include "platform/PlatformCPU.h"

// The instruction-set level of the processor, which picks the build of every vector kernel:
// 0 none usable, 1 SSE, 2 SSE2, 3 SSE3, 4 SSSE3, 5 SSE4.1, 6 SSE4.2 with POPCNT, 7 AVX,
// 8 AVX2 with FMA and BMI2, 9 AVX-512 (F and BW) with its register state enabled.
// Computed on the first call and cached for the life of the process. The environment variable
// KELVORY_CPU_LEVEL (one digit) lowers the level, for diagnosing a kernel build in the field.
int GetCPULevel();

// The level that a processor and operating system with these features support.
int CPULevelFromFeatures(const platform::CPUFeatures& features);

// The level of this processor and operating system, never lowered by the environment or forced.
// Read on the first call and cached.
int HostCPULevel();

// Test seam: GetCPULevel reports this level from now on, held to HostCPULevel so that no body the
// processor cannot run is ever bound; −1 detects the level again (with the environment's limit).
void ForceCPULevel(int level);
