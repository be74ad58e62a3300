/*
 * Checks a list of distinct indexes: adding refuses duplicates, removing gives up the order, and
 * copying out stops at the room given.
 */
#include "plugin/parameters/YDependantList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> Indexes(const YDependantList& list) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(list.GetCount()));
  // CopyTo returns how many entries it wrote, and the vector is cut to that number.
  out.resize(static_cast<std::size_t>(list.CopyTo(out.data(), static_cast<std::int32_t>(out.size()))));
  return out;
}

TEST(DependantList, AddsOnceAndRemovesByMovingTheLast) {
  YDependantList list;
  EXPECT_TRUE(list.Add(4));
  EXPECT_TRUE(list.Add(7));
  EXPECT_TRUE(list.Add(9));
  EXPECT_FALSE(list.Add(7));
  EXPECT_EQ(Indexes(list), (std::vector<std::int32_t>{4, 7, 9}));

  EXPECT_TRUE(list.Remove(4));
  // The last entry, 9, took the slot of 4, so the order of adding does not survive a removal.
  EXPECT_EQ(Indexes(list), (std::vector<std::int32_t>{9, 7}));
  EXPECT_FALSE(list.Remove(4));
  EXPECT_TRUE(list.Contains(7));

  YDependantList copy;
  copy = list;
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(Indexes(copy), (std::vector<std::int32_t>{9, 7}));
}

TEST(DependantList, CopiesNoMoreThanTheRoom) {
  YDependantList list;
  for (std::int32_t i = 0; i < 5; ++i) list.Add(i);
  std::int32_t room[3] = {-1, -1, -1};
  EXPECT_EQ(list.CopyTo(room, 3), 3);
  EXPECT_EQ(room[2], 2);
  EXPECT_EQ(list.CopyTo(room, 0), 0);
}

}  // namespace
