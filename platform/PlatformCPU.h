#pragma once

#include <cstdint>

namespace platform {

// The raw identification words the processor level is derived from. Words of a CPUID leaf
// beyond the processor's highest leaf are 0, and so is the extended-control register when the
// operating system does not offer XGETBV (CPUID leaf 1, ECX bit 27 clear).
struct CPUFeatures {
  std::uint32_t highestLeaf = 0;          // CPUID leaf 0, EAX
  std::uint32_t leaf1Ecx = 0;             // CPUID leaf 1
  std::uint32_t leaf1Edx = 0;
  std::uint32_t leaf7Ebx = 0;             // CPUID leaf 7, sub-leaf 0
  std::uint64_t enabledStateMask = 0;     // XCR0: the register state the operating system saves
};

// Reads the features of the processor this code runs on.
CPUFeatures ReadCPUFeatures();

}  // namespace platform
