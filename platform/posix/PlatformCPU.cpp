#include "platform/PlatformCPU.h"

#include <cpuid.h>

namespace platform {

namespace {

constexpr std::uint32_t OsxsaveBit = 1u << 27;

// XGETBV faults unless the operating system has enabled it, which CPUID leaf 1 reports.
std::uint64_t ReadEnabledStateMask() {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

CPUFeatures ReadCPUFeatures() {
  CPUFeatures features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return features;
  features.highestLeaf = eax;
  if (features.highestLeaf >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    features.leaf1Ecx = ecx;
    features.leaf1Edx = edx;
  }
  if (features.highestLeaf >= 7 && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
    features.leaf7Ebx = ebx;
  }
  if (features.leaf1Ecx & OsxsaveBit) features.enabledStateMask = ReadEnabledStateMask();
  return features;
}

}  // namespace platform
