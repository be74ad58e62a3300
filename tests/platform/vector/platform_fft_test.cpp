/*
 * Checks which lengths have FFT plans, how the transforms report missing arguments, and that plans
 * can be shared between threads. A plan is looked up by length and the same pointer comes back
 * each time; the caller supplies the work buffer, sized by VectorFFTWorkLength, so threads sharing
 * a plan each need their own.
 */
#include "platform/vector/PlatformFFT.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace platform;

TEST(PlatformFFT, PlansExistOnlyForPowersOfTwoFromTwo) {
  for (const int length : {0, 1, 3, 6, 1000, -8, -2, VectorFFTMaxLength * 2}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(VectorFFTGetPlans(length), nullptr);
    EXPECT_EQ(VectorFFTWorkLength(length), 0);
  }
  const VectorFFTPlans* plans = VectorFFTGetPlans(8);
  ASSERT_NE(plans, nullptr);
  EXPECT_EQ(VectorFFTGetPlans(8), plans);  // shared
  EXPECT_EQ(VectorFFTLength(plans), 8);
  EXPECT_GE(VectorFFTWorkLength(8), 10);
  float block[8] = {};
  float* work = VectorAllocateFloats(VectorFFTWorkLength(8));
  EXPECT_EQ(VectorFFTForwardToPerm(nullptr, block, block, work), VectorNullPointer);
  EXPECT_EQ(VectorFFTForwardToPerm(plans, block, block, nullptr), VectorNullPointer);
  EXPECT_EQ(VectorFFTInverseFromPerm(plans, nullptr, block, work, true), VectorNullPointer);
  // Source and destination may be the same block.
  EXPECT_EQ(VectorFFTInverseFromPerm(plans, block, block, work, true), VectorOk);
  VectorFree(work);
}

// Planning takes the process-wide lock while other threads execute shared plans without it.
TEST(PlatformFFTThreads, PlansAreMadeWhileAnotherThreadTransforms) {
  constexpr int kRunning = 512;
  const VectorFFTPlans* running = VectorFFTGetPlans(kRunning);
  ASSERT_NE(running, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  std::thread transformer([&] {
    float* work = VectorAllocateFloats(VectorFFTWorkLength(kRunning));
    std::vector<float> block(kRunning);
    while (!stop.load()) {
      // Refilled each round, so rounding errors do not add up over the many round trips and the
      // 1e-4 limit holds for a single one.
      for (int i = 0; i < kRunning; ++i) block[i] = std::sin(0.1f * i);
      VectorFFTForwardToPerm(running, block.data(), block.data(), work);
      VectorFFTInverseFromPerm(running, block.data(), block.data(), work, true);
      for (int i = 0; i < kRunning; ++i) {
        if (std::fabs(block[i] - std::sin(0.1f * i)) > 1e-4f) faults.fetch_add(1);
      }
    }
    VectorFree(work);
  });
  std::vector<std::thread> planners;
  std::vector<const VectorFFTPlans*> found(4 * 12, nullptr);
  for (int t = 0; t < 4; ++t) {
    planners.emplace_back([&, t] {
      // Every thread asks for the same lengths, in a different order.
      for (int i = 0; i < 12; ++i) {
        // Orders run from 2 to 13, and each thread starts three further on: thread 1 begins at
        // order 5. Order 9 is the length being transformed meanwhile.
        const int order = 2 + (i + 3 * t) % 12;
        // Each thread writes only its own twelve slots, so the vector needs no lock. Thread 1 with
        // order 5 writes slot 15.
        found[t * 12 + order - 2] = VectorFFTGetPlans(1 << order);
      }
    });
  }
  for (std::thread& planner : planners) planner.join();
  // Stopped only after the planners are done, so transforms run throughout the planning.
  stop.store(true);
  transformer.join();
  EXPECT_EQ(faults.load(), 0);
  for (int order = 2; order < 14; ++order) {
    SCOPED_TRACE(order);
    ASSERT_NE(found[order - 2], nullptr);
    for (int t = 1; t < 4; ++t) EXPECT_EQ(found[t * 12 + order - 2], found[order - 2]);
    EXPECT_EQ(VectorFFTLength(found[order - 2]), 1 << order);
  }
}

}  // namespace
