/*
 * Builds values from small XML descriptions through the shared type registry and checks what they
 * read, show and convert. The fixture installs the value creators before each test and takes them
 * out afterwards, so Create has them at hand throughout a test body. Values are driven by typed
 * text or by a normalized position, and the result is read back through the other, so both
 * directions of the conversion are covered.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "values/YValue.h"

namespace {

// Each character is cut to a single char, so this suits only texts whose characters fit in one
// byte.
std::string Narrow(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

class DescribedValueCreatorsTest : public testing::Test {
 protected:
  void SetUp() override { DescribedValueCreators::Install(); }
  void TearDown() override { DescribedValueCreators::Uninstall(); }
  std::unique_ptr<YValue> Create(const std::string& xml) { return EnsureTypeRegistry().CreateValue(*Description(xml)); }
};

TEST_F(DescribedValueCreatorsTest, EveryTypeNameBuildsAValueThatReadsItsKey) {
  for (const char* name : YGUITypeRegistry::kValueTypeNames) {
    SCOPED_TRACE(name);
    std::unique_ptr<YValue> value = Create(std::string("<value type='") + name + "' id='Key'/>");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Narrow(YString(value->Key)), "Key");
  }
  // A type name that the registry does not know gives null, not an exception.
  EXPECT_EQ(Create("<value type='panoramic'/>"), nullptr);
}

TEST_F(DescribedValueCreatorsTest, ModulatorKindsStartWhereTheirTypesSay) {
  struct Case {
    const char* xml;
    const char* typed;
    double normalized;
    const char* shown;
  };
  // The expected position is (typed - min) / (max - min). Panorama runs from -100 to 100, so 50
  // gives 150 / 200 = 0.75; pitch runs from -12 to 12 unless the node sets a range, so 1.5 gives
  // 13.5 / 24.
  const Case cases[] = {
      {"<value type='panorama'/>", "50", 0.75, nullptr},
      {"<value type='panorama'/>", "-100", 0.0, nullptr},
      {"<value type='pitch'/>", "0", 0.5, "0"},
      {"<value type='pitch'/>", "1.5", 13.5 / 24, "+1.50"},
      {"<value type='pitch' min='-24' max='24'/>", "-24", 0.0, "-24.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xml) + " " + c.typed);
    std::unique_ptr<YValue> value = Create(c.xml);
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->GetCentreNormalized(), 0.5);
    value->SetFormattedText(YString::FromLatin1(c.typed));
    EXPECT_NEAR(value->GetNormalized(), c.normalized, 1e-12);
    if (c.shown != nullptr) {
      EXPECT_EQ(Narrow(value->GetFormattedText()), c.shown);
    }
  }
}

TEST_F(DescribedValueCreatorsTest, ShapeMixShowsTheGeneratorsMixForAnyRange) {
  std::unique_ptr<YValue> value = Create("<value type='signalgeneratorshape'/>");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(Narrow(value->GetFormattedText()), Narrow(YSignalGenerator::GetShapeName(5.0)));
  value->SetNormalized(0.5);
  EXPECT_EQ(Narrow(value->GetFormattedText()), Narrow(YSignalGenerator::GetShapeName(7.5)));
  EXPECT_EQ(Narrow(value->GetTextForNormalized(0.5)), Narrow(YSignalGenerator::GetShapeName(7.5)));
  // The range of the node does not reach the text: half way between 0 and 3 still shows the mix at
  // 7.5, not at 1.5.
  std::unique_ptr<YValue> narrow = Create("<value type='signalgeneratorshape' min='0' max='3'/>");
  EXPECT_EQ(Narrow(narrow->GetTextForNormalized(0.5)), Narrow(YSignalGenerator::GetShapeName(7.5)));
}

}  // namespace
