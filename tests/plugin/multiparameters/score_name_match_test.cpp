#include "plugin/multiparameters/ScoreNameMatch.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

struct ScoreRow {
  const char* candidate;
  const char* text;
  std::int32_t score;
};

void PrintTo(const ScoreRow& row, std::ostream* out) { *out << "'" << row.candidate << "' / '" << row.text << "'"; }

class ScoreNameMatchTable : public ::testing::TestWithParam<ScoreRow> {};

TEST_P(ScoreNameMatchTable, Scores) {
  const ScoreRow& row = GetParam();
  EXPECT_EQ(ScoreNameMatch(YString::FromLatin1(row.candidate), YString::FromLatin1(row.text)), row.score);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScoreNameMatchTable,
    ::testing::Values(
        // Each contains the other once: (6 + 6) × 1000 - 12.
        ScoreRow{"Bank A", "bank a", 11988},
        ScoreRow{"Warm Pad", "Pad", 2989},
        // Overlapping hits count: "aa" occurs twice in "aaa".
        ScoreRow{"aaa", "aa", 3995},
        ScoreRow{"pad", "Warm pad", 2989},
        // No containment: "Lead" finds "lea", "2" finds nothing.
        ScoreRow{"Lead 2", "lea 3", 3},
        ScoreRow{"Deep-Bass", "bas deep", 7},
        ScoreRow{"Bank A", "", 0},
        ScoreRow{"", "", 0},
        ScoreRow{"-- / --", "x", 0},
        ScoreRow{"- -", "a - -", 3000 - 8}));

TEST(LongestWordPrefixMatch, FindsTheLongestLeadingRunAnywhere) {
  const YString candidate("xx Strings");
  EXPECT_EQ(LongestWordPrefixMatch(candidate, 3, YString("a string of str"), 7), 6);
  EXPECT_EQ(LongestWordPrefixMatch(candidate, 3, YString("STR"), 7), 3);
  EXPECT_EQ(LongestWordPrefixMatch(candidate, 3, YString("tring"), 7), 0);
  EXPECT_EQ(LongestWordPrefixMatch(candidate, 3, YString("strings"), 0), 0);
  // A word reaching past the candidate's end reads no further than its end.
  EXPECT_EQ(LongestWordPrefixMatch(candidate, 3, YString("strings and more"), 50), 7);
}

}  // namespace
