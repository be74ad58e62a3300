/*
 * Checks in which order a registry deletes what it holds and that it leaves alone what it does not
 * own. Creator and Extra write their names into one shared list from their destructors, so that
 * list is the record of the deletion order. The test fills the buckets by hand, clears the
 * registry twice and then lets it go out of scope, expecting no object to be deleted twice.
 */
#include "foundation/containers/YGUITypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> deletions;

class Creator : public YGUITypeCreator {
 public:
  explicit Creator(std::string name) : name(std::move(name)) {}
  ~Creator() override { deletions.push_back(name); }

 private:
  std::string name;
};

class Extra : public YOwnedObjectSlot::Object {
 public:
  explicit Extra(std::string name) : name(std::move(name)) {}
  ~Extra() override { deletions.push_back(name); }

 private:
  std::string name;
};

TEST(GUITypeRegistry, ClearEmptiesValueTypesFirstThenElementsBucketByBucket) {
  deletions.clear();
  // Declared outside the registry's scope so that it is still alive when the final count is taken.
  Extra notOwned("not owned");
  {
    YGUITypeRegistry registry;
    // Appending straight to a bucket bypasses the table's own bookkeeping, so the counts are set
    // by hand below.
    registry.elements.buckets[31].Append(new Creator("element 31"));
    registry.elements.buckets[0].Append(new Creator("element 0a"));
    registry.elements.buckets[0].Append(new Creator("element 0b"));
    registry.elements.count = 3;
    // The second argument tells the slot whether it owns the object. Here it does, so Clear
    // deletes it.
    registry.elements.extra.Hold(new Extra("element extra"), true);
    registry.valueTypes.buckets[7].Append(new Creator("value 7"));
    registry.valueTypes.buckets[2].Append(new Creator("value 2"));
    registry.valueTypes.count = 2;
    registry.valueTypes.extra.Hold(&notOwned, false);

    registry.Clear();
    EXPECT_EQ(deletions, (std::vector<std::string>{"value 2", "value 7", "element 0a", "element 0b", "element 31",
                                                   "element extra"}));
    EXPECT_EQ(registry.elements.count, 0);
    EXPECT_EQ(registry.valueTypes.count, 0);
    EXPECT_EQ(registry.elements.extra.GetKind(), YOwnedObjectSlot::kEmpty);
    EXPECT_EQ(registry.valueTypes.extra.GetObject(), nullptr);
    for (const auto& bucket : registry.elements.buckets) EXPECT_EQ(bucket.GetCapacity(), 0);
    // A second Clear, and the destructor after it, must find nothing left to delete.
    registry.Clear();
  }
  EXPECT_EQ(deletions.size(), 6u);
}

}  // namespace
