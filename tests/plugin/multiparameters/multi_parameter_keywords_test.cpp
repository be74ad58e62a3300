#include <gtest/gtest.h>

#include <cstdint>

#include "plugin/multiparameters/YMultiParameter.h"
#include "support/KeywordChecks.h"

namespace {

// A multiparameter's stored modes and value modes: spelling and order pinned, the index the kind,
// every word found in mixed case.
TEST(MultiParameterKeywords, ModesAndValueModesAsStored) {
  auto& modes = YMultiParameter::ModeKeywords;
  auto& values = YMultiParameter::ValueModeKeywords;
  EXPECT_EQ(KeywordFingerprint(modes.kCount, [&](std::int32_t i) { return modes.GetKeyword(i); }), 0xf45b9344u);
  EXPECT_EQ(KeywordFingerprint(values.kCount, [&](std::int32_t i) { return values.GetKeyword(i); }), 0x273c3f01u);
  EXPECT_EQ(modes.Lookup("banks"), YMultiParameter::Banks);
  EXPECT_EQ(values.Lookup("EXPRESSION"), YMultiParameter::ValueExpression);
  for (std::int32_t i = 0; i < values.kCount; ++i) {
    EXPECT_EQ(values.Lookup(YString::FromLatin1(MixedCase(values.GetKeyword(i)).c_str())), i) << values.GetKeyword(i);
  }
  EXPECT_EQ(values.Lookup(YString::Literal("Percents ")), -1);
}

}  // namespace
