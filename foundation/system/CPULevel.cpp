#include "foundation/system/CPULevel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint32_t Bit(int index) { return 1u << index; }

constexpr bool HasAll(std::uint64_t word, std::uint64_t bits) { return (word & bits) == bits; }

// Leaf 1 EDX: x87, CMOV, MMX, FXSAVE and SSE are what level 1 means.
constexpr std::uint32_t BaseEdx = Bit(0) | Bit(15) | Bit(23) | Bit(24) | Bit(25);
constexpr std::uint32_t Sse2Edx = Bit(26);
constexpr std::uint32_t Sse3Ecx = Bit(0);
constexpr std::uint32_t Ssse3Ecx = Bit(9);
constexpr std::uint32_t Sse41Ecx = Bit(19);
constexpr std::uint32_t Sse42PopcntEcx = Bit(20) | Bit(23);
constexpr std::uint32_t FmaEcx = Bit(12);
constexpr std::uint32_t OsxsaveAvxEcx = Bit(27) | Bit(28);
// XCR0: SSE and AVX state; opmask, upper halves of ZMM0-15 and ZMM16-31.
constexpr std::uint64_t AvxState = Bit(1) | Bit(2);
constexpr std::uint64_t Avx512State = Bit(5) | Bit(6) | Bit(7);
// Leaf 7 EBX: the AVX2 build also uses FMA and BMI2; the AVX-512 build needs F and BW.
constexpr std::uint32_t Avx2Bmi2Ebx = Bit(5) | Bit(8);
constexpr std::uint32_t Avx512Ebx = Bit(16) | Bit(30);

std::atomic<int> cachedLevel{-1};
std::atomic<int> hostLevel{-1};

int LevelLimitFromEnvironment() {
  const char* text = std::getenv("KELVORY_CPU_LEVEL");
  if (text == nullptr || text[0] < '0' || text[0] > '9' || text[1] != '\0') return 9;
  return text[0] - '0';
}

}  // namespace

int CPULevelFromFeatures(const platform::CPUFeatures& features) {
  if (features.highestLeaf == 0 || !HasAll(features.leaf1Edx, BaseEdx)) return 0;
  if (!HasAll(features.leaf1Edx, Sse2Edx)) return 1;
  if (!HasAll(features.leaf1Ecx, Sse3Ecx)) return 2;
  if (!HasAll(features.leaf1Ecx, Ssse3Ecx)) return 3;
  if (!HasAll(features.leaf1Ecx, Sse41Ecx)) return 4;
  if (!HasAll(features.leaf1Ecx, Sse42PopcntEcx)) return 5;
  if (!HasAll(features.leaf1Ecx, OsxsaveAvxEcx) || !HasAll(features.enabledStateMask, AvxState)) return 6;
  if (features.highestLeaf < 7 || !HasAll(features.leaf7Ebx, Avx2Bmi2Ebx) ||
      !HasAll(features.leaf1Ecx, FmaEcx)) {
    return 7;
  }
  if (!HasAll(features.leaf7Ebx, Avx512Ebx) || !HasAll(features.enabledStateMask, Avx512State)) return 8;
  return 9;
}

int GetCPULevel() {
  int level = cachedLevel.load(std::memory_order_acquire);
  if (level >= 0) return level;
  // Concurrent first callers each compute the same level; only a finished level is published.
  level = std::min(HostCPULevel(), LevelLimitFromEnvironment());
  cachedLevel.store(level, std::memory_order_release);
  return level;
}

int HostCPULevel() {
  // In a virtual machine every CPUID instruction exits to the hypervisor (microseconds for the
  // features' four), so they are read once; concurrent first callers each publish the same level.
  int level = hostLevel.load(std::memory_order_acquire);
  if (level >= 0) return level;
  level = CPULevelFromFeatures(platform::ReadCPUFeatures());
  hostLevel.store(level, std::memory_order_release);
  return level;
}

void ForceCPULevel(int level) {
  cachedLevel.store(level < 0 ? -1 : std::min(level, HostCPULevel()), std::memory_order_release);
}
