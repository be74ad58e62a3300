#include <gtest/gtest.h>

#include <cstdint>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "support/KeywordChecks.h"

namespace {

// The analyzer's stored channel modes and windows: spelling and order pinned, every word in any
// case, and eight threads that race to the first lookup of fresh tables all find every word.
TEST(AnalyzerKeywordsThreads, ChannelModesAndWindowsFromEightThreads) {
  auto& modes = YSpectrumAnalyzer::ChannelModeKeywords;
  auto& windows = YSpectrumAnalyzer::WindowTypeKeywords;
  EXPECT_EQ(KeywordFingerprint(modes.kCount, [&](std::int32_t i) { return modes.GetKeyword(i); }), 0x0ac646a0u);
  EXPECT_EQ(KeywordFingerprint(windows.kCount, [&](std::int32_t i) { return windows.GetKeyword(i); }), 0x59d23bffu);
  ExpectEveryKeywordInAnyCaseFromThreads(modes, "AnalyzerChannelMode");
  ExpectEveryKeywordInAnyCaseFromThreads(windows, "WindowType");
  EXPECT_EQ(modes.Lookup("LEFT AND RIGHT"), 3);
  EXPECT_EQ(windows.Lookup("kaiser"), 8);
  for (const char* miss : {"Left and", "Hann ", "HP 25", "LP 6 "}) {
    EXPECT_EQ(modes.Lookup(YString::Literal(miss)), -1) << miss;
    EXPECT_EQ(windows.Lookup(YString::Literal(miss)), -1) << miss;
  }
}

}  // namespace
