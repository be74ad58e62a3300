#include "foundation/threads/YSpinWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace {

// Counts pauses and yields; after a set number of pauses it changes the watched value, as another
// thread would.
struct CountingProcessor {
  static inline int pauses = 0;
  static inline int yields = 0;
  static inline int changeAfterPauses = -1;
  static inline std::atomic<std::int32_t>* watched = nullptr;

  static void Reset(std::atomic<std::int32_t>* value, int changeAfter) {
    pauses = yields = 0;
    watched = value;
    changeAfterPauses = changeAfter;
  }
  static void Pause() {
    if (++pauses == changeAfterPauses) watched->store(1);
  }
  static void Yield() { ++yields; }
};

using CountingSpinWait = YSpinWaitT<CountingProcessor>;

TEST(SpinWait, AnUnchangedValueUsesTheWholeBudget) {
  std::atomic<std::int32_t> watched{0};
  const std::atomic<std::int32_t> compared{0};
  CountingProcessor::Reset(&watched, -1);
  // 64 checks without pause, 256 after one pause each and 256 after four, then one yield.
  EXPECT_FALSE(CountingSpinWait(&watched, &compared).Wait(false));
  EXPECT_EQ(CountingProcessor::pauses, 256 * 1 + 256 * 4);
  EXPECT_EQ(CountingProcessor::yields, 1);

  // Keeping on spinning: 256 more checks after sixteen pauses each, and no yield.
  CountingProcessor::Reset(&watched, -1);
  EXPECT_FALSE(CountingSpinWait(&watched, &compared).Wait(true));
  EXPECT_EQ(CountingProcessor::pauses, 256 * 1 + 256 * 4 + 256 * 16);
  EXPECT_EQ(CountingProcessor::yields, 0);
}

TEST(SpinWait, AChangeEndsTheWaitAtTheNextCheck) {
  const std::atomic<std::int32_t> compared{0};
  for (const int changeAfter : {1, 100, 256, 257, 1280}) {
    std::atomic<std::int32_t> watched{0};
    CountingProcessor::Reset(&watched, changeAfter);
    EXPECT_TRUE(CountingSpinWait(&watched, &compared).Wait(false)) << changeAfter;
    // The change comes with a pause; the check after that pause's group sees it (one pause per
    // check for the first 256, then four).
    const int expected = changeAfter <= 256 ? changeAfter : 256 + (changeAfter - 256 + 3) / 4 * 4;
    EXPECT_EQ(CountingProcessor::pauses, expected) << changeAfter;
    EXPECT_EQ(CountingProcessor::yields, 0) << changeAfter;
  }
}

TEST(SpinWait, ADifferentValueReturnsAtOnce) {
  std::atomic<std::int32_t> watched{3};
  const std::atomic<std::int32_t> compared{0};
  CountingProcessor::Reset(&watched, -1);
  EXPECT_TRUE(CountingSpinWait(&watched, &compared).Wait(true));
  EXPECT_EQ(CountingProcessor::pauses, 0);
}

}  // namespace
