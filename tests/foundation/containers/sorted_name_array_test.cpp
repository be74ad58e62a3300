/*
 * Inserts names into sorted arrays and checks the position each one gets, the resulting order and
 * the lookups. Build gives each name its insertion index as value, so a value tells which
 * insertion an entry came from. Names compare without regard to case, and where an equal name
 * lands depends on the length of the list.
 */
#include "foundation/containers/YSortedNameArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/StringPrinting.h"

namespace {

// The 8-byte value leaves 128 bytes for the key and any padding; a change in the size of the
// string stops the build here.
static_assert(sizeof(YSortedEntry<YString, std::int64_t>) == 136);

// The list as "name:value" texts.
std::vector<std::string> Entries(const YSortedNameArray<>& array) {
  std::vector<std::string> out;
  for (const auto& entry : array) out.push_back(Printable(entry.key) + ":" + std::to_string(entry.value));
  return out;
}

YSortedNameArray<> Build(const std::vector<const char*>& names) {
  YSortedNameArray<> array;
  std::int64_t value = 0;
  for (const char* name : names) array.InsertSorted(YString::Literal(name), value++);
  return array;
}

TEST(SortedNameArray, InsertSortedPlacesEqualNamesBeforeInShortListsAndAfterALastEqualInLongOnes) {
  struct Row {
    std::vector<const char*> existing;
    const char* name;
    int position;
  };
  const Row rows[] = {
      {{}, "m", 0},
      {{"a", "B", "c"}, "b", 1},  // before the equal B
      {{"a", "B", "c"}, "C", 2},
      {{"a", "B", "c"}, "z", 3},
      {{"a", "b", "c", "d", "e", "f", "g"}, "G", 6},          // seven entries: still before the equal
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "H", 8},     // eight: behind the equal last
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "A", 0},     // not above the first
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "cc", 3},    // bisection
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "D", 3},     // bisection meets the equal entry
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "\xC9", 4},  // meets the equal e: 'É' folds to 'e'
  };
  for (const Row& row : rows) {
    YSortedNameArray<> array = Build(row.existing);
    SCOPED_TRACE(testing::Message() << row.existing.size() << " entries, insert " << row.name);
    // Build hands out values from 0 up to 8 at most in these rows, so 99 marks the new entry even
    // beside an equal name.
    EXPECT_EQ(array.InsertSorted(YString::Literal(row.name), 99), row.position);
    EXPECT_EQ(Printable(array[row.position].key), Printable(YString::Literal(row.name)));
    EXPECT_EQ(array[row.position].value, 99);
  }
}

TEST(SortedNameArray, KeepsAnyInsertionOrderSortedAndFindsEveryName) {
  const YSortedNameArray<> array = Build({"kappa", "Alpha", "zeta", "beta", "eta", "Gamma", "delta", "iota",
                                          "epsilon", "theta", "lambda", "mu"});
  EXPECT_EQ(Entries(array), (std::vector<std::string>{"Alpha:1", "beta:3", "delta:6", "epsilon:8", "eta:4",
                                                      "Gamma:5", "iota:7", "kappa:0", "lambda:10", "mu:11",
                                                      "theta:9", "zeta:2"}));
  for (const auto& entry : array) EXPECT_GE(array.Find(entry.key), 0) << Printable(entry.key);
  // Gamma was the sixth name inserted, but the expected 5 is its place in the sorted list; the two
  // happen to agree.
  EXPECT_EQ(array.Find(YString("GAMMA")), 5);
  EXPECT_EQ(array.Find(YString("omega")), -1);
  // Twelve entries do not fit in 8, so the capacity is 16.
  EXPECT_EQ(array.GetCapacity(), 16);
}

TEST(SortedNameArray, FindInsertPositionEdges) {
  const YSortedNameArray<> array = Build({"b", "d", "f", "h"});
  // A range whose first index lies above its last is empty and gives -1.
  EXPECT_EQ(array.FindInsertPosition(2, 1, YString("c")), -1);
  // A range of one entry gives that entry's index even though z sorts after f.
  EXPECT_EQ(array.FindInsertPosition(2, 2, YString("z")), 2);
  EXPECT_EQ(array.FindInsertPosition(0, 3, YString("a")), 0);
  // The answer stays within the range: z sorts after h at 3 and still gets 3, not 4, so a caller
  // has to deal with a key above the last entry itself.
  EXPECT_EQ(array.FindInsertPosition(0, 3, YString("z")), 3);
  // The letter e falls between d at 1 and f at 2 and gets the upper neighbour.
  EXPECT_EQ(array.FindInsertPosition(0, 3, YString("e")), 2);
  EXPECT_EQ(array.FindInsertPosition(0, 3, YString("D")), 1);
}

}  // namespace
