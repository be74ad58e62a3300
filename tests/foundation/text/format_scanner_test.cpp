#include "foundation/text/YFormatScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

// Reads up to `reads` integers, each preset to -99 so that an unchanged output shows.
std::vector<std::int32_t> ReadInts(const YString& pattern, const YString& input, std::int32_t reads) {
  YFormatScanner scanner(pattern, input);
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < reads; ++i) {
    std::int32_t value = -99;
    scanner.ReadInt(value);
    values.push_back(value);
  }
  return values;
}

struct ScanRow {
  const char* pattern;
  const char* input;
  std::vector<std::int32_t> expected;
};

void PrintTo(const ScanRow& row, std::ostream* out) { *out << '\'' << row.pattern << "' on '" << row.input << '\''; }

class ScannerRows : public testing::TestWithParam<ScanRow> {};

TEST_P(ScannerRows, ReadTheExpectedIntegers) {
  const ScanRow& row = GetParam();
  const std::int32_t reads = static_cast<std::int32_t>(row.expected.size());
  EXPECT_EQ(ReadInts(YString::Literal(row.pattern), YString::Literal(row.input), reads), row.expected);
  // UTF-16 pattern and input take the same road.
  EXPECT_EQ(ReadInts(YString::FromLatin1(row.pattern), YString::FromLatin1(row.input), reads), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matching, ScannerRows,
    testing::Values(ScanRow{"{0},{1}", "12,34", {12, 34}}, ScanRow{"{0},{1}", "12", {12, -99}},
                    ScanRow{"{0:02}:{1:02};{2}", "07:05;250", {7, 5, 250}},
                    ScanRow{"{0} {1}", "3 \t 4", {3, 4}}, ScanRow{"{0}\t{1}", "3\n\n4", {3, 4}},
                    // The first capture runs to the end: the input holds no "-".
                    ScanRow{"{0}-{1}", "3+4", {3, -99}}, ScanRow{"{1},{0}", "5,6", {6, 5}},
                    ScanRow{"x={0}", "x=-7", {-7}}, ScanRow{"x={0}", "y=7", {-99}},
                    ScanRow{"{{{0}}}", "{5}", {5}},
                    ScanRow{"({0} , {1})", "(1 , 2)", {1, 2}},
                    // A blank in the pattern needs white space in the input.
                    ScanRow{"{0} {1}", "3,4", {3, -99}}, ScanRow{"a {0}", "a   ", {-99}},
                    // An input that ends where a placeholder would start captures nothing more.
                    ScanRow{"{0},{1}", "12,", {12, -99}},
                    // No "+" and no blanks in front of digits; a lone "-" counts as taken and reads 0.
                    ScanRow{"{0},{1}", "+5,6", {0, -99}}, ScanRow{"{0},{1}", "-,6", {0, 6}},
                    // Out-of-range numbers capture into no slot but count as met, so the
                    // read of the empty slot 1 finds no digits.
                    ScanRow{"{40},{0}", "1,2", {2, 0, -99}}, ScanRow{"{-1},{0}", "1,2", {2, 0, -99}},
                    ScanRow{"{999}", "1", {0}}, ScanRow{"{0}", "", {-99}}, ScanRow{"", "12", {-99}}));

TEST(FormatScanner, ReadsHexadecimalOnlyWithTheFlag) {
  std::int32_t value = -1;
  YFormatScanner("{0x}", YString("ff")).ReadInt(value);
  EXPECT_EQ(value, 255);
  std::int32_t first = -1;
  std::int32_t second = -1;
  YFormatScanner decimal("{0} {1}", YString("ff 3"));
  decimal.ReadInt(first).ReadInt(second);
  // No digit: 0 is written and every later read finds nothing.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(decimal.GetPlaceholdersMet(), 0);
  std::int64_t wide = -1;
  YFormatScanner("{0x;08}", YString("-7fffffffffffffff")).ReadInt64(wide);
  EXPECT_EQ(wide, -0x7fffffffffffffff);
}

TEST(FormatScanner, Int64GoesOnAfterAPieceWithoutDigits) {
  std::int64_t first = -1;
  std::int64_t second = -1;
  YFormatScanner("{0} {1}", YString("ab 12")).ReadInt64(first).ReadInt64(second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 12);
}

TEST(FormatScanner, NarrowReadersWrapInTheirWidth) {
  std::int8_t small = 0;
  std::int16_t medium = 0;
  std::int32_t large = 0;
  YFormatScanner("{0},{1},{2}", YString("300,70000,4294967297")).ReadInt8(small).ReadInt16(medium).ReadInt(large);
  EXPECT_EQ(small, 44);
  EXPECT_EQ(medium, 4464);
  EXPECT_EQ(large, 1);
}

TEST(FormatScanner, ReadsDoublesWithEitherDecimalSeparator) {
  double first = 0.0;
  double second = 0.0;
  float third = 0.0f;
  YFormatScanner("{0};{1};{2}", YString("1.5;2,5;-0.25")).ReadDouble(first).ReadDouble(second).ReadFloat(third);
  EXPECT_DOUBLE_EQ(first, 1.5);
  EXPECT_DOUBLE_EQ(second, 2.5);
  EXPECT_FLOAT_EQ(third, -0.25f);
  // Malformed numbers read as their leading valid part, and the read index advances regardless.
  double bad = -1.0;
  double after = -1.0;
  YFormatScanner("{0} {1}", YString("x 7")).ReadDouble(bad).ReadDouble(after);
  EXPECT_EQ(bad, 0.0);
  EXPECT_EQ(after, 7.0);
}

TEST(FormatScanner, ReadsNothingBeyondTheSlots) {
  // 40 placeholders met, but only 32 slots: the reads past slot 31 leave their outputs alone.
  std::string pattern;
  std::string input;
  for (int i = 0; i < 40; ++i) {
    pattern += "{" + std::to_string(i % 32) + "},";
    input += std::to_string(i) + ",";
  }
  YFormatScanner scanner(YString::FromLatin1(pattern.c_str()), YString::FromLatin1(input.c_str()));
  EXPECT_EQ(scanner.GetPlaceholdersMet(), 40);
  std::int64_t value = 0;
  for (int i = 0; i < 32; ++i) scanner.ReadInt64(value);
  EXPECT_EQ(value, 31);
  value = -5;
  scanner.ReadInt64(value);
  EXPECT_EQ(value, -5);
}

TEST(FormatScanner, RaisesForAPatternEndingInsideAPlaceholder) {
  for (const char* pattern : {"{0", "{0:02", "{", "a{1x."}) {
    SCOPED_TRACE(pattern);
    try {
      YFormatScanner(YString::Literal(pattern), YString("a12"));
      ADD_FAILURE() << "no exception";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString("Formatting string ends in an argument specification."));
      EXPECT_EQ(error.GetCode(), 0);
    }
  }
}

}  // namespace
