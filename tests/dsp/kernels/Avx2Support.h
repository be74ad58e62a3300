#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformCPU.h"

// The test programs' check for the AVX2 build (tests of it skip, naming what the processor lacks)
// and their way to reach each build's body of a slot.

// The body a build gives a slot, whichever build the table is bound to.
template <KernelSlot Slot>
KernelType<Slot>* Body(KernelBuild build) {
  return SimdKernelTable::Slot<Slot>::Candidate(build);
}

// What this processor lacks for the AVX2 build, empty when it has all of it.
inline std::string MissingForAvx2() {
  const platform::CPUFeatures f = platform::ReadCPUFeatures();
  std::string missing;
  const auto need = [&](bool present, const char* name) {
    if (!present) missing += missing.empty() ? name : std::string(", ") + name;
  };
  need((f.leaf1Ecx >> 12 & 1) != 0, "fma");
  need((f.leaf1Ecx >> 27 & 1) != 0 && (f.enabledStateMask & 6) == 6, "osxsave with ymm state");
  need((f.leaf1Ecx >> 28 & 1) != 0, "avx");
  need(f.highestLeaf >= 7 && (f.leaf7Ebx >> 5 & 1) != 0, "avx2");
  need(f.highestLeaf >= 7 && (f.leaf7Ebx >> 8 & 1) != 0, "bmi2");
  return missing;
}

#define SKIP_WITHOUT_AVX2()                                                          \
  if (const std::string missing = MissingForAvx2(); !missing.empty()) {              \
    GTEST_SKIP() << "the AVX2 build needs CPUID features this processor lacks: " << missing; \
  }

// The AVX2 and AVX-512 bodies reach other kernels through the table (a ramp's positions, a
// section's tables), as they do at the processor's own level: while one runs under a level the
// environment lowered, the table stands at the processor's level; the level in force comes back.
class TableAtTheProcessorsLevel {
 public:
  TableAtTheProcessorsLevel() { SimdKernelTable::BindEverySlotAtLevel(HostCPULevel()); }
  ~TableAtTheProcessorsLevel() { SimdKernelTable::BindEverySlotAtLevel(GetCPULevel()); }
  TableAtTheProcessorsLevel(const TableAtTheProcessorsLevel&) = delete;
  TableAtTheProcessorsLevel& operator=(const TableAtTheProcessorsLevel&) = delete;
};
