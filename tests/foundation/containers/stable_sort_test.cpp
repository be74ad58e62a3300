/*
 * Sorts arrays of records, pointers, doubles and strings and checks the order, the stability and
 * the memory the sort takes. Records carry their former position, so a swap of equal keys shows;
 * the heap test counts blocks through CountingHeap, and the string test looks at the reference
 * counts afterwards.
 */
#include "foundation/containers/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/containers/YArray.h"
#include "foundation/text/YString.h"
#include "support/CountingHeap.h"
#include "support/StringPrinting.h"

namespace {

struct Keyed {
  int key;
  int order;  // position before sorting
};

TEST(StableSort, MatchesTheStandardStableSortForEverySizeUpTo70) {
  std::mt19937 random(7);
  for (int count = 0; count <= 70; ++count) {
    YArray<Keyed, 4> array;
    std::vector<Keyed> expected;
    for (int i = 0; i < count; ++i) {
      const Keyed item{static_cast<int>(random() % 5), i};  // many equal keys
      array.Append(item);
      expected.push_back(item);
    }
    // The array takes a three-way comparison, the standard sort a less-than; the keys run from 0
    // to 4, so the subtraction cannot overflow.
    array.StableSort([](const Keyed& a, const Keyed& b) { return a.key - b.key; });
    std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    ASSERT_EQ(array.GetCount(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(array[i].key, expected[i].key) << count << " at " << i;
      EXPECT_EQ(array[i].order, expected[i].order) << count << " at " << i;
    }
  }
}

TEST(StableSort, ScratchComesFromTheHeapOnlyFrom204800Bytes) {
  // {items of 8 bytes, heap blocks taken by the sort}
  const std::pair<int, int> rows[] = {{2, 0}, {1000, 0}, {25599, 0}, {25600, 1}, {40000, 1}};
  // With 8-byte pointers, 25599 items take 204792 bytes and need no block, while 25600 take
  // exactly 204800 and need one.
  for (const auto& [count, blocks] : rows) {
    YArray<const void*, 0, CountingHeap> pointers;
    pointers.SetCount(count);
    // The values run down from count to 1, so the sort has to reverse the whole array.
    for (int i = 0; i < count; ++i) pointers.GetItems()[i] = reinterpret_cast<const void*>(std::uintptr_t(count - i));
    // The array draws on the same heap for its own items, so the counters are cleared after it has
    // been filled and show the sort alone.
    CountingHeap::Reset();
    pointers.StableSort([](const void* a, const void* b) { return a < b ? -1 : (a > b ? 1 : 0); });
    EXPECT_EQ(CountingHeap::taken, blocks) << count;
    EXPECT_EQ(CountingHeap::freed, blocks) << count;
    EXPECT_TRUE(std::is_sorted(pointers.begin(), pointers.end())) << count;
  }
}

TEST(StableSort, DoublesWithin1e10KeepTheirOrder) {
  YArray<double, 8> values;
  // The three values around 0.5 lie within 5e-11 of each other and tie, so they stay in the order
  // 0.5 + 5e-11, 0.5, 0.5 + 2e-11 although that is not ascending.
  for (const double value : {0.5 + 5e-11, 0.25, 0.5, 0.5 + 2e-11, 0.1}) values.Append(value);
  values.StableSort(CompareDoubles);
  const std::vector<double> expected{0.1, 0.25, 0.5 + 5e-11, 0.5, 0.5 + 2e-11};
  EXPECT_EQ(std::vector<double>(values.begin(), values.end()), expected);
}

TEST(StableSort, StringsMoveAsBytesWithoutLosingOrDuplicatingBlocks) {
  YArray<YString, 2> names;
  const std::vector<std::string> texts{"delta", "Alpha", std::string(70, 'z'), "charlie", "alpha",
                                       std::string(65, 'b'), "Delta"};
  for (const auto& text : texts) names.Append(YString::FromLatin1(text.c_str()));
  names.StableSort([](const YString& a, const YString& b) { return a.CompareNoCase(b); });
  std::vector<std::string> sorted;
  for (const YString& name : names) sorted.push_back(Printable(name));
  EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "alpha", std::string(65, 'b'), "charlie", "delta", "Delta",
                                               std::string(70, 'z')}));
  for (const YString& name : names) {
    // Only strings above the inline limit are checked for their count; a count other than 1 would
    // mean that a move had left a block with too many or too few holders.
    if (name.GetLength() > YString::kInlineLimit) {
      EXPECT_EQ(name.GetReferenceCount(), 1);
    }
  }
}

}  // namespace
