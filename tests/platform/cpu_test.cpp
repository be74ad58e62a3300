#include "platform/PlatformCPU.h"

#include <gtest/gtest.h>

TEST(PlatformCPU, ReportsTheX8664Baseline) {
  // Every x86-64 processor has leaf 1 with x87, CMOV, MMX, FXSAVE, SSE and SSE2.
  const platform::CPUFeatures features = platform::ReadCPUFeatures();
  EXPECT_GE(features.highestLeaf, 1u);
  const std::uint32_t baseline = (1u << 0) | (1u << 15) | (1u << 23) | (1u << 24) | (1u << 25) | (1u << 26);
  EXPECT_EQ(features.leaf1Edx & baseline, baseline);
  // Without XGETBV the state mask stays 0; with it the x87 and SSE state are always enabled.
  if (features.leaf1Ecx & (1u << 27)) {
    EXPECT_EQ(features.enabledStateMask & 3u, 3u);
  }
}
