#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "plugin/base/YBlockInbox.h"

namespace {

// The consumer's question follows what producers claimed and the consumer has not taken: across
// a refused take, a full ring, a ring gone round more than once and a resize.
TEST(ChangeRing, HasChangesWhileAClaimedChangeIsNotTaken) {
  const auto change = [](std::int32_t time) { return YRowChange{0, time, 0.5, YRowChange::HostValue}; };
  const auto takeAll = [](const YRowChange&) { return true; };
  YChangeRing ring(4);
  EXPECT_FALSE(ring.HasChanges()) << "new";
  ASSERT_TRUE(ring.TryPush(change(0)));
  EXPECT_TRUE(ring.HasChanges()) << "one pushed";
  EXPECT_EQ(ring.Drain([](const YRowChange&) { return false; }), 0);
  EXPECT_TRUE(ring.HasChanges()) << "its take refused";
  EXPECT_EQ(ring.Drain(takeAll), 1);
  EXPECT_FALSE(ring.HasChanges()) << "taken";
  for (std::int32_t round = 0; round < 3; ++round) {
    for (std::int32_t i = 0; i < ring.GetCapacity(); ++i) ASSERT_TRUE(ring.TryPush(change(i)));
    EXPECT_FALSE(ring.TryPush(change(9)));
    EXPECT_TRUE(ring.HasChanges()) << "full, round " << round;
    std::int32_t left = ring.GetCapacity();
    EXPECT_EQ(ring.Drain([&](const YRowChange&) { return --left > 0; }), ring.GetCapacity() - 1);
    EXPECT_TRUE(ring.HasChanges()) << "the last refused, round " << round;
    EXPECT_EQ(ring.Drain(takeAll), 1);
    EXPECT_FALSE(ring.HasChanges()) << "emptied, round " << round;
  }
  ASSERT_TRUE(ring.TryPush(change(0)));
  ring.Drain(takeAll);
  ring.Resize(16);
  EXPECT_FALSE(ring.HasChanges()) << "resized";
  ASSERT_TRUE(ring.TryPush(change(0)));
  EXPECT_TRUE(ring.HasChanges()) << "pushed after the resize";
}

// A drain takes what producers had claimed when it began, however fast they push meanwhile (one
// block is not held up by a flood); what they pushed since waits for the next drain, in order.
TEST(ChangeRingThreads, ADrainEndsAtWhatWasClaimedWhenItBegan) {
  const auto change = [](std::int32_t time) { return YRowChange{0, time, 0.5, YRowChange::HostValue}; };
  struct Row {
    const char* name;
    std::int32_t before;  // pushed before the first drain
    std::int32_t capacity;
  };
  for (const Row& row : {Row{"a few", 5, YChangeRing::kCapacity}, Row{"a full ring", YChangeRing::kCapacity, YChangeRing::kCapacity},
                         Row{"a full module's ring", 64, 64}}) {
    SCOPED_TRACE(row.name);
    YChangeRing ring(row.capacity);
    ASSERT_EQ(ring.GetCapacity(), row.capacity);
    std::int32_t pushed = 0;
    for (; pushed < row.before; ++pushed) ASSERT_TRUE(ring.TryPush(change(pushed)));
    EXPECT_EQ(ring.TryPush(change(pushed)), row.before < row.capacity);
    if (row.before < row.capacity) ++pushed;
    std::vector<std::int32_t> times;
    // Each change taken frees a slot that a producer fills at once (up to a bound, so that a drain
    // that followed the producer would end too).
    const auto takeAndRefill = [&](const YRowChange& taken) {
      times.push_back(taken.time);
      if (pushed < 8 * row.capacity && ring.TryPush(change(pushed))) ++pushed;
      return true;
    };
    std::int32_t taken = 0;
    for (int round = 0; round < 2; ++round) {
      const std::int32_t waiting = pushed - taken;
      const std::int32_t drained = ring.Drain(takeAndRefill);
      EXPECT_EQ(drained, waiting) << round;
      taken += drained;
      // The refills wait for the next drain.
      EXPECT_GE(pushed - taken, waiting - 1) << round;
    }
    EXPECT_EQ(ring.Drain([&](const YRowChange& last) {
      times.push_back(last.time);
      return true;
    }), pushed - taken);
    EXPECT_FALSE(ring.HasChanges());
    ASSERT_EQ(static_cast<std::int32_t>(times.size()), pushed);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], static_cast<std::int32_t>(i));
  }
}

// Beside a producer that pushes as fast as it can, no drain takes more than a ring, and every
// change arrives once, in order.
TEST(ChangeRingThreads, AFloodArrivesWholeInDrainsOfAtMostARing) {
  constexpr std::int32_t kChanges = 200000;
  YChangeRing ring;
  std::thread producer([&] {
    for (std::int32_t i = 0; i < kChanges; ++i) {
      while (!ring.TryPush(YRowChange{0, i, 0.5, YRowChange::HostValue})) std::this_thread::yield();
    }
  });
  std::int32_t next = 0;
  std::int32_t largest = 0;
  bool ordered = true;
  while (next < kChanges) {
    const std::int32_t taken = ring.Drain([&](const YRowChange& change) {
      ordered = ordered && change.time == next;
      ++next;
      return true;
    });
    largest = std::max(largest, taken);
  }
  producer.join();
  EXPECT_TRUE(ordered);
  EXPECT_EQ(next, kChanges);
  EXPECT_LE(largest, YChangeRing::kCapacity);
  EXPECT_FALSE(ring.HasChanges());
}

}  // namespace
