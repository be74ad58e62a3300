/*
 * Checks the numbering of permutations: Decode turns a number into an order, Encode turns an order
 * into its number, and a normalized value from 0 to 1 stands for a number up to kValueScale. The
 * count comes first in each record, since it decides how many entries of the order are in use and
 * how a number is read.
 */
#include "gui/controls/standard/YPermutationOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "foundation/threads/YCriticalSection.h"

namespace {

// Copies just the entries in use; what the array holds beyond the count is not compared.
std::vector<std::int32_t> Order(const YPermutationOrder& record) {
  return std::vector<std::int32_t>(record.order, record.order + record.GetCount());
}

YPermutationOrder Decoded(std::int32_t count, std::int32_t number) {
  YPermutationOrder record;
  record.SetCount(count);
  record.number = number;
  record.Decode();
  return record;
}

TEST(PermutationOrder, KnownNumbers) {
  struct Case {
    std::int32_t count, number;
    std::vector<std::int32_t> order;
  };
  // Three items have 3! = 6 orders, so 6 + 5 = 11 reads as 5. kValueScale, the last number of
  // twelve items, is 12! - 1 and also leaves 5 when divided by 6. A negative number reads as 0,
  // not as a remainder.
  const Case cases[] = {
      {3, 0, {0, 1, 2}},
      {3, 5, {2, 1, 0}},
      {4, 23, {3, 2, 1, 0}},
      // Numbers of count! and above repeat smaller ones.
      {3, 6 + 5, {2, 1, 0}},
      {3, YPermutationOrder::kValueScale, {2, 1, 0}},
      {3, -4, {0, 1, 2}},
      {1, 7, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Order(Decoded(c.count, c.number)), c.order) << c.count << " " << c.number;
}

TEST(PermutationOrder, EncodeUndoesDecodeForEveryCount) {
  // The fixed seed gives the same shuffles on each run, so a failure can be repeated.
  std::mt19937 random(91);
  for (std::int32_t n = 1; n <= YPermutationOrder::kMaxItems; ++n) {
    for (int trial = 0; trial < 50; ++trial) {
      std::vector<std::int32_t> order(n);
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), random);
      YPermutationOrder record;
      record.SetCount(n);
      std::copy(order.begin(), order.end(), record.order);
      record.Encode();
      const std::int32_t number = record.number;
      ASSERT_GE(number, 0);
      record.Decode();
      ASSERT_EQ(Order(record), order) << n;
      if (n == YPermutationOrder::kMaxItems) {
        // Through the stored value and back.
        EXPECT_EQ(YPermutationOrder::NumberFromNormalized(record.GetNormalized()), number);
      }
    }
  }
  // The largest number of twelve items is the value 1, the reversed order.
  YPermutationOrder reversed = Decoded(12, YPermutationOrder::kValueScale);
  EXPECT_EQ(Order(reversed), (std::vector<std::int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  reversed.Encode();
  EXPECT_EQ(reversed.number, YPermutationOrder::kValueScale);
}

TEST(PermutationOrder, ValuesOutsideTheRangeReadAsNeighbours) {
  // Finite values are held to the ends, so 2.0 reads as the largest number, but NaN and infinity
  // both read as 0.
  const struct {
    double value;
    std::int32_t number;
  } cases[] = {{0.0, 0}, {1.0, YPermutationOrder::kValueScale}, {2.0, YPermutationOrder::kValueScale},
               {-1.0, 0}, {std::nan(""), 0}, {HUGE_VAL, 0}, {5.0 / YPermutationOrder::kValueScale, 5}};
  for (const auto& c : cases) EXPECT_EQ(YPermutationOrder::NumberFromNormalized(c.value), c.number) << c.value;
}

TEST(PermutationOrder, MoveItemShiftsTheOthersAndEncodes) {
  YCriticalSection lock;
  YPermutationOrder record;
  // The record only points to the lock, which is therefore declared first and outlives it.
  record.lock = &lock;
  record.SetCount(5);
  // Item 0 is taken out, items 1 to 3 move one place down, and 0 lands at position 3. The second
  // move goes the other way: 4 lands at position 1 and 2, 3, 0 move up.
  record.MoveItem(0, 3);
  EXPECT_EQ(Order(record), (std::vector<std::int32_t>{1, 2, 3, 0, 4}));
  record.MoveItem(4, 1);
  EXPECT_EQ(Order(record), (std::vector<std::int32_t>{1, 4, 2, 3, 0}));
  const std::int32_t number = record.number;
  YPermutationOrder check = Decoded(5, number);
  EXPECT_EQ(Order(check), Order(record));
  // Positions outside the count change nothing.
  for (auto [from, to] : {std::pair{-1, 2}, {2, 5}, {5, 0}, {0, -3}}) {
    record.MoveItem(from, to);
    EXPECT_EQ(record.number, number);
  }
}

TEST(PermutationOrder, CountsAreHeldToTwelveAndBrokenOrdersStillEncode) {
  YPermutationOrder record;
  record.SetCount(40);
  EXPECT_EQ(record.GetCount(), YPermutationOrder::kMaxItems);
  record.SetCount(-2);
  EXPECT_EQ(record.GetCount(), 0);
  EXPECT_EQ(record.ItemAt(0), -1);
  record.SetCount(3);
  // 9 is no item of three and 0 appears twice. Which order comes back is left open; it only has to
  // hold 0, 1 and 2 once each.
  record.order[0] = 9;
  record.order[1] = 0;
  record.order[2] = 0;
  record.Encode();
  record.Decode();
  std::vector<std::int32_t> order = Order(record);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2}));
}

}  // namespace
