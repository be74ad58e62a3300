#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "plugin/base/YBlockInbox.h"

namespace {

// What a sender on another thread does with a change: a host value without a sample time folds,
// everything else queues.
bool Send(YChangeRing& ring, YRowChange change) {
  if (change.kind == YRowChange::HostLatest && ring.Fold(change)) return true;
  return ring.TryPush(change);
}

std::vector<YRowChange> DrainAll(YChangeRing& ring) {
  std::vector<YRowChange> taken;
  ring.Drain([&](const YRowChange& change) {
    taken.push_back(change);
    return true;
  });
  return taken;
}

YRowChange Latest(std::int32_t row, double value) { return {row, 0, value, YRowChange::HostLatest}; }
YRowChange Timed(std::int32_t row, std::int32_t time, double value) { return {row, time, value, YRowChange::HostValue}; }
YRowChange Edit(std::int32_t row, double value) { return {row, 64, value, YRowChange::Edit}; }

struct Case {
  const char* what;
  std::vector<YRowChange> sent;
  // What the block takes, in order: row, kind, value.
  std::vector<YRowChange> taken;
};

TEST(ChangeRing, UntimedSetsOfARowFoldAndEveryOtherChangeKeepsItsPlace) {
  const Case cases[] = {
      {"a flood of one row", {Latest(3, 0.1), Latest(3, 0.2), Latest(3, 0.3)}, {{3, 0, 0.3, YRowChange::HostValue}}},
      {"two rows keep their first order",
       {Latest(3, 0.1), Latest(5, 0.5), Latest(3, 0.2)},
       {{3, 0, 0.2, YRowChange::HostValue}, {5, 0, 0.5, YRowChange::HostValue}}},
      {"timed points never fold",
       {Timed(3, 10, 0.1), Timed(3, 20, 0.2), Timed(3, 30, 0.3)},
       {Timed(3, 10, 0.1), Timed(3, 20, 0.2), Timed(3, 30, 0.3)}},
      // The waiting set reads the row's newest value when taken; the set after the edit still
      // comes after the edit, so the newest holds.
      {"an edit after a set ends the fold: the set after the edit comes after it",
       {Latest(3, 0.1), Edit(3, 0.4), Latest(3, 0.7)},
       {{3, 0, 0.7, YRowChange::HostValue}, Edit(3, 0.4), {3, 0, 0.7, YRowChange::HostValue}}},
      {"a row beyond the folded ones queues each set",
       {Latest(YChangeRing::kFoldedRows, 0.1), Latest(YChangeRing::kFoldedRows, 0.2)},
       {{YChangeRing::kFoldedRows, 0, 0.1, YRowChange::HostValue}, {YChangeRing::kFoldedRows, 0, 0.2, YRowChange::HostValue}}},
  };
  for (const Case& c : cases) {
    YChangeRing ring;
    for (const YRowChange& change : c.sent) ASSERT_TRUE(Send(ring, change)) << c.what;
    const std::vector<YRowChange> taken = DrainAll(ring);
    ASSERT_EQ(taken.size(), c.taken.size()) << c.what;
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].row, c.taken[i].row) << c.what << " #" << i;
      EXPECT_EQ(taken[i].kind, c.taken[i].kind) << c.what << " #" << i;
      EXPECT_EQ(taken[i].value, c.taken[i].value) << c.what << " #" << i;
    }
  }
}

// A set after a drain queues anew: the block after it takes the value.
TEST(ChangeRing, ASetAfterTheBlockTookTheRowQueuesAgain) {
  YChangeRing ring;
  ASSERT_TRUE(Send(ring, Latest(3, 0.1)));
  EXPECT_EQ(DrainAll(ring).size(), 1u);
  ASSERT_TRUE(Send(ring, Latest(3, 0.2)));
  const std::vector<YRowChange> taken = DrainAll(ring);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].value, 0.2);
}

// Four senders flood the same few rows far beyond the ring's size while the consumer drains now
// and then: nothing is refused, and the last value each row takes is its sender's last.
TEST(ChangeRingThreads, AFloodOfUntimedSetsNeverFillsTheRingAndTheLastValueHolds) {
  constexpr int kSenders = 4;
  constexpr int kSets = 200000;
  YChangeRing ring;
  std::atomic<int> refused{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      for (int i = 1; i <= kSets; ++i) {
        // Each sender has its own two rows: the values climb, so the last is the largest.
        if (!Send(ring, Latest(2 * s + (i & 1), static_cast<double>(i)))) ++refused;
      }
      ++finished;
    });
  }
  double last[2 * kSenders] = {};
  std::int64_t taken = 0;
  const auto drain = [&] {
    ring.Drain([&](const YRowChange& change) {
      EXPECT_EQ(change.kind, YRowChange::HostValue);
      last[change.row] = change.value;
      ++taken;
      return true;
    });
  };
  while (finished.load() < kSenders) {
    drain();
    std::this_thread::yield();
  }
  for (std::thread& sender : senders) sender.join();
  drain();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_LT(taken, std::int64_t{kSenders} * kSets);
  for (int s = 0; s < kSenders; ++s) {
    EXPECT_EQ(last[2 * s], static_cast<double>(kSets)) << "sender " << s;
    EXPECT_EQ(last[2 * s + 1], static_cast<double>(kSets - 1)) << "sender " << s;
  }
}

}  // namespace
