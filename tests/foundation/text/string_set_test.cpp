#include "foundation/text/YStringSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/Folding.h"
#include "support/ExpectException.h"

namespace string_set_test {

namespace {

YString Repeated(char16_t unit, std::int32_t count) {
  YString text;
  text.Resize(count);
  for (std::int32_t i = 0; i < count; ++i) text.GetWritableUnits()[i] = unit;
  text.SetLength(count);
  return text;
}

TEST(StringSet, StoresStableEightBitCopies) {
  YStringSet set;
  const YString name = Units(u"Gain \u00E9 \u0151 \u20AC");
  const char* first = set.Store(name);
  const char* second = set.Store(name);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first, "Gain \xE9 o \xAC");
  // Filling more pages leaves the earlier copies where they were.
  for (int i = 0; i < 100; ++i) set.Store(Repeated(u'x', 200));
  EXPECT_STREQ(second, "Gain \xE9 o \xAC");
  EXPECT_STREQ(set.Store(YString()), "");
}

TEST(StringSet, EachUnitKeepsItsEightBitByteWhereverItStands) {
  // Lengths around the four-unit steps, a unit above 255 at each place.
  YStringSet set;
  for (std::int32_t length = 0; length <= 13; ++length) {
    for (std::int32_t wide = -1; wide < length; ++wide) {
      YString text = Repeated(u'\u00E9', length);
      for (std::int32_t i = 0; i < length; i += 3) text.GetWritableUnits()[i] = static_cast<char16_t>(u'a' + i);
      if (wide >= 0) text.GetWritableUnits()[wide] = u'\u0151';
      std::string expected;
      for (std::int32_t i = 0; i < length; ++i) expected += static_cast<char>(CharToEightBit(text[i]));
      EXPECT_EQ(std::string(set.Store(text)), expected) << "length " << length << ", wide unit at " << wide;
    }
  }
}

TEST(StringSet, BorrowedConstantsComeBackAsTheyAre) {
  YStringSet set;
  static const char kName[] = "Frequency";
  EXPECT_EQ(set.Store(YString::Literal(kName)), kName);
}

// The join a container names its modules' rows with: the bytes of a stored join of the two texts,
// wherever the dash is left out and whichever text is empty, borrowed or wide.
TEST(StringSet, AJoinWithADashStoresWhatTheJoinedTextWould) {
  struct Case {
    const char* name;
    YString first;
    const char* second;
  };
  static const char kBorrowed[] = "Pellary 1";
  const Case cases[] = {
      {"plain", YString::FromLatin1("Pellary 1"), "Gain (Band 1)"},
      {"borrowed first", YString::Literal(kBorrowed), "Gain"},
      {"first ends in a dash and space", YString::FromLatin1("Bands - "), "Gain"},
      {"first ends in a dash", YString::FromLatin1("Bands -"), "Gain"},
      {"one unit first", YString::FromLatin1("-"), "Gain"},
      {"wide units", Units(u"B\u0151nd \u00E9"), "Q \xE9"},
      {"empty second", YString::FromLatin1("Pellary 1"), ""},
      {"empty first", YString(), "Gain"},
      {"both empty", YString(), ""},
      {"long first", Repeated(u'z', 300), "Gain"},
  };
  for (const Case& c : cases) {
    YStringSet set;
    YStringSet joined;
    // Near the end of a page, so that some joins open the next one.
    for (int i = 0; i < 40; ++i) joined.Store(Repeated(u'x', 200));
    const std::string expected = set.Store(YString::AppendWithDash(c.first, YString::Literal(c.second)));
    const char* stored = joined.StoreWithDash(c.first, c.second);
    EXPECT_EQ(std::string(stored), expected) << c.name;
    // What the plain store hands back as it is, so does the join.
    if (c.first.IsEmpty()) {
      EXPECT_EQ(stored, c.second) << c.name;
    }
  }
}

TEST(StringSet, PageLimits) {
  YStringSet set;
  const char* small = set.Store(YString::FromLatin1("a"));
  const char* large = set.Store(Repeated(u'y', YStringSet::kPageSize - 1));
  EXPECT_EQ(std::strlen(large), static_cast<std::size_t>(YStringSet::kPageSize - 1));
  EXPECT_EQ(std::string(large, 3), "yyy");
  // The large text took a page of its own: the first page still has room behind "a".
  EXPECT_STREQ(small, "a");
  ExpectYException([&] { set.Store(Repeated(u'z', YStringSet::kPageSize)); }, "YStringSet failure");
}

TEST(StringSet, TextsThatFitShareAPage) {
  YStringSet set;
  const char* first = set.Store(YString::FromLatin1("one"));
  const char* second = set.Store(YString::FromLatin1("two"));
  EXPECT_EQ(second, first + 4);
  // Exactly filling the page: 4 + 4 + 8184 bytes.
  const char* filler = set.Store(Repeated(u'f', YStringSet::kPageSize - 9));
  EXPECT_EQ(filler, first + 8);
  EXPECT_EQ(filler[YStringSet::kPageSize - 9], 0);
}

// A set with a small first page fills it, then pages of twice the size up to kPageSize: texts
// follow one another within a page and a text that does not fit opens the next one. A text longer
// than the next page's size opens a page that holds it. Every copy stays where it was.
TEST(StringSet, ASmallFirstPageDoublesUpToThePageSize) {
  YStringSet set(16);
  // {length, offset from the previous text's start, or -1 where a new page opens}
  const std::int32_t rows[][2] = {{7, -1}, {7, 8}, {10, -1}, {10, 11}, {10, -1}, {100, -1},
                                  {5000, -1}, {8191, -1}, {3, -1}, {3, 4}};
  std::vector<std::string> expected;
  std::vector<const char*> stored;
  for (const auto& row : rows) {
    const char* text = set.Store(Repeated(static_cast<char16_t>(u'a' + stored.size()), row[0]));
    if (row[1] >= 0) {
      EXPECT_EQ(text, stored.back() + row[1]) << row[0];
    } else if (!stored.empty()) {
      EXPECT_NE(text, stored.back() + std::strlen(stored.back()) + 1) << row[0];
    }
    stored.push_back(text);
    expected.emplace_back(static_cast<std::size_t>(row[0]), static_cast<char>('a' + expected.size()));
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(std::string(stored[i]), expected[i]) << i;
    EXPECT_TRUE(set.Holds(stored[i])) << i;
  }
  EXPECT_FALSE(set.Holds(expected[0].c_str()));
  ExpectYException([&] { set.Store(Repeated(u'z', YStringSet::kPageSize)); }, "YStringSet failure");
}

}  // namespace

}  // namespace string_set_test
