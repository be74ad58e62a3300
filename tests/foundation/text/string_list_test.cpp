/*
 * Checks YStringList: how strings are split into it, how it grows, shrinks and shares text blocks,
 * and how it joins, sorts, searches and scores its entries. The helpers build lists from plain
 * texts and turn them back into printable ones, so most tests compare whole lists. Reference
 * counts and storage kinds are checked beside the contents, because an entry may share its block
 * with strings outside the list. The bisecting searches need a list already in folded order, which
 * the tests set up by sorting or by giving the entries in order.
 */
#include "foundation/text/YStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/text/StringFolding.h"
#include "support/StringPrinting.h"

namespace string_list_test {

namespace {

std::vector<std::string> Entries(const YStringList& list) {
  std::vector<std::string> entries;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) entries.push_back(Printable(list[i]));
  return entries;
}

YStringList ListOf(const std::vector<const char*>& texts) {
  YStringList list;
  for (const char* text : texts) list.Add(YString::Literal(text));
  return list;
}

// Sets a text's length exactly, which decides whether it fits inline or needs a shared block.
YString Repeated(char16_t unit, std::int32_t count) {
  YString text;
  for (std::int32_t i = 0; i < count; ++i) text.Append(unit);
  return text;
}

TEST(StringListSplit, PiecesBetweenSeparatorsWithoutAnEmptyLastPiece) {
  struct Row {
    const char* text;
    std::vector<std::string> pieces;
  };
  // Each separator closes a piece, even an empty one, and what follows the last separator counts
  // only if it is not empty: "a," gives one piece, "a,," gives two.
  const Row rows[] = {
      {"", {}},           {"a", {"a"}},          {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}},
      {"a,", {"a"}},      {"a,,", {"a", ""}},    {",", {""}},         {",,", {"", ""}},
      {"ab,cd", {"ab", "cd"}},
  };
  for (const Row& row : rows) {
    YStringList borrowed;
    YString::Literal(row.text).Split(u',', borrowed);
    EXPECT_EQ(Entries(borrowed), row.pieces) << "'" << row.text << "'";
    YStringList wide;
    YString::FromLatin1(row.text).Split(u',', wide);
    EXPECT_EQ(Entries(wide), row.pieces) << "UTF-16 '" << row.text << "'";
  }
}

TEST(StringListSplit, AppendsToWhatTheListHolds) {
  YStringList list = ListOf({"bmp"});
  YString("jpg;png;").Split(u';', list);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bmp", "jpg", "png"}));
  // An empty string has no pieces at all, so the list keeps its three entries.
  YString().Split(u';', list);
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(StringListSplit, EmptyPieceTextAndUnsignedBytes) {
  YStringList list;
  // The third argument replaces the text of empty pieces.
  YString("a||b").Split(u'|', list, YString("-"));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "-", "b"}));

  // A borrowed byte 0xE9 is the unit U+00E9, never a negative char.
  YStringList accented;
  YString("x\xE9y").Split(u'\u00E9', accented);
  EXPECT_EQ(Entries(accented), (std::vector<std::string>{"x", "y"}));
}

TEST(StringListSplit, LongPiecesGetBlocksOfTheirOwn) {
  // At 80 units the first piece is too long to be stored inline; the second, with three, fits.
  YString text = Repeated(u'a', 80);
  text.Append(u',');
  text.Append(Repeated(u'b', 3));
  YStringList list;
  text.Split(u',', list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0], Repeated(u'a', 80));
  EXPECT_EQ(list[0].GetKind(), YString::kShared);
  EXPECT_EQ(list[1].GetKind(), YString::kInline);
}

TEST(StringListAdd, CapacityDoublesAtPowersOfTwo) {
  YStringList list;
  EXPECT_EQ(list.GetCapacity(), 0);
  // The array grows only when full: the third entry takes it from 2 to 4, the fifth to 8 and the
  // ninth to 16.
  const std::int32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (std::int32_t capacity : expected) {
    list.Add("x");
    EXPECT_EQ(list.GetCapacity(), capacity) << "after " << list.GetCount() << " entries";
  }
}

TEST(StringListAdd, CopiesByTheCopyRule) {
  const YString shared = Repeated(u'z', 100);
  YStringList list;
  list.Add("literal");
  list.Add(shared);
  list.Add(Units(u"\u00E9t\u00E9"));
  EXPECT_EQ(list[0].GetKind(), YString::kBorrowed);
  // The same unit pointer means the entry shares the block, which the count of 2 confirms: one for
  // the local string, one for the entry.
  EXPECT_EQ(list[1].GetUnits(), shared.GetUnits());
  EXPECT_EQ(shared.GetReferenceCount(), 2);
  EXPECT_EQ(list[2].GetKind(), YString::kInline);
  // Clearing must give up the list's share, or the block would never be freed.
  list.Clear();
  EXPECT_EQ(shared.GetReferenceCount(), 1);
}

TEST(StringListAdd, AddingAnOwnEntryWhileGrowing) {
  YStringList list;
  list.Add(Repeated(u'q', 70));
  list.Add("short");
  // Each of these grows the array at some point; the source entry must be copied before it moves.
  for (int i = 0; i < 6; ++i) list.Add(list[i % 2]);
  ASSERT_EQ(list.GetCount(), 8);
  for (std::int32_t i = 0; i < 8; ++i) EXPECT_EQ(list[i], i % 2 == 0 ? Repeated(u'q', 70) : YString("short")) << i;
  // The four long entries share one block, and the temporary that created it is gone.
  EXPECT_EQ(list[0].GetReferenceCount(), 4);
}

TEST(StringListClear, ReturnsToTheStartingState) {
  YStringList never;
  never.Clear();
  EXPECT_EQ(never.GetCount(), 0);
  EXPECT_EQ(never.GetCapacity(), 0);

  YStringList list = ListOf({"a", "b", "c"});
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  // Clear gives up the array as well as the entries.
  EXPECT_EQ(list.GetCapacity(), 0);
  list.Add("d");
  EXPECT_EQ(Entries(list), std::vector<std::string>{"d"});
}

TEST(StringListRemoveAt, MovesLaterEntriesDownAndReleasesTheText) {
  const YString shared = Repeated(u's', 90);
  YStringList list = ListOf({"a", "b"});
  list.Add(shared);
  list.Add("c");
  list.RemoveAt(2);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(shared.GetReferenceCount(), 1);
  // Without the shrink argument the array keeps its size.
  EXPECT_EQ(list.GetCapacity(), 4);
}

TEST(StringListRemoveAt, ShrinkFitsTheArray) {
  struct Row {
    std::int32_t entries;
    std::int32_t capacityBefore;
    std::int32_t capacityAfter;
  };
  // Below three entries the array fits the count exactly, else the next power of two.
  const Row rows[] = {{5, 8, 4}, {4, 4, 4}, {3, 4, 2}, {2, 2, 1}, {1, 1, 0}, {9, 16, 8}, {6, 8, 8}};
  for (const Row& row : rows) {
    YStringList list;
    for (std::int32_t i = 0; i < row.entries; ++i) list.Add(YString::FromLatin1(std::to_string(i).c_str()));
    ASSERT_EQ(list.GetCapacity(), row.capacityBefore) << row.entries;
    // Passing true asks for the shrink: from five entries, four remain and the array drops from 8
    // to 4, while from six, five remain and still need 8.
    list.RemoveAt(0, true);
    EXPECT_EQ(list.GetCount(), row.entries - 1);
    EXPECT_EQ(list.GetCapacity(), row.capacityAfter) << row.entries << " entries";
    if (row.entries > 1) {
      EXPECT_EQ(list[0], YString("1"));
    }
  }
}

TEST(StringListRemoveAt, IndexOutsideTheListRaisesAndChangesNothing) {
  YStringList list = ListOf({"a", "b", "c", "d", "e"});
  // 5 is the count itself, the first index past the end.
  for (std::int32_t index : {5, -1, 100}) {
    try {
      list.RemoveAt(index, true);
      ADD_FAILURE() << "no exception for " << index;
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString("Index out of range."));
      EXPECT_EQ(error.GetCode(), 0);
      EXPECT_TRUE(error.GetContext().IsEmpty());
    }
  }
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // The failed calls asked for a shrink too, and the array still has the room that five entries
  // grew it to.
  EXPECT_EQ(list.GetCapacity(), 8);
  YStringList empty;
  EXPECT_THROW(empty.RemoveAt(0), YException);
}

TEST(StringListJoin, EntriesWithTheSeparatorBetween) {
  EXPECT_EQ(ListOf({"a", "b", "c"}).Join(", "), YString("a, b, c"));
  EXPECT_EQ(ListOf({"only"}).Join(", "), YString("only"));
  EXPECT_EQ(YStringList().Join(", "), YString());
  // Separators depend on the number of entries, not on their text: three empty entries give two.
  EXPECT_EQ(ListOf({"", "", ""}).Join("/"), YString("//"));

  YStringList mixed = ListOf({"caf\xE9"});
  // The euro sign lies outside Latin-1, so this entry cannot be held as single bytes like the
  // first one; the join must widen that one's 0xE9 to U+00E9.
  mixed.Add(Units(u"\u20AC"));
  EXPECT_EQ(mixed.Join("|"), Units(u"caf\u00E9|\u20AC"));
}

TEST(StringListJoin, TextsLongerThanTheStagingBuffer) {
  YStringList list;
  std::u16string expected;
  for (int i = 0; i < 120; ++i) {
    const YString entry = Repeated(static_cast<char16_t>(u'a' + i % 26), 1 + i % 9);
    list.Add(entry);
    if (i > 0) expected += u";";
    // Each entry repeats a single unit, so its length and first unit are enough to rebuild it.
    expected.append(static_cast<std::size_t>(entry.GetLength()), entry[0]);
  }
  // So far the result has 591 units of text and 119 separators; this entry adds a single piece of
  // 600.
  list.Add(Repeated(u'#', 600));
  expected += u";" + std::u16string(600, u'#');
  EXPECT_EQ(list.Join(";"), Units(expected.c_str()));
}

TEST(StringListSort, NoCaseKeepsEqualEntriesInOrder) {
  YStringList list = ListOf({"b", "A", "a", "B"});
  list.SortNoCase();
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"A", "a", "b", "B"}));

  YStringList accents;
  accents.Add(Units(u"\u00E9"));
  accents.Add("F");
  accents.Add("E");
  accents.Add("d");
  accents.SortNoCase();
  // The accented letter folds to "e" and equals "E", so it stays in front because it was added
  // first.
  EXPECT_EQ(Entries(accents), (std::vector<std::string>{"d", "\\u00E9", "E", "F"}));
}

TEST(StringListSort, CallerComparisonSeesTheEarlierEntryFirst) {
  YStringList files = ListOf({"Track 10", "track 2", "Track 9", "Track 1"});
  files.Sort(CompareStringsNatural);
  // Digit runs compare as numbers, so 9 comes before 10, and "track 2" takes its place despite the
  // small letter.
  EXPECT_EQ(Entries(files), (std::vector<std::string>{"Track 1", "track 2", "Track 9", "Track 10"}));

  YStringList reversed = ListOf({"a", "c", "b"});
  // Swapping the arguments turns the order round.
  reversed.Sort([](const YString& first, const YString& second) { return second.CompareNoCase(first); });
  EXPECT_EQ(Entries(reversed), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(StringListSort, StableAroundTheStackScratchLimitWithoutTouchingTexts) {
  // The shared entry is sorted as well, so a count of 1599 sorts 1600 entries.
  for (std::int32_t count : {2, 3, 17, 1599, 1600, 1601, 4099}) {
    YStringList list;
    const YString shared = Repeated(u'~', 70);
    for (std::int32_t i = 0; i < count; ++i) {
      // The first unit is the key, the rest records the original position.
      std::string text(1, static_cast<char>('a' + (i * 7) % 5));
      text += std::to_string(i);
      list.Add(YString::FromLatin1(text.c_str()));
    }
    // '~' lies above the keys 'a' to 'e', so this entry must end up last, at index count.
    list.Add(shared);
    const char16_t* sharedUnits = shared.GetUnits();
    list.Sort([](const YString& first, const YString& second) {
      // Only the key letter is compared, which leaves many ties, and a sort that is not stable
      // would mix up their numbers.
      return static_cast<std::int32_t>(first[0]) - static_cast<std::int32_t>(second[0]);
    });
    ASSERT_EQ(list.GetCount(), count + 1);
    // Stops before the shared entry, which has no number to read.
    for (std::int32_t i = 1; i < count; ++i) {
      const YString& before = list[i - 1];
      const YString& after = list[i];
      ASSERT_LE(before[0], after[0]) << count << " entries, at " << i;
      if (before[0] == after[0]) {
        // Mid skips the key letter, leaving the original position, which must rise among entries
        // with equal keys.
        ASSERT_LT(std::stoi(Printable(before.Mid(1, 10))), std::stoi(Printable(after.Mid(1, 10))))
            << count << " entries, at " << i;
      }
    }
    // Sorting moves entries; the shared block is neither copied nor re-counted.
    EXPECT_EQ(list[count].GetUnits(), sharedUnits);
    EXPECT_EQ(shared.GetReferenceCount(), 2);
  }
}

TEST(StringListFindSortedNoCase, BisectsASortedList) {
  YStringList list = ListOf({"png", "bmp", "jpg"});
  list.SortNoCase();
  const std::int32_t last = list.GetCount() - 1;
  struct Row {
    const char* key;
    std::int32_t index;
  };
  const Row rows[] = {{"PNG", 2}, {"bmp", 0}, {"Jpg", 1}, {"gif", -1}, {"", -1}, {"zzz", -1}, {"a", -1}};
  for (const Row& row : rows) {
    EXPECT_EQ(YStringList::FindSortedNoCase(0, last, list, YString::Literal(row.key)), row.index) << row.key;
  }
  // A last index below the first is an empty range and finds nothing.
  EXPECT_EQ(YStringList::FindSortedNoCase(0, -1, list, "png"), -1);
  EXPECT_EQ(YStringList::FindSortedNoCase(1, 1, list, "jpg"), 1);
  // The range limits the search: "png" is in the list, at index 2, but outside 1..1.
  EXPECT_EQ(YStringList::FindSortedNoCase(1, 1, list, "png"), -1);
  EXPECT_EQ(YStringList::FindSortedNoCase(0, 0, YStringList(), "png"), -1);
  // A range beyond the list is clipped to it.
  EXPECT_EQ(YStringList::FindSortedNoCase(-5, 50, list, "png"), 2);
}

TEST(StringListFindSortedNoCase, FindsEveryEntryOfALongerList) {
  YStringList list;
  for (int i = 0; i < 300; ++i) list.Add(YString::FromLatin1(("name" + std::to_string(i * 3)).c_str()));
  // Needed although the numbers rise: as text "name12" comes before "name3", and the bisection
  // relies on that order.
  list.SortNoCase();
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    // The names are all different, so each must be found at its own index.
    ASSERT_EQ(YStringList::FindSortedNoCase(0, list.GetCount() - 1, list, list[i]), i) << Printable(list[i]);
  }
  EXPECT_EQ(YStringList::FindSortedNoCase(0, list.GetCount() - 1, list, "name1"), -1);
}

TEST(StringListInsertAt, ClampsTheIndexAndGrowsAsAddDoes) {
  struct Row {
    std::int32_t index;
    std::int32_t used;
    std::vector<std::string> entries;
  };
  const Row rows[] = {{0, 0, {"new", "a", "b", "c"}},  {1, 1, {"a", "new", "b", "c"}},
                      {3, 3, {"a", "b", "c", "new"}},  {4, 3, {"a", "b", "c", "new"}},
                      {-2, 0, {"new", "a", "b", "c"}}, {INT32_MAX, 3, {"a", "b", "c", "new"}}};
  for (const Row& row : rows) {
    YStringList list = ListOf({"a", "b", "c"});
    // The returned index is the one used after clamping: 4 in a list of three becomes 3, and -2
    // becomes 0.
    EXPECT_EQ(list.InsertAt(row.index, "new"), row.used) << row.index;
    EXPECT_EQ(Entries(list), row.entries) << row.index;
    EXPECT_EQ(list.GetCapacity(), 4) << row.index;
  }
  YStringList empty;
  EXPECT_EQ(empty.InsertAt(5, "x"), 0);
  EXPECT_EQ(empty.GetCapacity(), 1);
}

TEST(StringListInsertAt, AnOwnEntryIsCopiedBeforeTheArrayGrows) {
  const YString shared = Repeated(u'q', 80);
  YStringList list = ListOf({"a", "b", "c"});
  list.Add(shared);
  ASSERT_EQ(list.GetCapacity(), 4);
  // The array is full and the argument refers to one of its own entries, so the text must be
  // copied before growth or shifting moves that entry.
  EXPECT_EQ(list.InsertAt(0, list[3]), 0);
  EXPECT_EQ(list.GetCapacity(), 8);
  EXPECT_EQ(list[0], shared);
  EXPECT_EQ(list[4], shared);
  // One for the local string, one for the new entry at 0 and one for the old entry, now at 4.
  EXPECT_EQ(shared.GetReferenceCount(), 3);
  list.Clear();
  EXPECT_EQ(shared.GetReferenceCount(), 1);
}

TEST(StringListInsertSorted, EqualEntriesGoFirstInShortListsAndLastAfterAnEqualLastOne) {
  YStringList shortList = ListOf({"a", "B", "c"});
  EXPECT_EQ(shortList.InsertSorted("b"), 1);
  EXPECT_EQ(Entries(shortList), (std::vector<std::string>{"a", "b", "B", "c"}));
  EXPECT_EQ(shortList.InsertSorted("zz"), 4);
  EXPECT_EQ(shortList.InsertSorted("\xC0"), 0);  // folds to 'a', goes before the equal 'a'

  YStringList longList = ListOf({"a", "a", "a", "a", "a", "a", "a", "b"});
  // The last of the eight entries equals "B" under folding, so the new one goes behind it, at 8.
  EXPECT_EQ(longList.InsertSorted("B"), 8);
  EXPECT_EQ(longList.InsertSorted("0"), 0);
  EXPECT_EQ(YStringList().InsertSorted("x"), 0);
}

TEST(StringListInsertSorted, KeepsAnyInsertionOrderSorted) {
  YStringList list;
  for (int i = 0; i < 200; ++i) {
    // 37 and 50 share no factor, so 200 rounds give each key from 0 to 49 exactly four times.
    const int key = (i * 37) % 50;  // every key several times, in a scrambled order
    const std::string text = (i % 2 == 0 ? "Name" : "nAME") + std::to_string(key);
    const std::int32_t index = list.InsertSorted(YString::FromLatin1(text.c_str()));
    // The returned index must hold the very spelling just added, not merely an equal entry.
    ASSERT_EQ(list[index], YString::FromLatin1(text.c_str()));
  }
  ASSERT_EQ(list.GetCount(), 200);
  for (std::int32_t i = 1; i < list.GetCount(); ++i) {
    // Neighbours may be equal, as keys repeat, but must never fall.
    EXPECT_LE(list[i - 1].CompareNoCase(list[i]), 0) << Printable(list[i - 1]) << " before " << Printable(list[i]);
  }
}

TEST(StringListFindSortedPosition, BisectsToTheInsertionPlaceOrTheLowerNeighbour) {
  const YStringList list = ListOf({"apple", "cherry", "grape", "lemon", "mango", "olive", "peach", "plum"});
  struct Row {
    const char* text;
    std::int32_t first;
    std::int32_t last;
    bool after;
    std::int32_t position;
  };
  // For a missing text, true gives the place to insert and false the entry below it: "fig" falls
  // between "cherry" at 1 and "grape" at 2. "aardvark" has no lower neighbour and gives 0 either
  // way. Ends beyond the list are clipped, and an empty range gives -1.
  const Row rows[] = {
      {"fig", 0, 7, true, 2},      {"fig", 0, 7, false, 1},     {"aardvark", 0, 7, true, 0},
      {"aardvark", 0, 7, false, 0}, {"Lemon", 0, 7, true, 3},   {"LEMON", 0, 7, false, 3},
      {"orange", 0, 7, true, 6},   {"orange", 0, 7, false, 5},  {"apple", 0, 7, true, 0},
      {"fig", 3, 7, true, 3},      {"fig", 0, -1, true, -1},    {"fig", 5, 4, false, -1},
      {"nectarine", 1, 6, true, 5}, {"fig", -4, 99, true, 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(list.FindSortedPosition(row.first, row.last, YString::Literal(row.text), row.after), row.position)
        << row.text << " " << row.first << ".." << row.last << (row.after ? " after" : "");
  }
  EXPECT_EQ(YStringList().FindSortedPosition(0, 0, "fig", true), -1);
}

TEST(StringListMatchScore, FullMatchesRankAboveRunsAndPrefixes) {
  struct Row {
    std::vector<const char*> first;
    std::vector<const char*> second;
    std::int32_t score;
  };
  // When one list's words all occur in the other, in any order, the score is 2147483647 less one
  // for each surplus word. Otherwise runs of equal words score the square of 128 times their
  // length: "low cut" gives 65536 and "cut" alone 16384, together 81920. Without a run the length
  // of a common prefix counts, as 4 for "leve".
  const Row rows[] = {
      {{"gain"}, {"gain"}, 2147483647},
      {{"band", "gain"}, {"gain", "band", "freq"}, 2147483646},
      {{"gain", "band", "freq"}, {"band", "gain"}, 2147483646},
      {{}, {"a", "b"}, 2147483645},
      {{}, {}, 2147483647},
      // The run 'low cut' and then 'cut' alone.
      {{"low", "cut", "freq"}, {"low", "cut", "gain"}, 128 * 2 * 128 * 2 + 128 * 128},
      // Whole-word matches keep case, runs do not.
      {{"Gain"}, {"gain"}, 128 * 128},
      // Common prefixes compare exactly.
      {{"lever", "a"}, {"level", "b"}, 4},
      {{"Lever", "a"}, {"level", "b"}, 0},
      {{"frequency", "x"}, {"freq", "y"}, 4},
  };
  for (const Row& row : rows) {
    const YStringList first = ListOf(row.first);
    const YStringList second = ListOf(row.second);
    EXPECT_EQ(first.MatchScore(second), row.score) << testing::PrintToString(Entries(first)) << " against "
                                                  << testing::PrintToString(Entries(second));
  }
}

TEST(StringListMatchScore, WordsMatchWithAccentsFolded) {
  YStringList first;
  first.Add(Units(u"Fr\u00E9q"));
  YStringList wide;
  wide.Add(Units(u"Freq"));
  EXPECT_EQ(first.MatchScore(ListOf({"Freq"})), 2147483647);
  // The plain word is tried as bytes and as UTF-16 units, and both must match the accented one.
  EXPECT_EQ(first.MatchScore(wide), 2147483647);
  EXPECT_EQ(first.MatchScore(ListOf({"Freq", "x"})), 2147483647 - 1);
  // Case counts for whole words; the run still folds it.
  EXPECT_EQ(first.MatchScore(ListOf({"freq", "x"})), 128 * 128);
}

TEST(SplitWords, OneBlankSeparatesAndEveryFurtherOneAddsTheFiller) {
  struct Row {
    const char* text;
    std::vector<std::string> pieces;
  };
  // The blank that ends a word adds nothing, while a blank with no word right before it adds the
  // filler, so a leading blank gives one and "a  " ends with one. Tab, newline and the control
  // character 0x01 count as blanks.
  const Row rows[] = {
      {"", {}},
      {"   ", {"_", "_", "_"}},
      {"a  b", {"a", "_", "b"}},
      {" a", {"_", "a"}},
      {"a ", {"a"}},
      {"a  ", {"a", "_"}},
      {"Band 1 Frequency", {"Band", "1", "Frequency"}},
      {"tab\there\nand\x01", {"tab", "here", "and"}},
  };
  for (const Row& row : rows) {
    YStringList list;
    YString(YString::Literal(row.text)).SplitWords(list, "_");
    EXPECT_EQ(Entries(list), row.pieces) << '"' << row.text << '"';
  }
}

TEST(SplitWords, AnEmptyFillerStillCountsAsAnEntry) {
  YStringList list;
  YString("x  y").SplitWords(list, YString());
  // The gap keeps its place in the list even when the filler has no text.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"x", "", "y"}));
}

TEST(Concatenate, JoinsEveryEntryInOrderWithNothingBetween) {
  YStringList list;
  EXPECT_TRUE(list.Concatenate().IsEmpty());
  std::string expected;
  // More than the 255 units staged at a time.
  for (int i = 0; i < 60; ++i) {
    const std::string piece = "piece" + std::to_string(i);
    list.Add(YString::FromLatin1(piece.c_str()));
    expected += piece;
  }
  // The 60 pieces come to 410 units, so the result needs more than one stage.
  EXPECT_EQ(Printable(list.Concatenate()), expected);
}

}  // namespace

TEST(StringListSortedUnique, KeepsOneOfEachTextInFoldedOrder) {
  YStringList list;
  // The present column is the expected return value: true means that an equal text was already
  // there and the list stays as it was, so "B" does not replace "b".
  const struct {
    const char* text;
    bool present;
    std::vector<std::string> after;
  } steps[] = {
      {"c", false, {"c"}},
      {"a", false, {"a", "c"}},
      {"b", false, {"a", "b", "c"}},
      {"B", true, {"a", "b", "c"}},
      {"\xE1", true, {"a", "b", "c"}},  // An accented a (Latin-1) folds to a.
      {"ab", false, {"a", "ab", "b", "c"}},
      {"d", false, {"a", "ab", "b", "c", "d"}},
  };
  // The steps build on each other in one list, so their order matters.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    EXPECT_EQ(list.AddSortedUnique(YString::FromLatin1(step.text)), step.present);
    EXPECT_EQ(Entries(list), step.after);
  }
}

}  // namespace string_list_test
