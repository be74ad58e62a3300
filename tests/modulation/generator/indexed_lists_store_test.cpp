/*
 * Checks how numbered lists of doubles and integers go to and from a YXMLItem through one function
 * per kind, where Saving(item) or Loading(item) picks the direction. Each element is stored under
 * the given name followed by its number, counted from the first one passed in. Doubles are written
 * in full, integers here only where they are not zero, and an element with no stored value loads
 * as zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modulation/generator/StoreIndexedLists.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"

namespace indexed_lists_store_test {

void SetText(YXMLItem& item, const char* key, const char* text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text));
  item.SetAttribute(YString::FromLatin1(key), value);
}

TEST(IndexedDoubles, SavingWritesAll32EvenWhenTheyAreZero) {
  for (std::int32_t first : {0, 1}) {
    double values[kIndexedDoubleCount] = {};
    values[3] = 0.5;
    YXMLItem item;
    StoreIndexedDoubles(Saving(item), values, YString("Item"), first);
    ASSERT_EQ(item.GetAttributeCount(), 32);
    const std::vector<std::string> stored = StoredAttributes(item);
    EXPECT_EQ(stored.front(), "Item" + std::to_string(first) + "=5:0");
    EXPECT_EQ(stored[3], "Item" + std::to_string(first + 3) + "=5:0.5");
    EXPECT_EQ(stored.back(), "Item" + std::to_string(first + 31) + "=5:0");
  }
}

TEST(IndexedDoubles, LoadingReadsChildrenAttributesAndCommasAndZeroForTheRest) {
  YXMLItem item;
  SetText(item, "Item5", "0,25");
  SetText(item, "Item6", "nan");
  YVariant seven;
  seven.SetString(YString("7"));
  item.AddSubItem(YString("item2"))->SetAttribute(YString("value"), seven);
  double values[kIndexedDoubleCount];
  // Filled with 9 so that a zero afterwards proves the load wrote the element. The lower-case
  // child item2 still fills element 2, "0,25" reads as 0.25, and "nan" becomes 0.
  for (double& v : values) v = 9.0;
  StoreIndexedDoubles(Loading(item), values, YString("Item"), 0);
  for (std::int32_t i = 0; i < kIndexedDoubleCount; ++i) {
    const double expected = i == 5 ? 0.25 : i == 2 ? 7.0 : 0.0;
    EXPECT_EQ(values[i], expected) << i;
  }

  // A child without "value" raises; the elements before it are loaded.
  YXMLItem broken;
  SetText(broken, "Item0", "1");
  broken.AddSubItem(YString("Item1"));
  for (double& v : values) v = 9.0;
  ExpectYException([&] { StoreIndexedDoubles(Loading(broken), values, YString("Item"), 0); },
                   "Could not find required attribute (value).");
  // The load stops at the exception without undoing anything: element 0 has its new value, element
  // 2 still its old one.
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[2], 9.0);
}

TEST(IndexedIntegers, WritesOnlyWhatDiffersAndReadsDigitsUpToTheFirstOther) {
  std::int32_t saved[3] = {0, 3, 0};
  YXMLItem item;
  StoreIndexedIntegers(Saving(item), saved, 3, YString("Types"), 0, 0);
  EXPECT_EQ(StoredAttributes(item), std::vector<std::string>{"Types1=1:3"});
  std::int32_t loaded[3] = {5, 5, 5};
  StoreIndexedIntegers(Loading(item), loaded, 3, YString("Types"), 0, 0);
  EXPECT_EQ(std::vector<std::int32_t>(loaded, loaded + 3), (std::vector<std::int32_t>{0, 3, 0}));

  struct Row {
    const char* text;
    std::int32_t value;
  };
  // A leading minus is accepted, but a space or a plus ends the number before it starts and gives
  // 0. Values beyond 32 bits are held at the nearest limit, not wrapped.
  const Row rows[] = {{"-12abc", -12}, {" 5", 0}, {"+5", 0}, {"", 0}, {"-99999999999999", INT32_MIN},
                      {"99999999999999", INT32_MAX}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}};
  for (const Row& row : rows) {
    YXMLItem text;
    SetText(text, "Types0", row.text);
    std::int32_t value = 77;
    StoreIndexedIntegers(Loading(text), &value, 1, YString("Types"), 0, 0);
    EXPECT_EQ(value, row.value) << row.text;
  }
}

}  // namespace indexed_lists_store_test
