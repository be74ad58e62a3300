/*
 * Checks that SplitToIntegers appends one number for each piece between separators. An empty last
 * piece adds nothing, a piece without a leading number gives 0, and numbers beyond 32 bits are
 * held to the nearest limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/SplitToIntegers.h"

namespace {

TEST(SplitToIntegers, PiecesBetweenSeparators) {
  struct Row {
    const char* text;
    std::vector<std::int32_t> numbers;
  };
  const Row rows[] = {
      {"1,,3", {1, 0, 3}},
      {",5", {0, 5}},
      {"7,", {7}},
      {"", {}},
      {",", {0}},
      {",,", {0, 0}},
      {"-4,+6,x,12ab", {-4, 6, 0, 12}},
      {" 3", {0}},
      {"99999999999,-99999999999", {2147483647, -2147483647 - 1}},
  };
  for (const Row& row : rows) {
    YIntegerList list;
    list.Append(42);  // kept: the list is not cleared
    SplitToIntegers(YString::FromLatin1(row.text), u',', list, 0);
    // Skips the 42 put in beforehand, so only the appended numbers are compared.
    std::vector<std::int32_t> got(list.begin() + 1, list.end());
    EXPECT_EQ(got, row.numbers) << row.text;
    EXPECT_EQ(list[0], 42);
  }
  YIntegerList list;
  SplitToIntegers(YString("a;;b"), u';', list, 9);
  // The last argument stands in for empty pieces only: "a" and "b" hold no number and give 0, the
  // gap between them gives 9.
  EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), (std::vector<std::int32_t>{0, 9, 0}));
  // Beyond the inline room.
  YIntegerList many;
  std::string text;
  for (std::int32_t i = 0; i < 40; ++i) text += std::to_string(i) + ",";
  SplitToIntegers(YString::FromLatin1(text.c_str()), u',', many, 0);
  ASSERT_EQ(many.GetCount(), 40);
  EXPECT_EQ(many[39], 39);
  // Items that have outgrown the inline room must still start at a multiple of 32 bytes.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many.GetItems()) % 32, 0u);
}

}  // namespace
