/*
 * Checks that keyword tables find their words without regard to ASCII case and answer -1 for
 * everything else. Of wraps a table of any size in a WordList, which hides the size behind
 * function objects so that one loop can run over tables of different types. The first two tests
 * read the words back from the tables and compare each answer with the word's own position or with
 * LinearSearch, while the last one names words and indexes outright.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/text/Vocabularies.h"

// The word lists that the modulators, the level detector, the note controllers, the tuner and the
// equalizer band set store their choices in, checked against a plain search of the list.
namespace {

using namespace Vocabularies;

struct WordList {
  const char* name;
  std::vector<std::string> words;
  std::function<std::int32_t(const YString&)> lookup;
  // Builds a second table over the same words and tells whether its layout equals the shared one's.
  std::function<bool()> rebuildsAlike;
};

template <int N>
WordList Of(const char* name, YKeywordTable<N>& table) {
  // The lambdas hold the table by reference, so a WordList must not outlive the table it wraps;
  // the words are copies.
  WordList list{name, {}, [&table](const YString& key) { return table.Lookup(key); }, nullptr};
  for (std::int32_t i = 0; i < N; ++i) list.words.emplace_back(table.GetKeyword(i));
  list.rebuildsAlike = [&table]() {
    const char* words[N];
    for (std::int32_t i = 0; i < N; ++i) words[i] = table.GetKeyword(i);
    YKeywordTable<N> copy(words);
    // Both tables have answered at least one lookup before their arrays are read, so neither is
    // compared in a fresh state.
    copy.Lookup("");
    table.Lookup("");
    for (std::int32_t i = 0; i < N; ++i) {
      // The copy gets the words in the same order, so slots and links must agree index by index,
      // however many lookups the shared table has answered before.
      if (copy.GetSlots()[i] != table.GetSlots()[i] || copy.GetNext()[i] != table.GetNext()[i]) return false;
    }
    return copy.GetPrefixLength() == table.GetPrefixLength();
  };
  return list;
}

std::vector<WordList> AllLists() {
  return {Of("ModulatorMode", ModulatorMode),
          Of("ReleaseTimeMode", ReleaseTimeMode),
          Of("FollowerMode", FollowerMode),
          Of("TransientMode", TransientMode),
          Of("MIDIAction", MIDIAction),
          Of("EnvelopeTriggerSource", EnvelopeTriggerSource),
          Of("RandomMode", RandomMode),
          Of("FollowerTimeMode", FollowerTimeMode),
          Of("MIDIControllerMode", MIDIControllerMode),
          Of("PitchDetectionMode", PitchDetectionMode),
          Of("HighPassType", HighPassType),
          Of("LowPassType", LowPassType)};
}

std::string Cased(std::string text, bool upper) {
  for (char& c : text) {
    // Upper and lower case of an ASCII letter lie 32 apart ('a' is 97, 'A' is 65); digits, blanks
    // and brackets stay as they are.
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// The index of the first word equal to text without regard to ASCII case, else -1.
std::int32_t LinearSearch(const std::vector<std::string>& words, const std::string& text) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (Cased(words[i], false) == Cased(text, false)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

TEST(ModulatorVocabularies, WordsAndTheirNearMisses) {
  for (const WordList& list : AllLists()) {
    for (std::size_t i = 0; i < list.words.size(); ++i) {
      const std::string& word = list.words[i];
      const auto index = static_cast<std::int32_t>(i);
      for (const std::string& form : {word, Cased(word, false), Cased(word, true)}) {
        // Expecting the word's own index also means that no list may hold two words that differ
        // only in case.
        EXPECT_EQ(list.lookup(YString::FromLatin1(form.c_str())), index) << list.name << ": " << form;
      }
      EXPECT_EQ(list.lookup(YString::FromLatin1((word + " ").c_str())), -1) << list.name << ": '" << word << " '";
      const std::string prefix = word.substr(0, word.size() - 1);
      // A word without its last character may itself be in the list, so the expected index comes
      // from the search and is not fixed at -1.
      EXPECT_EQ(list.lookup(YString::FromLatin1(prefix.c_str())), LinearSearch(list.words, prefix))
          << list.name << ": " << prefix;
    }
    EXPECT_EQ(list.lookup(""), -1) << list.name;
    EXPECT_TRUE(list.rebuildsAlike()) << list.name;
  }
}

TEST(ModulatorVocabularies, GeneratedNearMissesAnswerAsALinearSearch) {
  // The fixed seed makes each run produce the same texts, so a failure can be repeated.
  std::mt19937 random(38);
  const std::string letters = "aAeEhHlLpPsStT 0123456()";
  for (const WordList& list : AllLists()) {
    for (const std::string& word : list.words) {
      for (int trial = 0; trial < 40; ++trial) {
        std::string text = word;
        // The position may equal the length: an insertion then appends, while erasing and
        // replacing find no character there and leave the word whole, which must still be found.
        const std::size_t at = random() % (text.size() + 1);
        switch (random() % 4) {
          case 0:
            if (at < text.size()) text.erase(at, 1);
            break;
          case 1:
            text.insert(at, 1, letters[random() % letters.size()]);
            break;
          case 2:
            if (at < text.size()) text[at] = letters[random() % letters.size()];
            break;
          default:
            // Recasing the first part keeps the word equal under folding, so this branch expects a
            // hit, often with mixed case.
            text = Cased(text.substr(0, at), random() % 2 == 0) + text.substr(at);
            break;
        }
        EXPECT_EQ(list.lookup(YString::FromLatin1(text.c_str())), LinearSearch(list.words, text))
            << list.name << ": '" << text << "'";
      }
    }
  }
}

TEST(ModulatorVocabularies, TheStoredNamesOfThePassFilters) {
  // Fixed indexes pin the order of the words. Moving a word within its list fails here, though the
  // tests above, which read the words from the table, would still pass.
  EXPECT_EQ(HighPassType.Lookup("hp 24"), 3);
  EXPECT_EQ(HighPassType.Lookup("HP 120"), 11);
  EXPECT_EQ(HighPassType.Lookup("LP 12"), -1);
  EXPECT_EQ(LowPassType.Lookup("lp 6"), 1);
  EXPECT_EQ(LowPassType.Lookup("off"), 0);
  EXPECT_EQ(ReleaseTimeMode.Lookup("automatic"), 1);
  EXPECT_EQ(ReleaseTimeMode.Lookup("AUTOMATIC FAST"), 2);
  EXPECT_EQ(ModulatorMode.Lookup("midi envelope"), 2);
  EXPECT_EQ(ModulatorMode.Lookup("MIDI Envelope "), -1);
}

}  // namespace
