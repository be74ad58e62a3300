#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "gui/styles/StyleKeywords.h"
#include "support/KeywordChecks.h"

namespace {

template <int N>
std::uint32_t FingerprintOf(YKeywordTable<N>& table) {
  return KeywordFingerprint(N, [&](std::int32_t i) { return table.GetKeyword(i); });
}

// The words of style files: spelling and order pinned, as every stored style depends on them.
TEST(StyleKeywords, SpellingAndOrderAreUnchanged) {
  EXPECT_EQ(FingerprintOf(GradientTypeKeywords), 0x46a22f8du);
  EXPECT_EQ(FingerprintOf(CornerTypeKeywords), 0x427fb56eu);
  EXPECT_EQ(FingerprintOf(InversionKeywords), 0xec53c21fu);
  EXPECT_EQ(FingerprintOf(StyleMetricKeywords), 0x70836a5eu);
}

TEST(StyleKeywords, StyleMetricNamesGiveTheMetricIndex) {
  const std::pair<const char*, std::int32_t> rows[] = {
      {"XSpaceInYContent", 0},        {"DefLayoutSpace", 4},           {"tabsetrightsize", 13},
      {"MAXSTDICONSIZEX", 18},        {"UnitColorizeTracker", 49},     {"DefLayoutSpaceX", -1},
      {"DefLayout", -1},              {"", -1},                        {"WindowBorderSize", -1}};
  for (const auto& [key, index] : rows) EXPECT_EQ(StyleMetricKeywords.Lookup(YString::Literal(key)), index) << key;
}

}  // namespace
