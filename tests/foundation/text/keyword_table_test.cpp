/*
 * Checks a fixed-size keyword table that maps a text to the index of its keyword, or -1. The first
 * Lookup builds the slots and chain links from a hash over a short prefix, and later lookups reuse
 * them. Expected layouts are pinned beside the results, so a changed hash or insertion order shows
 * up here. The last test lets several lookups race for that first build.
 */
#include "foundation/text/YKeywordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConcurrentLookups.h"
#include "support/StringPrinting.h"

namespace {

// Copies the slots out, so that a layout can be compared whole or kept for a later check.
template <int N>
std::vector<std::int32_t> Slots(const YKeywordTable<N>& table) {
  return {table.GetSlots(), table.GetSlots() + N};
}

template <int N>
std::vector<std::int32_t> Next(const YKeywordTable<N>& table) {
  return {table.GetNext(), table.GetNext() + N};
}

constexpr const char* kLeftCenterRight[] = {"Left", "Center", "Right"};
constexpr const char* kMidiAudio[] = {"MIDI", "Audio"};

TEST(KeywordHash, FoldsAsciiCaseAndReadsTheLowByteSigned) {
  EXPECT_EQ(KeywordHash("", 5), 1u);
  EXPECT_EQ(KeywordHash("Left", 0), 1u);
  // The hash starts at 1 and is XORed with each lowered unit times its position plus 5. For "l"
  // that is 1 ^ (108 * 5) = 541; for "ab" it is 1 ^ 485 ^ 588 = 936. It stops at the end of a text
  // shorter than the prefix, so an empty text keeps 1.
  EXPECT_EQ(KeywordHash("l", 1), 1u ^ (108u * 5));
  EXPECT_EQ(KeywordHash("Left", 1), KeywordHash("left", 1));
  EXPECT_EQ(KeywordHash("LEFT", 9), KeywordHash(Units(u"left"), 9));
  EXPECT_EQ(KeywordHash("ab", 2), 1u ^ (97u * 5) ^ (98u * 6));
  // 0xE9 reads as -23; the UTF-16 unit U+00E9 has the same low byte, U+01E9 too.
  EXPECT_EQ(KeywordHash("\xE9", 1), 1u ^ static_cast<std::uint32_t>(-23 * 5));
  EXPECT_EQ(KeywordHash(Units(u"\u00E9"), 1), KeywordHash("\xE9", 1));
  EXPECT_EQ(KeywordHash(Units(u"\u01E9"), 1), KeywordHash("\xE9", 1));
  // Only 'A'..'Z' fold: 'É' (0xC9) and 'é' (0xE9) land apart.
  EXPECT_NE(KeywordHash("\xC9", 1), KeywordHash("\xE9", 1));
}

TEST(KeywordTable, LeftCenterRightLayout) {
  YKeywordTable<3> table(kLeftCenterRight);
  EXPECT_FALSE(table.IsBuilt());
  EXPECT_EQ(table.Lookup("RIGHT"), 2);
  EXPECT_TRUE(table.IsBuilt());
  EXPECT_EQ(table.GetPrefixLength(), 1);
  // The one-unit hashes of Left, Center and Right are 541, 494 and 571, with remainders 1, 2 and 1
  // modulo 3. Left sits in slot 1 and Center in slot 2; Right collides and sits in the free slot
  // 0, which the link of slot 1 names. A link equal to the keyword count, here 3, ends a chain.
  EXPECT_EQ(Slots(table), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(Next(table), (std::vector<std::int32_t>{3, 0, 3}));
}

TEST(KeywordTable, MidiAudioShareOneBucket) {
  YKeywordTable<2> table(kMidiAudio);
  EXPECT_EQ(table.Lookup("audio"), 1);
  EXPECT_EQ(table.GetPrefixLength(), 1);
  // The hashes 544 and 484 are both even, so MIDI takes slot 0 and Audio is chained behind it in
  // slot 1.
  EXPECT_EQ(Slots(table), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Next(table), (std::vector<std::int32_t>{1, 2}));
}

TEST(KeywordTable, LookupsAnswerAlikeBeforeAndAfterTheBuild) {
  YKeywordTable<3> table(kLeftCenterRight);
  // "Lef" and "Lefts" share the prefix of "Left", so it takes the full comparison to reject them.
  const char* const keys[] = {"left", "CENTER", "Right", "", "Middle", "Lef", "Lefts"};
  const std::int32_t expected[] = {0, 1, 2, -1, -1, -1, -1};
  EXPECT_EQ(table.Lookup(YString::Literal(keys[0])), expected[0]);
  // Taken after the first lookup has built the table; the rounds below must leave it unchanged.
  const std::vector<std::int32_t> slots = Slots(table);
  const std::vector<std::int32_t> next = Next(table);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 7; ++i) EXPECT_EQ(table.Lookup(YString::Literal(keys[i])), expected[i]) << keys[i];
  }
  EXPECT_EQ(Slots(table), slots);
  EXPECT_EQ(Next(table), next);
}

TEST(KeywordTable, KeysInEveryStorageKind) {
  static constexpr const char* kWords[] = {"short",
                                           "a keyword long enough that any copy of it needs a block on the heap"};
  YKeywordTable<2> table(kWords);
  const YString longKey = YString::FromLatin1("A KEYWORD LONG ENOUGH THAT ANY COPY OF IT NEEDS A BLOCK ON THE HEAP");
  // A precondition of the test: with another storage kind the next lookup would not cover shared
  // text.
  ASSERT_EQ(longKey.GetKind(), YString::kShared);
  EXPECT_EQ(table.Lookup(longKey), 1);
  EXPECT_EQ(table.Lookup(Units(u"SHORT")), 0);
  EXPECT_EQ(table.Lookup("Short"), 0);
  // A unit U+0000 inside the key does not end the comparison early.
  const char16_t withNul[] = {u's', u'h', u'o', u'r', u't', 0, u'x'};
  EXPECT_EQ(table.Lookup(YString::FromUnits(withNul, 7)), -1);
}

TEST(KeywordTable, AccentsFoldWithinTheKeywordsChain) {
  YKeywordTable<3> table(kLeftCenterRight);
  // The prefix is one unit, so an accent after it still reaches the right chain.
  EXPECT_EQ(table.Lookup(Units(u"C\u00E9nter")), 1);
  EXPECT_EQ(table.Lookup("c\xE9NTER"), 1);

  static constexpr const char* kAccented[] = {"\xC9t\xE9", "Hiver"};
  YKeywordTable<2> seasons(kAccented);
  // The first unit must match the keyword's own accented letter, since the hash does not fold
  // accents; the units after the prefix may differ in case and accent.
  EXPECT_EQ(seasons.Lookup(Units(u"\u00C9T\u00C9")), 0);
  EXPECT_EQ(seasons.Lookup("hIVER"), 1);
}

TEST(KeywordTable, AllEmptyKeywordsFindOnlyTheEmptyText) {
  static constexpr const char* kEmpty[] = {"", ""};
  YKeywordTable<2> table(kEmpty);
  // Equal keywords answer with the lower index.
  EXPECT_EQ(table.Lookup(""), 0);
  EXPECT_EQ(table.GetPrefixLength(), 1);
  EXPECT_EQ(table.Lookup("a"), -1);
}

TEST(KeywordTable, KeywordOfAnIndex) {
  YKeywordTable<3> table(kLeftCenterRight);
  EXPECT_STREQ(table.GetKeyword(2), "Right");
  EXPECT_STREQ(table.GetKeyword(3), "");
  EXPECT_STREQ(table.GetKeyword(-1), "");
  // Reading a keyword by its index must not trigger the build.
  EXPECT_FALSE(table.IsBuilt());
}

TEST(KeywordTableThreads, ConcurrentFirstLookupsSeeAWholeTable) {
  static constexpr const char* kWords[] = {"Left + Right",  "Left",     "Right",      "Mono", "Stereo",
                                           "Mono + Stereo", "Surround", "Ambisonics", "Mid",  "Side"};
  // A table is built just once, so each round needs a fresh one to give the threads another race.
  for (int round = 0; round < 20; ++round) {
    YKeywordTable<10> table(kWords);
    ExpectConcurrentLookupsFindEveryKeyword(table, kWords, 8, "round " + std::to_string(round));
  }
}

}  // namespace
