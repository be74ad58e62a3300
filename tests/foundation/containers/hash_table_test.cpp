/*
 * Checks the bucketed hash table with names, 64-bit integers, 16-bit units and byte strings as
 * keys. A key's hash picks the bucket through its low bits, and entries inside a bucket are kept
 * sorted, with a new entry placed before its equals, so Find returns the newest. Entry writes its
 * id to a list when deleted, which lets the tests follow ownership through removal, clearing,
 * resizing and destruction. Several tests gather names in bucket 3, so that one bucket passes
 * through its inline, heap and long-search stages.
 */
#include "foundation/containers/YHashTable.h"

#include "foundation/containers/YByteNameKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/YHashedName.h"
#include "support/StringPrinting.h"

namespace {

// Stands in for an object the table owns: its destructor adds the id to the caller's list. A test
// must declare that list before whatever holds entries, so that it outlives them.
class Entry {
 public:
  Entry(std::vector<int>& deleted, int id) : id(id), deleted(&deleted) {}
  virtual ~Entry() { deleted->push_back(id); }
  int id;

 private:
  std::vector<int>* deleted;
};

// Thirty-two is the bucket count a table gets on first use, so the low five bits choose the
// bucket. The result does not hold for a table resized to another count.
int BucketOf(const YString& name) { return static_cast<int>(YHashedName::HashOf(name) & 31); }

// Names "n0", "n1", ... that all fall into one bucket.
std::vector<YString> NamesInOneBucket(int count) {
  std::vector<YString> names;
  // The loop runs until enough names have matched, not for a fixed number of tries, so i goes well
  // beyond count.
  for (int i = 0; static_cast<int>(names.size()) < count; ++i) {
    YString name = YString::FromLatin1(("n" + std::to_string(i)).c_str());
    if (BucketOf(name) == 3) names.push_back(name);
  }
  return names;
}

TEST(HashTable, FindCreatesNoBucketsAndRemoveCreatesThirtyTwo) {
  YHashTable<YString, Entry*> names;
  EXPECT_EQ(names.Find(YString("anything")), nullptr);
  EXPECT_EQ(names.GetBucketCount(), 0);
  // Removing from a table without buckets creates them even though there is nothing to remove. A
  // lookup leaves the table as it was.
  names.Remove(YString("anything"), false);
  EXPECT_EQ(names.GetBucketCount(), 32);
  EXPECT_EQ(names.GetCount(), 0);

  YHashTable<std::int64_t, Entry*> keys;
  EXPECT_EQ(keys.Find(42), nullptr);
  EXPECT_EQ(keys.GetBucketCount(), 0);
  YHashTable<char16_t, std::uint8_t> units;
  EXPECT_EQ(units.Find(u'x'), nullptr);
  EXPECT_EQ(units.GetBucketCount(), 0);
}

TEST(HashTable, NamesFoldCaseAndAccentsButTheHashFoldsOnlyAsciiLetters) {
  std::vector<int> deleted;
  YHashTable<YString, Entry*> table;
  table.Insert(YString("Gain"), new Entry(deleted, 1));
  table.Insert(YString("\xC4"), new Entry(deleted, 2));            // 'Ä' as borrowed 8-bit text
  table.Insert(Units(u"\u00E9t\u00E9"), new Entry(deleted, 3));  // "été" in UTF-16
  EXPECT_EQ(table.GetCount(), 3);

  struct Row {
    YString name;
    int found;  // 0: none
  };
  const Row rows[] = {
      {YString("Gain"), 1},
      {YString("GAIN"), 1},
      {Units(u"gain"), 1},
      {YString("Gai"), 0},
      {YString("\xC4"), 2},
      {Units(u"\u00C4"), 2},
      {YString("\xE4"), 0},  // 'ä' equals 'Ä' when compared but hashes elsewhere
      {YString("\xE9t\xE9"), 3},  // 8-bit bytes hash as the units they widen to
      {YString("\xC9T\xC9"), 0},
  };
  // The row for 0xE4 expects no match, which holds only while the two letters hash to different
  // buckets. In the same bucket the comparison would treat them as equal.
  ASSERT_NE(BucketOf(YString("\xC4")), BucketOf(YString("\xE4")));
  ASSERT_EQ(BucketOf(YString("Gain")), BucketOf(YString("GAIN")));
  for (const Row& row : rows) {
    Entry* entry = table.Find(row.name);
    // Zero stands for a null result, so a missing name and a wrong entry are both reported as a
    // number.
    EXPECT_EQ(entry == nullptr ? 0 : entry->id, row.found) << Printable(row.name);
  }
  EXPECT_TRUE(deleted.empty());
}

TEST(HashTable, DuplicateNamesStayAndGoOnePerRemove) {
  std::vector<int> deleted;
  YHashTable<YString, Entry*> table;
  table.Insert(YString("twin"), new Entry(deleted, 1));
  // A name that differs only in case does not replace the first entry. Both stay and both count.
  table.Insert(YString("TWIN"), new Entry(deleted, 2));
  EXPECT_EQ(table.GetCount(), 2);
  ASSERT_NE(table.Find(YString("twin")), nullptr);
  table.Remove(YString("Twin"), false);
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(deleted.size(), 1u);
  ASSERT_NE(table.Find(YString("twin")), nullptr);
  table.Remove(YString("twin"), false);
  EXPECT_EQ(table.Find(YString("twin")), nullptr);
  EXPECT_EQ(deleted.size(), 2u);
  // Removing a name that is no longer there changes nothing, and the count does not go below 0.
  table.Remove(YString("twin"), false);
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(HashTable, ABucketShrinksBackIntoItsInlineEntriesAndFreesItsBlock) {
  std::vector<int> deleted;
  YHashTable<YString, Entry*> table;
  const std::vector<YString> names = NamesInOneBucket(9);
  for (int i = 0; i < 9; ++i) table.Insert(names[i], new Entry(deleted, i));
  // The reference is kept across the removals below, which empty the bucket but do not resize the
  // bucket array.
  const auto& bucket = table.GetBucket(3);
  EXPECT_EQ(bucket.GetCount(), 9);
  EXPECT_EQ(bucket.GetCapacity(), 16);
  for (int i = 0; i < 9; ++i) ASSERT_EQ(table.Find(names[i])->id, i);
  // {entries left, capacity}
  const std::pair<int, int> shrinks[] = {{8, 8}, {7, 8}, {6, 8}, {5, 8}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}};
  // A bucket holds four entries inline. From nine entries it goes from capacity 16 to 8, and once
  // four are left they move back inline, after which the capacity follows the count down to 0.
  for (int i = 0; i < 9; ++i) {
    table.Remove(names[i], false);
    EXPECT_EQ(bucket.GetCount(), shrinks[i].first);
    EXPECT_EQ(bucket.GetCapacity(), shrinks[i].second);
    // The remaining names must still be found after each removal, since entries shift and change
    // storage on the way.
    for (int j = i + 1; j < 9; ++j) ASSERT_NE(table.Find(names[j]), nullptr);
  }
  EXPECT_EQ(bucket.GetItems(), nullptr);
  EXPECT_EQ(deleted.size(), 9u);
}

TEST(HashTable, OwnedObjectsAreDeletedOnceThroughEveryRemovingOperation) {
  std::vector<int> deleted;
  // Declared after the list its entries write to, so it is destroyed first. The table's scope ends
  // earlier still.
  std::vector<std::unique_ptr<Entry>> detached;
  {
    YHashTable<YString, Entry*> table;
    for (int i = 0; i < 6; ++i) table.Insert(YString::FromLatin1(("name" + std::to_string(i)).c_str()), new Entry(deleted, i));
    // The unique_ptr takes over the object before the entry is removed with true, which tells the
    // table to forget it without deleting it.
    detached.emplace_back(table.Find(YString("name0")));
    table.Remove(YString("name0"), true);
    table.Remove(YString("name1"), false);
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_EQ(table.GetCount(), 4);
    table.Clear(false, false);  // deletes name2 .. name5, keeps the bucket array
    EXPECT_EQ(deleted.size(), 5u);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetBucketCount(), 0);
    EXPECT_EQ(table.Find(YString("name3")), nullptr);
    // The bucket count reads 0 after Clear, so this insert also shows that the table can be filled
    // again from that state.
    table.Insert(YString("again"), new Entry(deleted, 6));
    detached.emplace_back(table.Find(YString("again")));
    table.Clear(true, true);  // detached: the object lives on, the name is released
    EXPECT_EQ(table.Find(YString("again")), nullptr);
    table.Insert(YString("last"), new Entry(deleted, 7));
  }
  // Clear goes through the buckets, so the order of deletion depends on the hashes of the names.
  // Sorting leaves only which ids were deleted and how often.
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3, 4, 5, 7}));  // 7 by the destructor; 0 and 6 were detached
}

TEST(HashTable, NameToTextFindsTheStoredText) {
  YHashTable<YString, YString> texts;
  const YString longText = YString::FromLatin1(std::string(90, 't').c_str());
  texts.Insert(YString("Title"), YString("Kelvory"));
  texts.Insert(YString("Long"), longText);
  // For a value type Find returns a pointer to the stored value, whereas for Entry* above it
  // returns the stored pointer itself.
  const YString* found = texts.Find(YString("TITLE"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Printable(*found), "Kelvory");
  // The table's copy shares the text's block with longText, so a count of 2 means one entry holds
  // it. Removing that entry must bring it back to 1.
  EXPECT_EQ(texts.Find(YString("long"))->GetReferenceCount(), 2);
  texts.Remove(YString("long"), false);
  EXPECT_EQ(longText.GetReferenceCount(), 1);
  EXPECT_EQ(texts.Find(YString("Long")), nullptr);
}

TEST(HashTable, SixtyFourBitKeysMixTheirLowBits) {
  // {key, bucket of 32}
  const std::pair<std::int64_t, int> rows[] = {
      {0, 0}, {31, 31}, {32, 0}, {128, 1}, {0x100000005LL, 5}, {-1, 0}, {0x7F, 31}, {0x80 + 3, 2},
  };
  std::vector<int> deleted;
  YHashTable<std::int64_t, Entry*> table;
  int id = 0;
  for (const auto& [key, bucket] : rows) {
    // Higher bits take part in the choice: 128 has five zero low bits and still goes to bucket 1,
    // while -1 ends in bucket 0.
    EXPECT_EQ(static_cast<int>(HashTableKey(key) & 31), bucket) << key;
    table.Insert(key, new Entry(deleted, id++));
  }
  EXPECT_EQ(table.GetBucketCount(), 32);
  id = 0;
  for (const auto& [key, bucket] : rows) {
    ASSERT_NE(table.Find(key), nullptr) << key;
    EXPECT_EQ(table.Find(key)->id, id++) << key;
  }
  EXPECT_EQ(table.Find(5), nullptr);  // same low bits as 0x100000005, another key
  const auto& zero = table.GetBucket(0);
  // Keys 0, 32 and -1 share this bucket. They arrived in that order, but the bucket sorts them as
  // signed numbers.
  ASSERT_EQ(zero.GetCount(), 3);
  EXPECT_EQ(zero[0].key, -1);  // signed order
  EXPECT_EQ(zero[1].key, 0);
  EXPECT_EQ(zero[2].key, 32);
}

// Inserts into one bucket against a model list: each new entry goes before the first entry whose
// key is not below its own (so before its equals) and the bucket stays in that order, through the
// scanned sizes up to 7, the bisected ones from 8 and the appends at either end.
TEST(HashTable, AnInsertTakesThePlaceAModelListGivesIt) {
  struct Row {
    const char* what;
    std::uint32_t seed;
    std::int64_t keyRange;
    int inserts;
  };
  const Row rows[] = {
      {"many equal keys", 1, 4, 40},
      {"some equal keys", 2, 24, 64},
      {"mostly distinct keys", 3, 1000000, 64},
      {"negative and positive keys", 4, 9, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YHashTable<std::int64_t, std::int32_t> table;
    // One bucket takes every key, so the position Insert returns can be compared directly with the
    // index in the model.
    table.Resize(1);
    std::vector<std::pair<std::int64_t, std::int32_t>> model;
    std::uint32_t state = row.seed;
    for (std::int32_t id = 0; id < row.inserts; ++id) {
      // A fixed seed gives the same sequence on each run, so a failing insert can be repeated.
      state = state * 1664525u + 1013904223u;
      std::int64_t key = static_cast<std::int64_t>(state >> 8) % row.keyRange;
      // The range of 9 is moved down by 4, which gives keys from -4 to 4.
      if (row.seed == 4) key -= row.keyRange / 2;
      // Every fifth insert goes past either end.
      if (id % 5 == 4 && !model.empty()) key = id % 10 == 4 ? model.back().first + 1 : model.front().first - 1;
      // The lower bound is the first entry not below the key, hence before its equals. Inserting 2
      // into 1, 2, 2, 3 gives position 1.
      const auto at = std::lower_bound(model.begin(), model.end(), key,
                                       [](const auto& entry, std::int64_t k) { return entry.first < k; });
      const auto expected = static_cast<std::int32_t>(at - model.begin());
      model.insert(at, {key, id});
      // The model already contains the new entry at this point, so the message subtracts one to
      // give the length before the insert.
      ASSERT_EQ(table.Insert(key, id), expected) << "insert " << id << " of key " << key << " among " << model.size() - 1;
    }
    const auto& bucket = table.GetBucket(0);
    ASSERT_EQ(bucket.GetCount(), static_cast<std::int32_t>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
      EXPECT_EQ(bucket[static_cast<std::int32_t>(i)].key, model[i].first) << i;
      // The value is the insert number, which tells equal keys apart and shows that the newest of
      // them comes first.
      EXPECT_EQ(bucket[static_cast<std::int32_t>(i)].value, model[i].second) << i;
    }
  }
}

TEST(HashTable, ResizingMovesTheBucketsAndRepointsTheirInlineEntries) {
  std::vector<int> deleted;
  YHashTable<std::int64_t, Entry*> table;
  table.Resize(32);
  // Keys below 32 keep their bucket under the larger mask, so each is found after the move. Bucket
  // 7 goes to the heap, the others stay inline.
  for (int key = 0; key < 32; ++key) table.Insert(key, new Entry(deleted, key));
  // With the first entry under key 7 this makes seven in the bucket, more than the four inline
  // places, so it has a block of 8.
  for (int extra = 0; extra < 6; ++extra) table.Insert(7, new Entry(deleted, 100 + extra));
  EXPECT_EQ(table.GetBucket(7).GetCapacity(), 8);
  // The bucket count is rounded up to a power of two, here from 40 to 64, because the hash is
  // masked to find the bucket.
  table.Resize(40);
  EXPECT_EQ(table.GetBucketCount(), 64);
  for (int key = 0; key < 32; ++key) {
    ASSERT_NE(table.Find(key), nullptr) << key;
    // Key 7 is exempt because Find returns the newest of its seven entries, whose id is not 7.
    EXPECT_EQ(table.Find(key)->id == key || key == 7, true) << key;
  }
  EXPECT_EQ(table.GetBucket(7).GetCount(), 7);
  table.Insert(40, new Entry(deleted, 40));
  EXPECT_TRUE(deleted.empty());
  // Shrinking drops buckets 32..63 with their objects (key 40 lives in bucket 40).
  table.Resize(32);
  EXPECT_EQ(deleted, std::vector<int>{40});
  EXPECT_EQ(table.GetBucketCount(), 32);
  // Three is rounded up to 4, and the buckets from 4 on are dropped with their objects.
  table.Resize(3);
  EXPECT_EQ(table.GetBucketCount(), 4);
  table.Resize(0);
  EXPECT_EQ(table.GetBucketCount(), 0);
  EXPECT_EQ(table.Find(1), nullptr);
  // The 32 first entries, the 6 extra ones under key 7 and key 40 make 39, each deleted once.
  EXPECT_EQ(deleted.size(), 39u);
}

TEST(HashTable, UnitsUseTheirLowBitsAndAreToldApartInsideABucket) {
  YHashTable<char16_t, std::uint8_t> reverse;
  // The low five bits of 0x0409, 0xE9 and 0x29 are all 9, so the three keys meet in one bucket.
  reverse.Insert(u'\u0409', 0x8A);
  reverse.Insert(u'\u00E9', 0xE9);
  reverse.Insert(u'\u0029', 0x29);
  EXPECT_EQ(reverse.GetBucket(9).GetCount(), 3);
  EXPECT_EQ(reverse.GetBucket(9)[0].key, u'\u0029');  // unsigned order
  EXPECT_EQ(reverse.GetBucket(9)[2].key, u'\u0409');
  ASSERT_NE(reverse.Find(u'\u00E9'), nullptr);
  EXPECT_EQ(*reverse.Find(u'\u00E9'), 0xE9);
  EXPECT_EQ(*reverse.Find(u'\u0409'), 0x8A);
  // 0x0449 also leads to bucket 9, so only the comparison of whole keys can reject it.
  EXPECT_EQ(reverse.Find(u'\u0449'), nullptr);
}

TEST(HashTable, ByteNamesHashWithSignedBytesAndCompareExactly) {
  // Computed once with a reference of the hash written in Python.
  const std::pair<const char*, std::uint32_t> hashes[] = {
      {"", 0x0u}, {"Gain", 0x24672FD4u}, {"gain", 0x24672FD4u}, {"Band 1 - Gain", 0xD80C37FCu}, {"\xE9t\xE9", 0x0207134Au},
  };
  // "Gain" and "gain" have the same hash although the two are different keys, so telling them
  // apart is left to the comparison.
  for (const auto& [name, hash] : hashes) EXPECT_EQ(YByteNameKey::Hash(name), hash) << name;

  // Ten names of one bucket: the bucket goes past seven entries, so inserts and finds bisect.
  const char* const names[] = {"Row 15",  "Row 59",  "Row 65",  "Row 106", "Row 135",
                               "Row 141", "Row 158", "Row 213", "Row 216", "Row 224"};
  YHashTable<YByteNameKey, std::int32_t> table;
  table.Resize(10);
  ASSERT_EQ(table.GetBucketCount(), 16);
  // Dropping the 16 buckets lets the first insert create the usual 32. The names were chosen for
  // bucket 5 of that count.
  table.Resize(0);
  for (std::int32_t i = 9; i >= 0; --i) table.Insert(YByteNameKey(names[i]), i);
  ASSERT_EQ(table.GetBucketCount(), 32);
  const auto& bucket = table.GetBucket(5);
  ASSERT_EQ(bucket.GetCount(), 10);
  // The order is by bytes and not by number: "Row 106" comes before "Row 15" because '0' is below
  // '5'.
  for (std::int32_t i = 1; i < bucket.GetCount(); ++i) EXPECT_LT(std::strcmp(bucket[i - 1].key.text, bucket[i].key.text), 0);
  for (std::int32_t i = 0; i < 10; ++i) {
    const std::int32_t* found = table.Find(YByteNameKey(names[i]));
    ASSERT_NE(found, nullptr) << names[i];
    EXPECT_EQ(*found, i);
  }
  // Unlike the YString tables, this one treats a different case as a different name. A mere
  // beginning of stored names must not match either.
  EXPECT_EQ(table.Find(YByteNameKey("row 15")), nullptr);
  EXPECT_EQ(table.Find(YByteNameKey("Row 1")), nullptr);
}

// The texts of a bucket in order, "name=text" each.
std::vector<std::string> PairsOf(const YHashTable<YString, YString>& table, int bucket) {
  std::vector<std::string> pairs;
  // Pairs come out in the bucket's own order, so the newer of two equal names is listed first.
  for (const auto& entry : table.GetBucket(bucket)) pairs.push_back(Printable(entry.key) + "=" + Printable(entry.value));
  return pairs;
}

TEST(HashTable, ANameAndItsLowerCaseTwinShareABucketAndTheNewerIsFound) {
  YHashTable<YString, YString> texts;
  texts.Set(YString("Pellarix"), YString("old"));
  // Set finds an equal name in the bucket but does not overwrite it when the case differs. The
  // count therefore becomes 2, and the newer text hides the older.
  texts.Set(YString("pellarix"), YString("new"));
  const int bucket = BucketOf(YString("Pellarix"));
  ASSERT_EQ(bucket, BucketOf(YString("pellarix")));
  EXPECT_EQ(PairsOf(texts, bucket), (std::vector<std::string>{"pellarix=new", "Pellarix=old"}));
  EXPECT_EQ(texts.GetCount(), 2);
  ASSERT_NE(texts.Find(YString("PELLARIX")), nullptr);
  EXPECT_EQ(Printable(*texts.Find(YString("PELLARIX"))), "new");
  // Removing takes the newer one; the older one is found again.
  texts.Remove(YString("Pellarix"), false);
  EXPECT_EQ(Printable(*texts.Find(YString("pellarix"))), "old");
}

TEST(HashTable, TheNewestOfEqualNamesIsFoundInBucketsOfEveryLength) {
  // Equal names go before their equals wherever the bucket's search puts them: the scan of short
  // buckets, the last-entry check and the bisection of long ones.
  const std::vector<YString> names = NamesInOneBucket(12);
  // The loops try each position in buckets of 1 to 12 names, 78 tables in all. A fault in just one
  // of the search paths then shows up with its length and position.
  for (int length = 1; length <= 12; ++length) {
    for (int twin = 0; twin < length; ++twin) {
      YHashTable<YString, YString> texts;
      for (int i = 0; i < length; ++i) texts.Set(names[i], YString("first"));
      // The name was already stored once, so these two calls land among equals. Find must give the
      // text set last.
      texts.Set(names[twin], YString("second"));
      texts.Set(names[twin], YString("third"));
      const YString* found = texts.Find(names[twin]);
      ASSERT_NE(found, nullptr) << length << " " << twin;
      EXPECT_EQ(Printable(*found), "third") << length << " " << twin;
      const auto& bucket = texts.GetBucket(3);
      for (int i = 1; i < bucket.GetCount(); ++i) {
        // Placing equals in front must not disturb the order of the other names, since searching a
        // long bucket by bisection relies on it.
        ASSERT_LE(bucket[i - 1].key.CompareNoCase(bucket[i].key), 0) << length << " " << twin;
      }
    }
  }
}

TEST(HashTable, BucketsGrowInlineThenToEightAndSixteenAndAGreatestNameIsAppended) {
  YHashTable<YString, YString> texts;
  std::vector<YString> names = NamesInOneBucket(9);
  // Sorting uses the comparison the bucket itself is ordered by. Each name is then greater than
  // those already stored, and Insert returns the last position.
  std::sort(names.begin(), names.end(), [](const YString& a, const YString& b) { return a.CompareNoCase(b) < 0; });
  // Entry n needs capacity n while inline, up to four. The fifth takes a block of 8 and the ninth
  // raises it to 16.
  const int capacities[] = {1, 2, 3, 4, 8, 8, 8, 8, 16};
  for (int i = 0; i < 9; ++i) {
    // Ascending names land at the end: in the bucket of 8, the ninth is appended without a search.
    EXPECT_EQ(texts.Insert(names[i], YString("t")), i);
    EXPECT_EQ(texts.GetBucket(3).GetCapacity(), capacities[i]) << i;
  }
  EXPECT_EQ(texts.GetBucket(3).GetCount(), 9);
}

TEST(HashTable, AnEmptyNameHashesToBucketZero) {
  YHashTable<YString, YString> texts;
  texts.Set(YString(), YString("empty"));
  EXPECT_EQ(YHashedName::HashOf(YString()), 0u);
  // With hash 0 the name is stored in bucket 0 like any other, and it can be found there.
  EXPECT_EQ(texts.GetBucket(0).GetCount(), 1);
  EXPECT_EQ(Printable(*texts.Find(YString())), "empty");
}

TEST(HashTable, ClearBucketKeepsOrFreesTheStorageAndDeletesUnlessDetached) {
  const std::vector<YString> names = NamesInOneBucket(6);
  YHashTable<YString, YString> texts;
  for (const YString& name : names) texts.Set(name, YString("t"));
  texts.Set(YString("elsewhere"), YString("t"));
  // The extra name has to lie outside bucket 3, or it would be cleared along with the others and
  // the count of 1 below would be wrong.
  ASSERT_NE(BucketOf(YString("elsewhere")), 3);
  // The second argument says whether to detach the values instead of deleting them, and the third
  // whether to free the storage. The six names had grown the bucket to 8, and that block stays.
  texts.ClearBucket(3, false, false);
  EXPECT_EQ(texts.GetBucket(3).GetCount(), 0);
  EXPECT_EQ(texts.GetBucket(3).GetCapacity(), 8);
  // The table's total must fall by the six cleared entries, not just the bucket's own count.
  EXPECT_EQ(texts.GetCount(), 1);
  EXPECT_EQ(texts.Find(names[0]), nullptr);
  ASSERT_NE(texts.Find(YString("elsewhere")), nullptr);
  texts.Set(names[2], YString("again"));  // the kept block takes it
  EXPECT_EQ(texts.GetBucket(3).GetCapacity(), 8);
  EXPECT_EQ(Printable(*texts.Find(names[2])), "again");
  texts.ClearBucket(3, false, true);
  EXPECT_EQ(texts.GetBucket(3).GetCapacity(), 0);
  EXPECT_EQ(texts.GetBucket(3).GetItems(), nullptr);
  texts.ClearBucket(-1, false, true);  // outside the bucket array: nothing
  texts.ClearBucket(32, false, true);
  EXPECT_EQ(texts.GetCount(), 1);
  // Clearing bucket by bucket has to bring the total to 0, which includes the entry left in
  // another bucket.
  for (int b = 0; b < texts.GetBucketCount(); ++b) texts.ClearBucket(b, false, true);
  EXPECT_EQ(texts.GetCount(), 0);

  std::vector<int> deleted;
  std::unique_ptr<Entry> kept[2];
  {
    YHashTable<YString, Entry*> objects;
    objects.Insert(names[0], new Entry(deleted, 0));
    objects.Insert(names[1], new Entry(deleted, 1));
    // Ownership passes to the unique_ptrs before the bucket is cleared. Detaching without another
    // owner would leak the objects.
    kept[0].reset(objects.Find(names[0]));
    kept[1].reset(objects.Find(names[1]));
    objects.ClearBucket(3, true, false);  // detached: both live on, the table forgets them
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(objects.Find(names[0]), nullptr);
    objects.Insert(names[0], new Entry(deleted, 2));
    // Without detaching, the object inserted after the first clear is deleted at once, and its id
    // 2 is the first one logged.
    objects.ClearBucket(3, false, true);
    EXPECT_EQ(deleted, std::vector<int>{2});
  }
  // The table has been destroyed by now and must not have touched the two detached objects.
  EXPECT_EQ(deleted, std::vector<int>{2});
  kept[1].reset();
  EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
}

}  // namespace
