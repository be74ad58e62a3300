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

// The panel around a multiparameter's control and the control's look, as stored.
TEST(MultiParameterKeywords, PanelTypesAndEditorModesAsStored) {
  auto& panels = YMultiParameter::PanelTypeKeywords;
  auto& editors = YMultiParameter::EditorModeKeywords;
  EXPECT_EQ(KeywordFingerprint(panels.kCount, [&](std::int32_t i) { return panels.GetKeyword(i); }), 0x3599b249u);
  EXPECT_EQ(KeywordFingerprint(editors.kCount, [&](std::int32_t i) { return editors.GetKeyword(i); }), 0xe507880cu);
  EXPECT_EQ(editors.Lookup("ORDER BIG"), 32);
  EXPECT_EQ(editors.Lookup("XY-pad"), -1);
  EXPECT_EQ(panels.Lookup("none"), 18);
}

}  // namespace
