/*
 * Checks the array family against simple models: when storage is taken, resized and freed, how
 * items survive being moved, and how bad indexes are refused. RunCapacityRow replays scripted
 * steps on an array and a std::vector side by side, while CountingHeap's static counters tell how
 * many blocks were taken and freed. Those counters are shared, so a test that reads them resets
 * them before making its array. ExpectInnerArrays does the same comparison for arrays nested in
 * arrays and also checks where their items point. The remaining tests cover 64-byte alignment,
 * zeroed new entries and deep copies.
 */
#include "foundation/containers/YArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers/AlignedFloats.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YAlignedBuffer.h"
#include "foundation/containers/YFloatArrayList.h"
#include "foundation/text/YString.h"
#include "support/CountingHeap.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

// The layouts other code sizes its records by.
static_assert(sizeof(YArray<std::int64_t, 0>) == 16);
static_assert(sizeof(YAlignedBuffer<float>) == 16);
// Sixteen bytes of header plus two inline floats of four bytes each make 24.
static_assert(sizeof(YAlignedArray<float, 2>) == 24);
static_assert(sizeof(YArray<void*, 32>) == 16 + 32 * 8);

// One operation and what the array looks like after it: its capacity and how many heap blocks
// have been taken and freed since the array was made.
struct Step {
  char op;  // '+' append, 'A' append `argument` times, 'i' insert at argument,
            // '-' remove at argument with shrink, 'r' without shrink, 'n' SetCount(argument)
  int argument;
  int capacity;
  // Growing or shrinking a block that stays on the heap changes neither counter. With N=2, going
  // from capacity 4 to 8 leaves taken at 1.
  int taken;
  int freed;
};

// The room is a runtime number here but a template argument of the array, so the test body has to
// switch on it.
struct CapacityRow {
  const char* name;
  int inlineRoom;
  std::vector<Step> steps;
};

template <int N>
void RunCapacityRow(const CapacityRow& row) {
  // The counters are static and would otherwise carry over from the previous row.
  CountingHeap::Reset();
  {
    YArray<std::int64_t, N, CountingHeap> array;
    std::vector<std::int64_t> mirror;
    // Each new item gets the next number from 100 up, so a misplaced or lost item shows in the
    // comparison, and the zeros from SetCount stand apart.
    std::int64_t next = 100;
    auto append = [&] {
      array.Append(next);
      mirror.push_back(next++);
    };
    for (std::size_t s = 0; s < row.steps.size(); ++s) {
      const Step& step = row.steps[s];
      SCOPED_TRACE(testing::Message() << row.name << ", step " << s << " '" << step.op << "' " << step.argument);
      switch (step.op) {
        case '+':
          append();
          break;
        case 'A':
          for (int i = 0; i < step.argument; ++i) append();
          break;
        case 'i': {
          const int used = array.InsertAt(step.argument, next);
          // InsertAt accepts an index outside the array and moves it to the nearest end, returning
          // the one it used. With three items, 99 becomes 3 and -3 becomes 0.
          const int expected = std::clamp(step.argument, 0, static_cast<int>(mirror.size()));
          EXPECT_EQ(used, expected);
          mirror.insert(mirror.begin() + expected, next++);
          break;
        }
        case '-':
        case 'r':
          array.RemoveAt(step.argument, step.op == '-');
          mirror.erase(mirror.begin() + step.argument);
          break;
        case 'n':
          array.SetCount(step.argument);
          // A negative count empties the array, and entries gained by growing must read as zero.
          // In the N=5 row, going from 4 to 12 adds eight zeros.
          mirror.resize(static_cast<std::size_t>(std::max(step.argument, 0)), 0);
          break;
      }
      // The checks run after every step, so a failure names the step that broke the rule and not
      // just the row.
      EXPECT_EQ(array.GetCapacity(), step.capacity);
      EXPECT_EQ(CountingHeap::taken, step.taken);
      EXPECT_EQ(CountingHeap::freed, step.freed);
      EXPECT_EQ(std::vector<std::int64_t>(array.begin(), array.end()), mirror);
      // Items are null exactly when the capacity is 0. Even an array with inline room gives up its
      // pointer once it is empty and shrunk.
      EXPECT_EQ(array.GetItems() == nullptr, array.GetCapacity() == 0);
    }
  }
  // The array has left its scope here, so a block still counted as live would be a leak.
  EXPECT_EQ(CountingHeap::Live(), 0) << row.name << ": the destructor frees the block";
}

TEST(ArrayCapacity, GrowthAndShrinkRulesTakeAndFreeBlocksExactlyWhenTheyShould) {
  // Capacity is the smallest power of two that holds the count once a block is needed, while
  // inline it can be any number up to the room. With N=5, five items have capacity 5, the sixth
  // takes a block of 8, and SetCount(3) returns to capacity 3 with the block freed.
  const CapacityRow rows[] = {
      {"N=2 appends then shrinking removes",
       2,
       {{'+', 0, 1, 0, 0},
        {'+', 0, 2, 0, 0},
        {'+', 0, 4, 1, 0},  // the third append moves both inline items to the heap
        {'+', 0, 4, 1, 0},
        {'+', 0, 8, 1, 0},
        {'-', 4, 4, 1, 0},
        {'-', 0, 4, 1, 0},
        {'-', 1, 2, 1, 1},  // back into the inline room, block freed
        {'-', 0, 1, 1, 1},
        {'-', 0, 0, 1, 1}}},
      {"N=1",
       1,
       {{'+', 0, 1, 0, 0},
        {'+', 0, 2, 1, 0},
        {'+', 0, 4, 1, 0},
        {'A', 2, 8, 1, 0},
        {'-', 0, 4, 1, 0},
        {'-', 0, 4, 1, 0},
        {'-', 0, 2, 1, 0},
        {'-', 0, 1, 1, 1},
        {'-', 0, 0, 1, 1}}},
      {"N=5 inline up to five, then powers of two",
       5,
       {{'A', 4, 4, 0, 0},
        {'+', 0, 5, 0, 0},
        {'+', 0, 8, 1, 0},
        {'A', 2, 8, 1, 0},
        {'+', 0, 16, 1, 0},
        {'n', 3, 3, 1, 1},
        {'+', 0, 4, 1, 1},
        {'n', 12, 16, 2, 1},
        {'n', 9, 16, 2, 1},
        {'n', 5, 5, 2, 2},
        {'n', -4, 0, 2, 2}}},
      {"N=32 like the reader list",
       32,
       {{'A', 32, 32, 0, 0},
        {'+', 0, 64, 1, 0},
        {'A', 31, 64, 1, 0},
        {'+', 0, 128, 1, 0},
        {'n', 33, 64, 1, 0},
        {'n', 32, 32, 1, 1},
        {'n', 0, 0, 1, 1}}},
      {"removes without shrink keep the storage",
       2,
       {{'A', 5, 8, 1, 0}, {'r', 0, 8, 1, 0}, {'r', 3, 8, 1, 0}, {'r', 0, 8, 1, 0}, {'-', 0, 1, 1, 1}}},
      {"inserts clamp their index",
       2,
       {{'i', 5, 1, 0, 0}, {'i', -3, 2, 0, 0}, {'i', 1, 4, 1, 0}, {'i', 99, 4, 1, 0}, {'i', 0, 8, 1, 0}}},
      {"N=0 plain heap array like the pointer arrays",
       0,
       {{'+', 0, 1, 1, 0},
        {'+', 0, 2, 1, 0},
        {'+', 0, 4, 1, 0},
        {'A', 2, 8, 1, 0},
        {'-', 0, 4, 1, 0},
        {'-', 0, 4, 1, 0},
        {'-', 0, 2, 1, 0},
        {'-', 0, 1, 1, 0},
        {'-', 0, 0, 1, 1}}},
  };
  for (const CapacityRow& row : rows) {
    // A row with a new inline room needs its own case here. Without one it fails by name instead
    // of being skipped.
    switch (row.inlineRoom) {
      case 0: RunCapacityRow<0>(row); break;
      case 1: RunCapacityRow<1>(row); break;
      case 2: RunCapacityRow<2>(row); break;
      case 5: RunCapacityRow<5>(row); break;
      case 32: RunCapacityRow<32>(row); break;
      default: FAIL() << row.name;
    }
  }
}

TEST(ArrayCapacity, SetCapacityMovesBetweenInlineRoomAndHeap) {
  CountingHeap::Reset();
  YArray<std::int64_t, 4, CountingHeap> array;
  // Three fits the inline room of four, so no block is taken.
  array.SetCapacity(3);
  EXPECT_EQ(CountingHeap::taken, 0);
  array.Append(7);
  array.Append(8);
  // An explicit capacity is used as given: 9 stays 9 and is not rounded up to 16 as growth by
  // appending would do.
  array.SetCapacity(9);
  EXPECT_EQ(CountingHeap::taken, 1);
  EXPECT_EQ(array.GetCapacity(), 9);
  // Two items fit the inline room again. They must be copied back before the block is freed, which
  // the comparison with 7 and 8 confirms.
  array.SetCapacity(2);
  EXPECT_EQ(CountingHeap::freed, 1);
  EXPECT_EQ(std::vector<std::int64_t>(array.begin(), array.end()), (std::vector<std::int64_t>{7, 8}));
  array.Clear();
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(array.GetItems(), nullptr);
}

TEST(ArrayCapacity, ClearCanKeepTheStorage) {
  CountingHeap::Reset();
  YArray<std::int64_t, 2, CountingHeap> array;
  for (int i = 0; i < 5; ++i) array.Append(i);
  // Passing false drops the items but keeps the block of 8 for reuse. The later Clear() with its
  // default argument must still free it, though the count is already 0.
  array.Clear(false);
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 8);
  EXPECT_EQ(CountingHeap::freed, 0);
  array.Clear();
  EXPECT_EQ(CountingHeap::Live(), 0);
}

TEST(ArrayIndex, OutOfRangeRaisesAndLeavesTheArrayAlone) {
  YArray<int, 2> array;
  for (int i = 0; i < 3; ++i) array.Append(i * 10);
  const YArray<int, 2>& constant = array;
  // Index 3 is the first one past the items but still within the capacity of 4. INT32_MIN covers
  // the far negative end.
  for (const int index : {-1, 3, 1000, INT32_MIN}) {
    SCOPED_TRACE(index);
    ExpectYException([&] { array.RemoveAt(index, true); }, "Index out of range.");
    ExpectYException([&] { array.RemoveAt(index, false); }, "Index out of range.");
    ExpectYException([&] { (void)array[index]; }, "Index out of range.");
    ExpectYException([&] { (void)constant[index]; }, "Index out of range.");
    EXPECT_EQ(array.GetCount(), 3);
    // A refused removal must not shrink either, even when shrinking was asked for.
    EXPECT_EQ(array.GetCapacity(), 4);
  }
  EXPECT_EQ(array[2], 20);
  // An empty array has no valid index, so even 0 raises.
  YArray<int, 2> empty;
  ExpectYException([&] { empty.RemoveAt(0, true); }, "Index out of range.");
}

// A small-buffer array's inline items must be found at its own address wherever it was moved.
template <typename Inner>
void ExpectInnerArrays(const YArray<Inner, 2>& outer, const std::vector<std::vector<std::int64_t>>& expected) {
  ASSERT_EQ(outer.GetCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < outer.GetCount(); ++i) {
    // Reading through GetItems() takes a reference to the entry in place, which matters because
    // the address itself is examined below.
    const Inner& inner = outer.GetItems()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(std::vector<std::int64_t>(inner.begin(), inner.end()), expected[i]);
    const auto* self = reinterpret_cast<const char*>(&inner);
    const auto* items = reinterpret_cast<const char*>(inner.GetItems());
    // Inline items lie between the object's first byte and its end. A pointer left over from
    // before a move would fall outside that span.
    const bool pointsIntoItself = items >= self && items < self + sizeof(Inner);
    // Capacity 1 or 2 means inline items. At 0 the pointer is null, and from 3 on the items are on
    // the heap, so in both cases it must lie outside the object.
    EXPECT_EQ(pointsIntoItself, inner.GetCapacity() >= 1 && inner.GetCapacity() <= 2);
  }
}

TEST(ArrayRelocation, ArraysOfSmallBufferArraysRepointTheirInlineItemsAfterEveryMove) {
  using Inner = YArray<std::int64_t, 2>;
  YArray<Inner, 2> outer;
  std::vector<std::vector<std::int64_t>> expected;
  // Sizes 0 to 5 cover an inner array with no storage, ones with inline items and ones with a heap
  // block. Size 3 holds 30, 31 and 32.
  for (int size = 0; size < 6; ++size) {
    Inner inner;
    std::vector<std::int64_t> values;
    for (int v = 0; v < size; ++v) {
      inner.Append(size * 10 + v);
      values.push_back(size * 10 + v);
    }
    outer.Append(inner);  // inline while the outer array is, then on a block that grows twice
    expected.push_back(values);
    ExpectInnerArrays(outer, expected);
  }
  // The insertion shifts the entries up by one, so the slot the argument refers to changes under
  // it. The value has to be secured first: entry 2 holds 20 and 21, and after the shift its old
  // slot would hold 10.
  outer.InsertAt(0, outer.GetItems()[2]);  // an argument that lies inside the array itself
  expected.insert(expected.begin(), expected[2]);
  ExpectInnerArrays(outer, expected);
  outer.RemoveAt(1, true);
  expected.erase(expected.begin() + 1);
  ExpectInnerArrays(outer, expected);
  // The comparison returns a negative number when the first argument goes first, so subtracting
  // this way round puts the longest inner arrays in front.
  outer.StableSort([](const Inner& a, const Inner& b) { return b.GetCount() - a.GetCount(); });
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  ExpectInnerArrays(outer, expected);
  outer.SetCount(2);  // back into the inline room
  expected.resize(2);
  ExpectInnerArrays(outer, expected);
  const YArray<Inner, 2> copy(outer);
  ExpectInnerArrays(copy, expected);
}

TEST(ArrayRelocation, StringItemsSurviveGrowthInsertionAndRemoval) {
  YArray<YString, 2> names;
  const YString longText = YString::FromLatin1(std::string(80, 'x').c_str());
  names.Append(YString("borrowed"));
  names.Append(YString::FromLatin1("inline"));
  names.Append(longText);
  // The argument is again an entry of the same array, this time a string that shares a counted
  // block.
  names.InsertAt(1, names[2]);
  names.RemoveAt(0, true);
  ASSERT_EQ(names.GetCount(), 3);
  EXPECT_EQ(Printable(names[0]), std::string(80, 'x'));
  EXPECT_EQ(Printable(names[1]), "inline");
  // The order is now long, "inline", long. Each copy added a reference to the shared block and the
  // removal of "borrowed" touched none of them.
  EXPECT_EQ(names[2].GetReferenceCount(), 3);  // the two entries and longText share one block
  names.SetCount(5);
  EXPECT_TRUE(names[4].IsEmpty());
  // Cutting to one entry must release the string in the third slot, which leaves the first entry
  // and longText as holders.
  names.SetCount(1);
  EXPECT_EQ(longText.GetReferenceCount(), 2);
}

// Address zero passes as well, so this says nothing about whether a block exists.
bool OnAlignedBoundary(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) % YAlignedHeap::kAlignment == 0;
}

TEST(AlignedArray, HeapBlocksLieOnTheAlignedHeapsBoundaries) {
  static_assert(YAlignedHeap::kAlignment == 64, "the widest vector load and a cache line");
  YAlignedArray<float, 2> samples;
  for (int i = 0; i < 40; ++i) {
    samples.Append(static_cast<float>(i));
    // The first two floats live inside the object, which has no such alignment, so the check
    // starts with the heap block of capacity 4.
    if (samples.GetCapacity() > 2) {
      EXPECT_TRUE(OnAlignedBoundary(samples.GetItems())) << i;
    }
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(samples[i], static_cast<float>(i));
  YAlignedBuffer<float> buffer;
  buffer.SetCount(3);
  EXPECT_TRUE(OnAlignedBoundary(buffer.GetItems()));
  EXPECT_EQ(buffer[2], 0.0f);
}

TEST(AlignedFloats, GrowsByPowersOfTwoOnTheAlignedHeapAndKeepsItsSamples) {
  AlignedFloats block;
  for (int length : {1, 3, 17, 100, 5, 1000}) {
    // Only samples within both the old and the new length are promised to survive.
    const int kept = std::min(block.GetLength(), length);
    // Refilling with index numbers makes a lost or shifted sample visible after the next change of
    // length.
    for (int i = 0; i < block.GetLength(); ++i) block.GetData()[i] = static_cast<float>(i);
    const int capacityBefore = block.GetCapacity();
    block.SetLength(length);
    EXPECT_EQ(block.GetLength(), length);
    // Capacity only grows here. Length 17 gives 32 and 100 gives 128, then 5 leaves it at 128 and
    // 1000 raises it to 1024.
    EXPECT_EQ(block.GetCapacity(), length > capacityBefore ? NextPowerOfTwo(length) : capacityBefore) << length;
    EXPECT_TRUE(OnAlignedBoundary(block.GetData())) << length;
    for (int i = 0; i < kept; ++i) ASSERT_EQ(block.GetData()[i], static_cast<float>(i)) << length;
  }
  block.SetCapacity(3);  // never below the length in use
  EXPECT_EQ(block.GetCapacity(), 1000);
  // With only two samples in use, the same request for 3 is now granted exactly.
  block.SetLength(2);
  block.SetCapacity(3);
  EXPECT_EQ(block.GetCapacity(), 3);
  EXPECT_EQ(block.GetData()[1], 1.0f);
  EXPECT_TRUE(OnAlignedBoundary(block.GetData()));
  block.Free();
  EXPECT_EQ(block.GetData(), nullptr);
  EXPECT_EQ(block.GetCapacity(), 0);
}

TEST(AlignedArray, ListsOfAlignedBuffersZeroNewEntriesAndFreeDroppedOnes) {
  YArray<YAlignedBuffer<float>, 2> rows;
  // New entries must start with a null pointer and count 0, because an entry that is later resized
  // or dropped would otherwise act on a garbage pointer.
  rows.SetCount(3);
  for (const auto& row : rows) {
    EXPECT_EQ(row.GetItems(), nullptr);
    EXPECT_EQ(row.GetCount(), 0);
  }
  rows[2].SetCount(100);
  rows[1].SetCount(7);
  rows.SetCount(1);  // drops rows with blocks; AddressSanitizer reports a leak if they stay
  EXPECT_EQ(rows.GetCapacity(), 1);
}

TEST(FloatArrayList, AssignMakesADeepCopy) {
  YFloatArrayList source;
  // Sizes 1 and 2 stay in the inline room of two floats and 5 needs a block, so both kinds of
  // entry are copied.
  for (int size : {1, 2, 5}) {
    YAlignedArray<float, 2> values;
    for (int i = 0; i < size; ++i) values.Append(static_cast<float>(size + i) / 4);
    source.Append(values);
  }
  YFloatArrayList target;
  target.SetCount(4);
  // This entry lies past the end of the source, so Assign has to drop it together with its block.
  target[3].SetCount(30);
  target.Assign(source);
  ASSERT_EQ(target.GetCount(), 3);
  EXPECT_EQ(target.GetCapacity(), 4);
  for (int a = 0; a < 3; ++a) {
    ASSERT_EQ(target[a].GetCount(), source[a].GetCount());
    // Equal contents at different addresses show that the lists share no storage.
    EXPECT_NE(target[a].GetItems(), source[a].GetItems());
    for (int i = 0; i < source[a].GetCount(); ++i) EXPECT_EQ(target[a][i], source[a][i]);
  }
  // The last source value is (5 + 4) / 4 = 2.25, and a write through the copy must leave it alone.
  target[2][4] = -1;
  EXPECT_EQ(source[2][4], 2.25f);
  // Assigning a list to itself must not clear the source before reading it. The -1 written above
  // has to survive.
  target.Assign(target);
  EXPECT_EQ(target[2][4], -1.0f);
}

}  // namespace
