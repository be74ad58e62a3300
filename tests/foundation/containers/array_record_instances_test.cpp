/*
 * Exercises YAlignedArray with event records of 16, 24 and 40 bytes, covering shrinking removal,
 * rejected indexes and explicit capacity changes. Numbered stamps the first payload byte, so a
 * test can tell which records remain and in which order. Address checks then show whether the
 * items lie behind the array's own header or on an aligned heap block.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/events/YEvent.h"
#include "support/ExpectException.h"

namespace {

// The argument records that events post: the queue word, then the payload.
template <int Bytes>
struct Record : YEventRecord {
  std::uint8_t payload[Bytes - sizeof(YEventRecord)] = {};
};
static_assert(sizeof(Record<16>) == 16 && sizeof(Record<24>) == 24 && sizeof(Record<40>) == 40);

template <int Bytes>
Record<Bytes> Numbered(std::uint8_t number) {
  Record<Bytes> record;
  record.payload[0] = number;
  return record;
}

TEST(ArrayRecordInstances, RemovingWithShrinkFromFortyByteRecordsEndsInTheInlineRoom) {
  YAlignedArray<Record<40>, 1> array;
  for (std::uint8_t i = 0; i < 5; ++i) array.Append(Numbered<40>(i));
  struct Row {
    int count, capacity;
  };
  // Each row is the state after one more removal from the front, starting from five records. Three
  // records keep capacity 4 because heap capacities follow powers of two.
  const Row rows[] = {{4, 4}, {3, 4}, {2, 2}, {1, 1}};
  for (const Row& row : rows) {
    array.RemoveAt(0, true);
    EXPECT_EQ(array.GetCount(), row.count);
    EXPECT_EQ(array.GetCapacity(), row.capacity) << row.count;
  }
  EXPECT_EQ(array[0].payload[0], 4);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.GetItems()) - reinterpret_cast<std::uintptr_t>(&array),
            sizeof(void*) + 2 * sizeof(std::int32_t))
      << "the last element lies in the inline room";
}

TEST(ArrayRecordInstances, RemovingOutsideTheElementsRaisesAndChangesNothing) {
  YAlignedArray<Record<24>, 1> array;
  for (std::uint8_t i = 0; i < 3; ++i) array.Append(Numbered<24>(i));
  // Index 3 equals the count yet lies inside the capacity of 4, so the range check has to go by
  // count.
  for (const int index : {-1, 3}) {
    ExpectYException([&] { array.RemoveAt(index, true); }, "Index out of range.");
    ASSERT_EQ(array.GetCount(), 3) << index;
    EXPECT_EQ(array.GetCapacity(), 4) << index;
    for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(array[i].payload[0], i) << index;
  }
}

TEST(ArrayRecordInstances, ReservingMovesSixteenByteRecordsBetweenTheHeapAndTheInlineRoom) {
  YAlignedArray<Record<16>, 16> gestures;
  for (std::uint8_t i = 0; i < 3; ++i) gestures.Append(Numbered<16>(i));
  gestures.SetCapacity(20);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(gestures.GetItems()) % YAlignedHeap::kAlignment, 0u) << "aligned heap storage";
  // Sixteen is exactly the inline room, so the records fit there again.
  gestures.SetCapacity(16);
  EXPECT_EQ(gestures.GetCapacity(), 16);
  EXPECT_EQ(gestures[2].payload[0], 2);
  gestures.Clear(true);
  EXPECT_EQ(gestures.GetCapacity(), 0);
  EXPECT_EQ(gestures.GetItems(), nullptr);
}

}  // namespace
