#include "storage/search/YSearchWordList.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/StringPrinting.h"

namespace {

// One group per inner list; every word without regard to case.
YSearchWordList SearchOf(const std::vector<std::vector<const char*>>& groups) {
  YSearchWordList search;
  for (const std::vector<const char*>& group : groups) {
    search.AddGroup();
    for (const char* word : group) search.AddWord(YString::Literal(word), false);
  }
  return search;
}

TEST(SearchWordList, AnyGroupWithAllItsWords) {
  struct Row {
    std::vector<std::vector<const char*>> groups;
    const char* text;
    bool matches;
  };
  const Row rows[] = {
      {{}, "anything", true},
      {{}, "", true},
      {{{}}, "anything", true},
      {{{"warm"}}, "Warm Bass", true},
      {{{"warm", "bass"}}, "Warm Bass", true},
      {{{"warm", "lead"}}, "Warm Bass", false},
      {{{"warm", "lead"}, {"bass"}}, "Warm Bass", true},
      {{{"lead"}, {"pad"}}, "Warm Bass", false},
      {{{"lead"}, {}}, "Warm Bass", true},
      {{{"bass warm"}}, "Warm Bass", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SearchOf(row.groups).Matches(YString::Literal(row.text)), row.matches)
        << row.text << ", " << row.groups.size() << " groups";
  }
}

TEST(SearchWordList, WordsCarryTheirOwnCaseRule) {
  YSearchWordList search;
  search.AddWord("Bass", true);
  EXPECT_TRUE(search.Matches("Warm Bass"));
  EXPECT_FALSE(search.Matches("warm bass"));
  search.AddWord("warm", false);
  EXPECT_TRUE(search.Matches("WARM Bass"));
}

}  // namespace
