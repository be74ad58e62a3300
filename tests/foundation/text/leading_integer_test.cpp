/*
 * Runs ReadLeadingInteger over a table of texts and ranges, checking the value and the place where
 * reading stopped. Rows that span their whole text go through LeadingInteger as well, which takes
 * no range.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/text/LeadingInteger.h"

namespace {

TEST(LeadingInteger, ReadsASignAndDigitsUpToTheFirstOtherUnitHeldToTheBound) {
  struct Row {
    const char* text;
    std::int32_t begin, end;
    std::int64_t bound;
    std::int64_t value;
    std::int32_t after;
  };
  // The bound holds on both sides of zero: at 2^31 a long negative number stops at -2^31, while
  // 2147483647, one below the bound, passes unchanged.
  constexpr std::int64_t kBound = std::int64_t{1} << 40;
  const Row rows[] = {
      {"12ab", 0, 4, kBound, 12, 2},
      {"-7 - x", 0, 6, kBound, -7, 2},
      {"", 0, 0, kBound, 0, 0},
      {"-", 0, 1, kBound, 0, 1},
      {"+5", 0, 2, kBound, 0, 0},  // only a minus is a sign
      {" 3", 0, 2, kBound, 0, 0},
      {"--3", 0, 3, kBound, 0, 1},
      {"x42y", 1, 4, kBound, 42, 3},
      {"12345", 0, 3, kBound, 123, 3},  // the end stops the digits
      {"99999999999999999999999", 0, 23, kBound, kBound, 23},
      {"-99999999999999999999999", 0, 24, std::int64_t{1} << 31, -(std::int64_t{1} << 31), 24},
      {"2147483647", 0, 10, std::int64_t{1} << 31, 2147483647, 10},
  };
  for (const Row& row : rows) {
    const YString text = YString::FromLatin1(row.text);
    // The call moves this variable, so each row needs a fresh one; for "-7 - x" it goes from 0 to
    // 2.
    std::int32_t at = row.begin;
    EXPECT_EQ(ReadLeadingInteger(text, at, row.end, row.bound), row.value) << row.text;
    EXPECT_EQ(at, row.after) << row.text;
    if (row.begin == 0 && row.end == text.GetLength()) {
      EXPECT_EQ(LeadingInteger(text, row.bound), row.value) << row.text;
    }
  }
}

}  // namespace
