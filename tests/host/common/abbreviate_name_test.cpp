/*
 * Checks AbbreviateName row by row, from names that fit unchanged to ones cut hard, with zero and
 * negative maxima giving an empty name.
 */
#include <gtest/gtest.h>

#include "host/common/AbbreviateName.h"
#include "support/StringPrinting.h"

namespace {

TEST(AbbreviateName, Table) {
  struct Row {
    const char* text;
    std::int32_t maximum;
    const char* expected;
  };
  // "low cut slope" in 6 leaves two letters a word; "chaud" in 5 also gets two, since three each
  // would need six.
  const Row rows[] = {
      {"Band 1 Frequency", 12, "Band1Frequen"},
      {"Band 1 Frequency", 16, "Band 1 Frequency"},
      {"low cut slope", 6, "LoCuSl"},
      {"low cut slope", 11, "LowCutSlope"},
      {"alpha beta gamma", 2, "AB"},
      {"alpha beta gamma", 0, ""},
      {"alpha beta gamma", -3, ""},
      {"", 0, ""},
      {"Gain", 24, "Gain"},
      {"  two  blanks\there ", 8, "TwBlHe"},
      {"Supercalifragilistic", 5, "Super"},
      {"\xe9t\xe9 chaud", 5, "\xe9tCh"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(AbbreviateName(YString::FromLatin1(row.text), row.maximum)), Printable(YString::FromLatin1(row.expected)))
        << row.text << " " << row.maximum;
  }
}

}  // namespace
