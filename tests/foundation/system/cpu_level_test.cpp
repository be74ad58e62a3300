/*
 * Builds made-up feature sets, each from the one before it, and checks the level that
 * CPULevelFromFeatures derives from them, from 0 up to 9. Rows that leave out one requirement must
 * fall back to the highest level still complete. The second test works on state shared by the
 * whole process: a forced level and an environment variable. It therefore unsets the variable and
 * calls ForceCPULevel(-1) before it ends.
 */
#include "foundation/system/CPULevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr std::uint32_t Bit(int index) { return 1u << index; }

// A processor with everything up to a level, built up one feature at a time.
struct FeatureRow {
  const char* name;
  platform::CPUFeatures features;
  int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// name and not as raw bytes.
void PrintTo(const FeatureRow& row, std::ostream* os) { *os << row.name; }

// The set is taken by value and bits are only ever ORed in. The caller's set stays as it was, and
// a feature can be added but not taken away, so a row that lacks something starts from an earlier
// set.
platform::CPUFeatures Add(platform::CPUFeatures features, std::uint32_t ecx, std::uint32_t edx, std::uint32_t leaf7Ebx = 0,
                          std::uint64_t state = 0) {
  features.leaf1Ecx |= ecx;
  features.leaf1Edx |= edx;
  features.leaf7Ebx |= leaf7Ebx;
  features.enabledStateMask |= state;
  return features;
}

TEST(CPULevel, FeatureBitsMapToLevels) {
  const platform::CPUFeatures none{};
  platform::CPUFeatures base = none;
  base.highestLeaf = 13;
  const auto sse = Add(base, 0, Bit(0) | Bit(15) | Bit(23) | Bit(24) | Bit(25));
  const auto sse2 = Add(sse, 0, Bit(26));
  const auto sse3 = Add(sse2, Bit(0), 0);
  const auto ssse3 = Add(sse3, Bit(9), 0);
  const auto sse41 = Add(ssse3, Bit(19), 0);
  const auto sse42 = Add(sse41, Bit(20) | Bit(23), 0);
  // ECX bit 27 is OSXSAVE and bit 28 is AVX. State bits 1 and 2 say that the operating system
  // saves the XMM and YMM registers, and level 7 needs all four.
  const auto avx = Add(sse42, Bit(27) | Bit(28), 0, 0, Bit(1) | Bit(2));
  const auto avx2 = Add(avx, Bit(12), 0, Bit(5) | Bit(8));
  const auto avx512 = Add(avx2, 0, 0, Bit(16) | Bit(30), Bit(5) | Bit(6) | Bit(7));
  auto noLeaf = sse2;
  noLeaf.highestLeaf = 0;
  auto avx2OnOldLeaves = avx2;
  // The leaf 7 bits stay set, but a highest leaf of 6 means the processor has no leaf 7, so they
  // must not count and the level is 7, not 8.
  avx2OnOldLeaves.highestLeaf = 6;
  auto noAvxState = Add(sse42, Bit(27) | Bit(28), 0, Bit(5) | Bit(8), Bit(1));
  const FeatureRow rows[] = {
      {"nothing reported", none, 0},
      {"highest leaf 0", noLeaf, 0},
      {"no x87", Add(base, 0, Bit(15) | Bit(23) | Bit(24) | Bit(25) | Bit(26)), 0},
      {"SSE", sse, 1},
      {"SSE2", sse2, 2},
      {"SSE3", sse3, 3},
      {"SSSE3", ssse3, 4},
      {"SSE4.1", sse41, 5},
      {"SSE4.2 without POPCNT", Add(sse41, Bit(20), 0), 5},
      {"SSE4.2 with POPCNT", sse42, 6},
      {"AVX without OSXSAVE", Add(sse42, Bit(28), 0, 0, Bit(1) | Bit(2)), 6},
      {"AVX2 without the operating system's AVX state", noAvxState, 6},
      {"AVX", avx, 7},
      {"AVX2 without FMA", Add(avx, 0, 0, Bit(5) | Bit(8)), 7},
      {"AVX2 without BMI2", Add(avx, Bit(12), 0, Bit(5)), 7},
      {"AVX2 with leaf 7 missing", avx2OnOldLeaves, 7},
      {"AVX2", avx2, 8},
      {"AVX-512 without BW", Add(avx2, 0, 0, Bit(16), Bit(5) | Bit(6) | Bit(7)), 8},
      {"AVX-512 with the upper ZMM registers disabled", Add(avx2, 0, 0, Bit(16) | Bit(30), Bit(5) | Bit(6)), 8},
      {"AVX-512 state but no AVX-512", Add(avx2, 0, 0, 0, Bit(5) | Bit(6) | Bit(7)), 8},
      {"AVX-512", avx512, 9},
  };
  for (const FeatureRow& row : rows) {
    EXPECT_EQ(CPULevelFromFeatures(row.features), row.expected) << testing::PrintToString(row);
  }
}

TEST(CPULevel, TheSeamForcesALevelAndTheEnvironmentLowersIt) {
  ForceCPULevel(3);
  EXPECT_EQ(GetCPULevel(), 3);
  ForceCPULevel(-1);
  const int detected = GetCPULevel();
  // This holds only if the variable is unset when the test starts, since a limit would lower
  // detected but not the level computed from the processor's own features.
  EXPECT_EQ(detected, CPULevelFromFeatures(platform::ReadCPUFeatures()));
  // Every x86-64 processor has SSE2, so a limit of 2 is reached on any machine.
  ::setenv("KELVORY_CPU_LEVEL", "2", 1);
  // The reset follows the change of the variable, so that the next GetCPULevel works from the new
  // value.
  ForceCPULevel(-1);
  EXPECT_EQ(GetCPULevel(), 2);
  ::setenv("KELVORY_CPU_LEVEL", "high", 1);
  ForceCPULevel(-1);
  // A value that is not a number sets no limit.
  EXPECT_EQ(GetCPULevel(), detected);
  ::unsetenv("KELVORY_CPU_LEVEL");
  ForceCPULevel(-1);
}

}  // namespace
