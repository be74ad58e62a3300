/*
 * Runs the shared keyword tables of the modulators through one set of checks. AllLists wraps each
 * table in a WordList, which hides the table's size behind two callables, so the same loops can
 * ask every list for an index. The expected answers come from LinearSearch, which folds case with
 * Cased and returns the first match or -1. On top of this, fixed rows pin single words to their
 * indices, fingerprints pin spelling and order, one test looks words up from several threads, and
 * the last builds a table of its own from the envelope's tempo-sync names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/Vocabularies.h"
#include "modulation/adsr/YADSR.h"
#include "modulation/midi/YMIDINoteController.h"
#include "modulation/modulators/ModulatorKeywords.h"
#include "support/KeywordChecks.h"

// The word lists that the modulators, the level detector, the note controllers, the tuner and the
// equalizer band set store their choices in, checked against a plain search of the list.
namespace {

// Tables of different sizes are different types; erasing the size behind std::function lets them
// share one vector.
struct WordList {
  const char* name;
  std::vector<std::string> words;
  std::function<std::int32_t(const YString&)> lookup;
  // Builds a second table over the same words and tells whether its layout equals the shared one's.
  std::function<bool()> rebuildsAlike;
};

template <int N>
WordList Of(const char* name, YKeywordTable<N>& table) {
  // Both callables hold the table by reference, so a WordList must not outlive its table. The
  // words, in contrast, are copied into strings.
  WordList list{name, {}, [&table](const YString& key) { return table.Lookup(key); }, nullptr};
  for (std::int32_t i = 0; i < N; ++i) list.words.emplace_back(table.GetKeyword(i));
  list.rebuildsAlike = [&table]() {
    const char* words[N];
    for (std::int32_t i = 0; i < N; ++i) words[i] = table.GetKeyword(i);
    YKeywordTable<N> copy(words);
    // Both tables answer a lookup before their layout is read, so that neither is compared in the
    // state it had before its first lookup.
    copy.Lookup("");
    table.Lookup("");
    for (std::int32_t i = 0; i < N; ++i) {
      // Equal answers alone would not prove equal layouts, so the slot and chain arrays are
      // compared entry by entry; the first difference ends the check.
      if (copy.GetSlots()[i] != table.GetSlots()[i] || copy.GetNext()[i] != table.GetNext()[i]) return false;
    }
    return copy.GetPrefixLength() == table.GetPrefixLength();
  };
  return list;
}

// A table added here joins the word, near-miss and rebuild checks with no other change. The name
// is what the fingerprint rows search for, so the two spellings must agree.
std::vector<WordList> AllLists() {
  return {Of("ModulatorMode", ModulatorModeKeywords),
          Of("ReleaseTimeMode", ReleaseTimeModeKeywords),
          Of("FollowerMode", FollowerModeKeywords),
          Of("TransientMode", TransientModeKeywords),
          Of("MIDIAction", MIDIActionKeywords),
          Of("EnvelopeTriggerSource", EnvelopeTriggerSourceKeywords),
          Of("RandomMode", RandomModeKeywords),
          Of("FollowerTimeMode", FollowerTimeModeKeywords),
          Of("MIDIControllerMode", YMIDINoteController::ModeKeywords),
          Of("PitchDetectionMode", Vocabularies::PitchDetectionMode),
          Of("HighPassType", HighPassTypeKeywords),
          Of("LowPassType", LowPassTypeKeywords)};
}

std::string Cased(std::string text, bool upper) {
  for (char& c : text) {
    // Upper and lower case ASCII letters lie 32 apart: 'a' is 97 and 'A' is 65. Digits, spaces and
    // brackets pass unchanged.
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

TEST(ModulatorKeywords, WordsAndTheirNearMisses) {
  for (const WordList& list : AllLists()) {
    for (std::size_t i = 0; i < list.words.size(); ++i) {
      const std::string& word = list.words[i];
      const auto index = static_cast<std::int32_t>(i);
      // The index must be the same for the word as stored, all in lower case and all in upper
      // case.
      for (const std::string& form : {word, Cased(word, false), Cased(word, true)}) {
        EXPECT_EQ(list.lookup(YString::FromLatin1(form.c_str())), index) << list.name << ": " << form;
      }
      // Lookup does not trim: one trailing space is enough to turn a word into a miss.
      EXPECT_EQ(list.lookup(YString::FromLatin1((word + " ").c_str())), -1) << list.name << ": '" << word << " '";
      // A word less its last character can be another word of the list: "HP 120" becomes "HP 12",
      // which has an index of its own. The expected value is therefore searched for instead of
      // being fixed at -1.
      const std::string prefix = word.substr(0, word.size() - 1);
      EXPECT_EQ(list.lookup(YString::FromLatin1(prefix.c_str())), LinearSearch(list.words, prefix))
          << list.name << ": " << prefix;
    }
    EXPECT_EQ(list.lookup(""), -1) << list.name;
    EXPECT_TRUE(list.rebuildsAlike()) << list.name;
  }
}

TEST(ModulatorKeywords, GeneratedNearMissesAnswerAsALinearSearch) {
  // The constant seed gives the same edits on every run, so a failing text can be reproduced.
  std::mt19937 random(38);
  // Both cases of a few letters, the space, digits and brackets, so that an edit often gives a
  // text that looks like a stored word.
  const std::string letters = "aAeEhHlLpPsStT 0123456()";
  for (const WordList& list : AllLists()) {
    for (const std::string& word : list.words) {
      for (int trial = 0; trial < 40; ++trial) {
        std::string text = word;
        // The position may equal the length. An insertion then appends, while the erase and
        // replace cases leave the word whole, and it must still be found.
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
            // Changing the case of a leading part, even an empty one, never changes the answer, so
            // this case yields hits among the misses.
            text = Cased(text.substr(0, at), random() % 2 == 0) + text.substr(at);
            break;
        }
        EXPECT_EQ(list.lookup(YString::FromLatin1(text.c_str())), LinearSearch(list.words, text))
            << list.name << ": '" << text << "'";
      }
    }
  }
}

TEST(ModulatorKeywords, TheStoredNamesOfThePassFilters) {
  EXPECT_EQ(HighPassTypeKeywords.Lookup("hp 24"), 3);
  EXPECT_EQ(HighPassTypeKeywords.Lookup("HP 120"), 11);
  // A word of the low-pass list is a miss in the high-pass list.
  EXPECT_EQ(HighPassTypeKeywords.Lookup("LP 12"), -1);
  EXPECT_EQ(LowPassTypeKeywords.Lookup("lp 6"), 1);
  EXPECT_EQ(LowPassTypeKeywords.Lookup("off"), 0);
  EXPECT_EQ(ReleaseTimeModeKeywords.Lookup("automatic"), 1);
  EXPECT_EQ(ReleaseTimeModeKeywords.Lookup("AUTOMATIC FAST"), 2);
  EXPECT_EQ(ModulatorModeKeywords.Lookup("midi envelope"), 2);
  EXPECT_EQ(ModulatorModeKeywords.Lookup("MIDI Envelope "), -1);
}

// Spelling and order as stored.
TEST(ModulatorKeywords, SpellingAndOrderAreUnchanged) {
  const std::pair<const char*, std::uint32_t> fingerprints[] = {
      {"ModulatorMode", 0xd3f9806a},         {"ReleaseTimeMode", 0x58f170ca},  {"FollowerMode", 0xfda4dd4d},
      {"TransientMode", 0x766a8ec1},         {"MIDIAction", 0x369d9f5a},       {"EnvelopeTriggerSource", 0x268f37c4},
      {"RandomMode", 0x9942b60a},            {"FollowerTimeMode", 0xdd828e36}, {"MIDIControllerMode", 0xa4209f04},
      {"HighPassType", 0xd7d6a716},          {"LowPassType", 0xa8ab61c2}};
  const std::vector<WordList> lists = AllLists();
  for (const auto& [name, fingerprint] : fingerprints) {
    // The names are compared as std::string, since comparing two const char* would compare
    // addresses.
    const auto list = std::find_if(lists.begin(), lists.end(), [&](const WordList& l) { return std::string(l.name) == name; });
    // The assertion ends the test here, because list is dereferenced right below.
    ASSERT_NE(list, lists.end()) << name;
    EXPECT_EQ(KeywordFingerprint(static_cast<std::int32_t>(list->words.size()),
                                 [&](std::int32_t i) { return list->words[i].c_str(); }),
              fingerprint)
        << name;
  }
}

// The pass-filter slopes: every word in any case, and eight threads that race to the first lookup
// of fresh tables all find every word.
TEST(ModulatorKeywordsThreads, PassFilterWordsFromEightThreads) {
  ExpectEveryKeywordInAnyCaseFromThreads(HighPassTypeKeywords, "HighPassType");
  ExpectEveryKeywordInAnyCaseFromThreads(LowPassTypeKeywords, "LowPassType");
  EXPECT_EQ(HighPassTypeKeywords.Lookup("hp 24"), 3);
  // "HP 25" begins like a stored slope and "LP 6 " is one with a space added; all four must miss
  // in both tables.
  for (const char* miss : {"Left and", "Hann ", "HP 25", "LP 6 "}) {
    EXPECT_EQ(HighPassTypeKeywords.Lookup(YString::Literal(miss)), -1) << miss;
    EXPECT_EQ(LowPassTypeKeywords.Lookup(YString::Literal(miss)), -1) << miss;
  }
}

// The 25 tempo-sync lengths of the envelope: three leading units tell them apart.
TEST(ModulatorKeywords, TheTwentyFiveTempoSyncLengths) {
  const char* names[YADSR::kTempoSyncCount];
  for (std::int32_t i = 0; i < YADSR::kTempoSyncCount; ++i) names[i] = YADSR::GetTempoSyncName(i);
  YKeywordTable<YADSR::kTempoSyncCount> lengths(names);
  for (std::int32_t i = 0; i < YADSR::kTempoSyncCount; ++i) {
    EXPECT_EQ(lengths.Lookup(YString::FromLatin1(names[i])), i) << names[i];
    EXPECT_EQ(lengths.Lookup(YString::FromLatin1(Cased(names[i], false).c_str())), i) << names[i] << " in lower case";
  }
  // "1/4" and "1/4 T" are neighbours, at 15 and 16, told apart only by what follows the common
  // start. The space counts: "1/4T" is a miss.
  const std::pair<const char*, std::int32_t> rows[] = {
      {"1/4 t", 16}, {"1/4 T", 16}, {"1/4T", -1}, {"1/4", 15}, {"1/128", -1}, {"off", 0}, {"", -1}};
  for (const auto& [key, index] : rows) EXPECT_EQ(lengths.Lookup(YString::Literal(key)), index) << key;
  EXPECT_EQ(lengths.GetPrefixLength(), 3);
}

}  // namespace
