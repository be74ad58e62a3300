/*
 * Checks searches made of groups of words: a text matches if at least one group finds all its
 * words in it, and a search without groups matches everything. Groups are built by hand with
 * AddGroup and AddWord, or parsed from a text in which | parts the groups and & the words. Either
 * way Matches gives the answer.
 */
#include "storage/search/YSearchWordList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/StringPrinting.h"

namespace {

// One group per inner list; every word without regard to case.
YSearchWordList SearchOf(const std::vector<std::vector<const char*>>& groups) {
  YSearchWordList search;
  for (const std::vector<const char*>& group : groups) {
    // Words go to the group opened last, so the group comes before its words. An empty inner list
    // leaves a group without words.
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
  // Words may stand in any order, but "bass warm" is one word and has to occur as written. A group
  // without words asks for nothing, so it matches where "lead" fails.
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
  // No group was opened before, yet the word counts: "warm bass" is refused for its small b.
  search.AddWord("Bass", true);
  EXPECT_TRUE(search.Matches("Warm Bass"));
  EXPECT_FALSE(search.Matches("warm bass"));
  search.AddWord("warm", false);
  EXPECT_TRUE(search.Matches("WARM Bass"));
}

TEST(SearchWordList, ParsesAlternativesOfWords) {
  struct Row {
    const char* text;
    std::vector<std::int32_t> words;  // per group
  };
  // Empty groups are dropped, so "|bass" has one group. An empty word before an & is kept, which
  // gives "drum&&kick" three words and "&" one.
  const Row rows[] = {
      {"", {}},
      {"|", {}},
      {"||", {}},
      {"bass|", {1}},
      {"|bass", {1}},
      {"drum&kick|snare", {2, 1}},
      {"drum&&kick", {3}},
      {"&", {1}},
      {"a&b&c|d|e&f", {3, 1, 2}},
  };
  for (const Row& row : rows) {
    YSearchWordList search;
    // Parsing replaces what was there; words left from this call would add to the counts.
    search.Parse(YString::Literal("stale|words"));
    search.Parse(YString::Literal(row.text));
    std::vector<std::int32_t> words;
    for (std::int32_t g = 0; g < search.GetGroupCount(); ++g) words.push_back(search.GetWordCount(g));
    EXPECT_EQ(words, row.words) << row.text;
  }
}

TEST(SearchWordList, ParsedWordsFoldCaseAndAccents) {
  struct Row {
    const char* search;
    const char* text;
    bool matches;
  };
  // The escapes are Latin-1 for a with an umlaut, small and capital; they match a plain a from
  // either side. The empty word in "drum&&kick" is found in any text, so only the other two
  // decide.
  const Row rows[] = {
      {"Bass", "deep bass line", true},
      {"B\xe4ss", "bass", true},
      {"bass", "B\xc4SS", true},
      {"drum&kick|snare", "kick drum", true},
      {"drum&kick|snare", "tight SNARE", true},
      {"drum&kick|snare", "drum loop", false},
      {"drum&&kick", "drum kick", true},
      {"drum&&kick", "drum", false},
      {"", "anything", true},
      {"|", "anything", true},
  };
  for (const Row& row : rows) {
    YSearchWordList search;
    search.Parse(YString::FromLatin1(row.search));
    EXPECT_EQ(search.Matches(YString::FromLatin1(row.text)), row.matches) << row.search << " in " << row.text;
  }
  YSearchWordList cleared;
  cleared.Parse(YString::Literal("nothing"));
  EXPECT_FALSE(cleared.Matches(YString::Literal("bass")));
  // Without groups the search no longer restricts anything, so the text refused above now matches.
  cleared.Clear();
  EXPECT_EQ(cleared.GetGroupCount(), 0);
  EXPECT_TRUE(cleared.Matches(YString::Literal("bass")));
}

}  // namespace
