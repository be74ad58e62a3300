#include <gtest/gtest.h>

#include <cstdint>

#include "dsp/curves/ControlPointKeywords.h"
#include "support/KeywordChecks.h"

namespace {

// A control point's stored type and smoothing: spelling and order pinned; the type words share
// their first seven units in pairs ("Smooth 1", "Smooth 2"), so they differ first in the eighth.
TEST(ControlPointKeywords, TypesAndSmoothingsAsStored) {
  auto& types = ControlPointTypeKeywords;
  auto& smoothings = ControlPointSmoothingKeywords;
  EXPECT_EQ(KeywordFingerprint(types.kCount, [&](std::int32_t i) { return types.GetKeyword(i); }), 0xc9141245u);
  EXPECT_EQ(KeywordFingerprint(smoothings.kCount, [&](std::int32_t i) { return smoothings.GetKeyword(i); }),
            0xcde34484u);
  EXPECT_EQ(types.Lookup("sines"), 12);
  EXPECT_EQ(types.GetPrefixLength(), 8);
  EXPECT_EQ(smoothings.Lookup("MODE 2"), 1);
  for (std::int32_t i = 0; i < types.kCount; ++i) {
    EXPECT_EQ(types.Lookup(YString::FromLatin1(MixedCase(types.GetKeyword(i)).c_str())), i) << types.GetKeyword(i);
  }
}

}  // namespace
