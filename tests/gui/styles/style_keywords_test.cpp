/*
 * Pins the keyword tables of style files by fingerprint and looks words up to get their index. A
 * lookup must ignore case, match the whole word and give -1 for anything else.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "gui/styles/StyleKeywords.h"
#include "gui/styles/StyleVocabulary.h"
#include "support/KeywordChecks.h"

namespace {

template <int N>
std::uint32_t FingerprintOf(YKeywordTable<N>& table) {
  // N is deduced from the table's type, so the count follows the table when words are added.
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
  // "DefLayoutSpace" is index 4, yet neither the longer "DefLayoutSpaceX" nor the shorter
  // "DefLayout" may find it.
  const std::pair<const char*, std::int32_t> rows[] = {
      {"XSpaceInYContent", 0},        {"DefLayoutSpace", 4},           {"tabsetrightsize", 13},
      {"MAXSTDICONSIZEX", 18},        {"UnitColorizeTracker", 49},     {"DefLayoutSpaceX", -1},
      {"DefLayout", -1},              {"", -1},                        {"WindowBorderSize", -1}};
  for (const auto& [key, index] : rows) EXPECT_EQ(StyleMetricKeywords.Lookup(YString::Literal(key)), index) << key;
}

// The 25 control types a description names in "controltype": six leading units tell them apart.
TEST(StyleKeywords, TheTwentyFiveControlTypes) {
  YKeywordTable<style::kLookKindCount> types(style::kLookKindNames);
  for (std::int32_t i = 0; i < style::kLookKindCount; ++i) {
    std::string name = style::kLookKindNames[i];
    EXPECT_EQ(types.Lookup(YString::FromLatin1(name.c_str())), i) << name;
    // Shifting only a to z leaves other characters alone and does not depend on the locale.
    for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    EXPECT_EQ(types.Lookup(YString::FromLatin1(name.c_str())), i) << name;
  }
  // "knob" is shorter than the prefix of six units, so these rows check that a key one letter
  // longer or shorter still misses it.
  const std::pair<const char*, std::int32_t> rows[] = {
      {"KNOB", 14}, {"Knob", 14}, {"knob", 14}, {"knobs", -1}, {"kno", -1}, {"", -1}, {"captionbuttons", -1}};
  for (const auto& [key, index] : rows) EXPECT_EQ(types.Lookup(YString::Literal(key)), index) << key;
  EXPECT_EQ(types.GetPrefixLength(), 6);
}

}  // namespace
