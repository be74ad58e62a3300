/*
 * Checks how SplitWords cuts a text into runs of ASCII letters and digits, and how
 * CountMatchingWords compares two such lists. The Words helper turns the result into printable
 * strings, so that rows can state what they expect as plain text.
 */
#include "foundation/text/SplitWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/YStringList.h"
#include "support/StringPrinting.h"

namespace {

std::vector<std::string> Words(const YString& text, bool keepNumbers) {
  YStringList list;
  SplitWords(list, text, keepNumbers);
  std::vector<std::string> words;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) words.push_back(Printable(list[i]));
  return words;
}

TEST(SplitWordsKeepingNumbers, RunsOfLettersAndDigits) {
  struct Row {
    const char* text;
    bool keepNumbers;
    std::vector<std::string> words;
  };
  // With keepNumbers set, a piece made only of digits joins the word before it, and several can
  // follow: "Mod 2 3" is one entry. "1a" holds a letter and stands alone, as does a number with no
  // word before it.
  const Row rows[] = {
      {"LFO 1 Rate", true, {"LFO 1", "Rate"}},
      {"LFO 1 Rate", false, {"LFO", "1", "Rate"}},
      {"Band 1a", true, {"Band", "1a"}},
      {"Band 1 - Gain", true, {"Band 1", "Gain"}},
      {"Mod 2 3 - x", true, {"Mod 2 3", "x"}},
      {"1 Rate", true, {"1", "Rate"}},
      {"  Gain (Band 1) ", true, {"Gain", "Band 1"}},
      {"a-b_c", false, {"a", "b", "c"}},
      {"", true, {}},
      {" - ( ) ", true, {}},
      {"Fr\xE9quence", true, {"Fr", "quence"}},  // ASCII letters only
  };
  for (const Row& row : rows) {
    // Each row runs on both ways of making a string, since bytes and UTF-16 units must split
    // alike.
    EXPECT_EQ(Words(YString::Literal(row.text), row.keepNumbers), row.words) << row.text;
    EXPECT_EQ(Words(YString::FromLatin1(row.text), row.keepNumbers), row.words) << row.text;
  }
}

TEST(SplitWordsKeepingNumbers, AppendsToWhatTheListHolds) {
  YStringList list;
  list.Add(YString("first"));
  SplitWords(list, YString("Gain"), true);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(Printable(list[1]), "Gain");
}

TEST(StringListCountMatchingWords, EachWordOfTheFirstListCountsOnce) {
  auto list = [](std::vector<YString> words) {
    YStringList made;
    for (const YString& word : words) made.Add(word);
    return made;
  };
  struct Row {
    std::vector<YString> a;
    std::vector<YString> b;
    int count;
  };
  // A match does not use up the entry in the second list: two "Gain" against one count 2, while a
  // repeat in the second list adds nothing.
  const Row rows[] = {
      {{"Band 1", "Gain"}, {"Gain", "Band 1", "Gain"}, 2},
      {{"Gain", "Gain"}, {"Gain"}, 2},
      {{"gain"}, {"Gain"}, 0},                    // case kept
      {{YString("\xE9t\xE9")}, {YString("ete")}, 1},  // accents folded
      {{}, {"Gain"}, 0},
      {{"Gain"}, {}, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(YStringList::CountMatchingWords(list(row.a), list(row.b)), row.count);
  }
}

}  // namespace
