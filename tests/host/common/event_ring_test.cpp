#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "host/common/YEventRing.h"

namespace {

std::vector<std::int32_t> TakeAll(YEventRing<std::int32_t>& ring) {
  std::vector<std::int32_t> taken;
  const std::int32_t count = ring.TryTakeEach([&](std::int32_t event) { taken.push_back(event); });
  EXPECT_EQ(count, static_cast<std::int32_t>(taken.size()));
  return taken;
}

// Every take hands over what was appended since the last, oldest first, and empties the ring:
// through takes that find nothing, and appends after them.
TEST(EventRing, TakesWhatWasAppendedSinceTheLastTake) {
  YEventRing<std::int32_t> ring;
  EXPECT_TRUE(TakeAll(ring).empty()) << "new";
  ring.Append(1);
  ring.Append(2);
  EXPECT_EQ(ring.GetCount(), 2);
  EXPECT_EQ(TakeAll(ring), (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(TakeAll(ring).empty()) << "taken";
  EXPECT_EQ(ring.GetCount(), 0);
  ring.Append(3);
  EXPECT_EQ(TakeAll(ring), (std::vector<std::int32_t>{3})) << "an append after an empty take";
  std::vector<std::int32_t> target(YEventRing<std::int32_t>::kCapacity);
  ring.Append(4);
  EXPECT_EQ(ring.TryTakeAll(target.data()), 1);
  EXPECT_EQ(target[0], 4);
  EXPECT_EQ(ring.TryTakeAll(target.data()), 0);
}

// A ring its reader never drains keeps the newest kCapacity events.
TEST(EventRing, AFullRingDropsItsOldest) {
  auto ring = std::make_unique<YEventRing<std::int32_t>>();
  constexpr std::int32_t kCapacity = YEventRing<std::int32_t>::kCapacity;
  for (std::int32_t i = 0; i < kCapacity + 3; ++i) ring->Append(i);
  const std::vector<std::int32_t> taken = TakeAll(*ring);
  ASSERT_EQ(static_cast<std::int32_t>(taken.size()), kCapacity);
  EXPECT_EQ(taken.front(), 3);
  EXPECT_EQ(taken.back(), kCapacity + 2);
  EXPECT_TRUE(TakeAll(*ring).empty());
}

// Beside an appending thread, takes that find the ring empty strand nothing: every event arrives
// once, in order, by the take after the last append at the latest.
TEST(EventRingThreads, TakesBesideAnAppenderStrandNoEvent) {
  constexpr std::int32_t kEvents = YEventRing<std::int32_t>::kCapacity - 1;
  YEventRing<std::int32_t> ring;
  std::thread appender([&] {
    for (std::int32_t i = 0; i < kEvents; ++i) ring.Append(i);
  });
  std::vector<std::int32_t> taken;
  const auto take = [&] { ring.TryTakeEach([&](std::int32_t event) { taken.push_back(event); }); };
  while (static_cast<std::int32_t>(taken.size()) < kEvents / 2) take();
  appender.join();
  take();
  ASSERT_EQ(static_cast<std::int32_t>(taken.size()), kEvents);
  for (std::int32_t i = 0; i < kEvents; ++i) ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(TakeAll(ring).empty());
}

}  // namespace
