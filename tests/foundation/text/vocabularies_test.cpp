/*
 * Guards the keyword tables against accidental edits. Each table is wrapped in a record that hides
 * its size behind two callables, so the same loops can run over all listed vocabularies: one
 * compares a fingerprint of spelling and order, the other looks up each keyword by its own text.
 * The last two tests fix single indexes in the font and icon tables.
 */
#include "foundation/text/Vocabularies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/KeywordChecks.h"

namespace {

using namespace Vocabularies;

// One vocabulary seen without its table size.
struct Vocabulary {
  const char* name;
  std::int32_t count;
  std::function<const char*(std::int32_t)> keyword;
  std::function<std::int32_t(const YString&)> lookup;
  // FNV-1a of the keywords joined with '\n': pins the stored spelling and order.
  std::uint32_t fingerprint;
};

// N is deduced from the table, so the count follows its real size. The lambdas hold the table by
// reference, and it must therefore outlive the record.
template <int N>
Vocabulary Of(const char* name, YKeywordTable<N>& table, std::uint32_t fingerprint) {
  return {name, N, [&table](std::int32_t i) { return table.GetKeyword(i); },
          [&table](const YString& key) { return table.Lookup(key); }, fingerprint};
}

// Building this array only binds references; keywords are read when a test runs.
const Vocabulary kAll[] = {
    Of("LinkDomain", LinkDomain, 0x9d677b43),
    Of("ColorizeAlgorithm", ColorizeAlgorithm, 0x59991173),
    Of("PitchDetectionMode", PitchDetectionMode, 0x5e2f6379),
    Of("HorizontalAlign", HorizontalAlign, 0x6d1be75f),
    Of("VerticalAlign", VerticalAlign, 0x5dfd6108),
    Of("CheckState", CheckState, 0xc8054c87),
    Of("CaptionType", CaptionType, 0xb6447d5e),
    Of("ThreadPriority", ThreadPriority, 0xbe205dc5),
    Of("Font", Font, 0x93017e2a),
    Of("Alignment", Alignment, 0xfdaf5cbb),
    Of("Icon", Icon, 0x729e4134),
};

std::uint32_t Fingerprint(const Vocabulary& vocabulary) { return KeywordFingerprint(vocabulary.count, vocabulary.keyword); }

TEST(Vocabularies, SpellingAndOrderAreUnchanged) {
  for (const Vocabulary& vocabulary : kAll) {
    EXPECT_EQ(Fingerprint(vocabulary), vocabulary.fingerprint) << vocabulary.name;
  }
}

TEST(Vocabularies, EveryKeywordIsFoundByItsOwnTextUpperCased) {
  for (const Vocabulary& vocabulary : kAll) {
    for (std::int32_t i = 0; i < vocabulary.count; ++i) {
      std::string upper = vocabulary.keyword(i);
      for (char& c : upper) {
        // Moves ASCII letters alone, 97 to 65 for the letter a; other characters stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      }
      // Expecting i also requires that no two keywords of a table are equal apart from case, since
      // a lookup returns one index.
      EXPECT_EQ(vocabulary.lookup(YString::FromLatin1(upper.c_str())), i) << vocabulary.name << ": " << upper;
      EXPECT_EQ(vocabulary.lookup(YString::Literal(vocabulary.keyword(i))), i) << vocabulary.name;
    }
  }
}

TEST(Vocabularies, PrefixLengthOfTheFonts) {
  // "large1" to "large4" differ only in their sixth unit.
  EXPECT_EQ(Font.Lookup("LARGE3"), 6);
  EXPECT_EQ(Font.GetPrefixLength(), 6);
}

TEST(Vocabularies, IconNamesEndAtTheLastTableEntry) {
  EXPECT_EQ(Icon.Lookup("stepsequencer"), 137);
  EXPECT_EQ(Icon.Lookup("left"), 0);
  EXPECT_EQ(Icon.Lookup("LEFT"), 0);
  EXPECT_EQ(Icon.Lookup("controlitem"), -1);
}

}  // namespace
