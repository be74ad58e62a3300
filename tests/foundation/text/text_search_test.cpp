/*
 * Checks a text search that is built once for a pattern and then run over a text from a start
 * index, returning the index of the match or -1. One test walks a table of chosen patterns, texts
 * and starts; the other compares each result with std::string::find over every start, so a shift
 * that skips too far shows up as a missed or late match.
 */
#include "foundation/text/YTextSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StringPrinting.h"

namespace {

TEST(TextSearch, FindsFoldedOccurrences) {
  struct Row {
    YString pattern;
    bool caseSensitive;
    YString text;
    // May lie outside the text: -7 searches from the beginning, while start 3 in "ab" gives -1
    // even for an empty pattern.
    std::int32_t start;
    std::int32_t found;
  };
  const Row rows[] = {
      {"cafe", false, Units(u"Le CAF\u00C9"), 0, 3},
      {"cafe", true, Units(u"Le CAF\u00C9"), 0, -1},
      {"CAFE", true, Units(u"Le CAF\u00C9"), 0, 3},
      {"abc", false, "xxabc", 3, -1},
      {"abc", false, "xxabc", 2, 2},
      {"abc", false, "xxabc", 0, 2},
      {"abc", false, "xxabc", -7, 2},
      {"", false, "xxabc", 4, 4},
      {"", false, "", 0, 0},
      {"", false, "ab", 3, -1},
      {"abc", false, "ab", 0, -1},
      {"b", false, "abcb", 2, 3},
      // An accented pattern finds the plain and the accented word, in either storage.
      {Units(u"caf\u00E9"), false, "un cafe", 0, 3},
      {Units(u"caf\u00E9"), false, "un caf\xE9", 0, 3},
      {"cafe", false, "un CAF\xC9", 0, 3},
      // A letter outside the 8-bit range is found as it is.
      {Units(u"\u0431\u0430\u0441"), false, Units(u"\u0433\u0430\u0431\u0430\u0441"), 0, 2},
      // Units sharing a low byte with a pattern unit only shorten a shift.
      {Units(u"a\u0462"), false, Units(u"baba\u0462"), 0, 3},
      {"lo cut", false, "Band LO CUT freq", 0, 5},
      {"needle", false, "a haystack without it, needl", 0, -1},
  };
  for (const Row& row : rows) {
    const YTextSearch search(row.pattern, row.caseSensitive);
    EXPECT_EQ(search.Find(row.text, row.start), row.found)
        << Printable(row.pattern) << (row.caseSensitive ? " (case)" : "") << " in " << Printable(row.text)
        << " from " << row.start;
  }
}

TEST(TextSearch, AgreesWithAPlainScanOverEveryPosition) {
  const YString text = "abracadabra cabbage abbey arbor";
  for (const char* word : {"abra", "bra", "ab", "a", "bbey", "arbor", "r c", "zz", "abbage abbey"}) {
    // Case-sensitive, because std::string::find compares exactly.
    const YTextSearch search(YString::Literal(word), true);
    // Goes one past the end, where std::string::find returns npos and does not throw, so both
    // sides must report no match.
    for (std::int32_t start = 0; start <= text.GetLength() + 1; ++start) {
      const std::size_t expected = std::string("abracadabra cabbage abbey arbor").find(word, start);
      const std::int32_t want = expected == std::string::npos ? -1 : static_cast<std::int32_t>(expected);
      ASSERT_EQ(search.Find(text, start), want) << word << " from " << start;
    }
  }
}

}  // namespace
