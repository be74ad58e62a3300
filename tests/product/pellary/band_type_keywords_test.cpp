#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "product/pellary/PellaryBandDynamics.h"
#include "product/pellary/PellaryBandType.h"
#include "support/ConcurrentLookups.h"
#include "support/KeywordChecks.h"

namespace {

// The stored words of a band: spelling and order pinned.
TEST(BandTypeKeywords, SpellingAndOrderAreUnchanged) {
  const auto fingerprint = [](auto& table) {
    return KeywordFingerprint(table.kCount, [&table](std::int32_t i) { return table.GetKeyword(i); });
  };
  EXPECT_EQ(fingerprint(PellaryBandTypeKeywords), 0xae008453u);
  EXPECT_EQ(fingerprint(PellaryDynamicsModeKeywords), 0x47649b8au);
  EXPECT_EQ(fingerprint(PellaryDynamicsShapeKeywords), 0xe0e61516u);
  for (auto* table : {&PellaryDynamicsModeKeywords, &PellaryDynamicsShapeKeywords}) {
    for (std::int32_t i = 0; i < table->kCount; ++i) {
      EXPECT_EQ(table->Lookup(YString::FromLatin1(MixedCase(table->GetKeyword(i)).c_str())), i) << table->GetKeyword(i);
    }
  }
}

// The row list's other columns against the types' meaning: the shelves and slopes follow the
// gain, the passes, the notch and the all-pass do not.
TEST(BandTypeKeywords, RowsGiveTheGainlessKinds) {
  EXPECT_EQ(GainlessKindMask, 0x3e700u);
  for (const PellaryBandTypeRow& row : kPellaryBandTypes) EXPECT_EQ(KindCarriesGain(row.kind), row.followsGain) << row.keyword;
}

TEST(BandTypeKeywords, EveryTypeInAnyCaseAndNothingElse) {
  for (std::int32_t i = 0; i < PellaryBandTypeKeywords.kCount; ++i) {
    const std::string mixed = MixedCase(PellaryBandTypeKeywords.GetKeyword(i));
    EXPECT_EQ(PellaryBandTypeKeywords.Lookup(YString::FromLatin1(mixed.c_str())), i) << mixed;
    const std::string longer = std::string(PellaryBandTypeKeywords.GetKeyword(i)) + "s";
    EXPECT_EQ(PellaryBandTypeKeywords.Lookup(YString::FromLatin1(longer.c_str())), -1) << longer;
  }
  // "BandSh" hashes like "BandShelfHO" over the six units read, but is not the whole word.
  for (const char* miss : {"BandSh", "", "Bell", "Peak ", "LowShelfH"}) EXPECT_EQ(PellaryBandTypeKeywords.Lookup(YString::Literal(miss)), -1) << miss;
  EXPECT_EQ(PellaryBandTypeKeywords.GetPrefixLength(), 6);
}

TEST(BandTypeKeywordsThreads, FirstLookupsFromSeveralThreadsSeeAWholeTable) {
  const char* words[15];
  for (std::int32_t i = 0; i < 15; ++i) words[i] = PellaryBandTypeKeywords.GetKeyword(i);
  // The shared table is built here unless an earlier test of this process looked it up; fresh
  // tables of the same words are built here every time.
  ExpectConcurrentLookupsFindEveryKeyword(PellaryBandTypeKeywords, words, 6, "shared table");
  for (int round = 0; round < 10; ++round) {
    YKeywordTable<15> fresh(words);
    ExpectConcurrentLookupsFindEveryKeyword(fresh, words, 6, "round " + std::to_string(round));
  }
}

}  // namespace
