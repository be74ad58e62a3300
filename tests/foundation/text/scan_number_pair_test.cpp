/*
 * Checks both forms of ScanNumberPair, chosen by the type of the output variables, on pairs split
 * by a comma or a semicolon. A text without two numbers must return false and leave both outputs
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/text/ScanNumberPair.h"

namespace {

TEST(ScanNumberPair, IntegersInEitherFormOrNoneAndThenNothingChanges) {
  struct Row {
    const char* text;
    bool read;
    std::int32_t first;
    std::int32_t second;
  };
  const Row rows[] = {
      {"3,4", true, 3, 4},
      {"-5;7", true, -5, 7},
      {"120,-80", true, 120, -80},
      {"12", false, 11, 22},
      {"", false, 11, 22},
      {"x,4", false, 11, 22},
      {"4;y", false, 11, 22},
  };
  for (const Row& row : rows) {
    // The start values are what failing rows expect back: "4;y" has a good first number, yet 4
    // must not reach the output.
    std::int32_t first = 11;
    std::int32_t second = 22;
    EXPECT_EQ(ScanNumberPair(YString::FromLatin1(row.text), first, second), row.read) << row.text;
    EXPECT_EQ(first, row.first) << row.text;
    EXPECT_EQ(second, row.second) << row.text;
  }
}

TEST(ScanNumberPair, DecimalsInEitherFormOrNoneAndThenNothingChanges) {
  struct Row {
    const char* text;
    bool read;
    double first;
    double second;
  };
  const Row rows[] = {
      {"0.5,-1.25", true, 0.5, -1.25},
      {"1.5;2.5", true, 1.5, 2.5},
      {"7", false, 0.25, 0.75},
      {"", false, 0.25, 0.75},
  };
  for (const Row& row : rows) {
    // These values and those in the rows are exact in binary, so comparing with plain equality is
    // sound.
    double first = 0.25;
    double second = 0.75;
    EXPECT_EQ(ScanNumberPair(YString::FromLatin1(row.text), first, second), row.read) << row.text;
    EXPECT_EQ(first, row.first) << row.text;
    EXPECT_EQ(second, row.second) << row.text;
  }
}

}  // namespace
