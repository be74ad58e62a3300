/*
 * Creates values from a type name and a set of description attributes, then checks the state,
 * texts and positions they come out with. The creation goes through one helper, which fills a
 * temporary item and hands it to the factory. The tables hold one row per type, so a failure names
 * the type through the streamed message. Names that the factory does not know give a null pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "plugin/parameters/ValueDescriptions.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/DescribedValueTypes.h"
#include "values/YNumericValue.h"
#include "values/YStepValue.h"

namespace described_value_types_test {

namespace {

// The item is gone once this returns, so a created value must have read its attributes by then.
std::unique_ptr<YValue> Described(const char* type,
                                  std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
  YXMLItem item;
  Describe(item, attributes);
  return DescribedValueTypes::Create(YString::Literal(type), item);
}

// The state each floating type starts from, as a description without attributes shows it.
TEST(DescribedValueTypes, FloatingTypesStartFromTheirOwnRangesAndTexts) {
  struct Row {
    const char* type;
    const char* shown;
    double position;
    bool atDefault;
  };
  // The logarithmic row follows log10(440 / 20) / log10(20000 / 20), which is 1.3424 / 3 or about
  // 0.4475. The plain frequency type starts at the bottom of its range, which is not its default.
  for (const Row& row :
       {Row{"frequency", "20.00 Hz", 0.0, false}, Row{"frequencylog", "440.0 Hz", 0.4475, true},
        Row{"frequencylinear", "1000 Hz", (1000.0 - 20.0) / 19980.0, true}, Row{"volume", "0.00 dB", 1.0, true},
        Row{"timems", "1000 ms", 1.0, true}, Row{"percents", "0.00%", 0.0, true}, Row{"double", "0.0000", 0.0, true}}) {
    std::unique_ptr<YValue> value = Described(row.type);
    ASSERT_NE(value, nullptr) << row.type;
    EXPECT_EQ(value->GetFormattedText(), YString::Literal(row.shown)) << row.type;
    EXPECT_NEAR(value->GetNormalized(), row.position, 1e-3) << row.type;
    EXPECT_EQ(value->IsDefault(), row.atDefault) << row.type;
    EXPECT_FALSE(value->Discrete) << row.type;
    EXPECT_EQ(value->GetStepCount(), 0) << row.type;
    EXPECT_EQ(&value->GetInputFilter(), &YNumberFilter) << row.type;
  }
}

TEST(DescribedValueTypes, TypedTextsReadInEachTypesUnit) {
  struct Row {
    const char* type;
    const char* typed;
    bool accepted;
    double expected;
  };
  // GetText gives the stored number, not the shown one: 250 ms is kept as 0.25, -6 dB as a gain of
  // about 0.501, and 1 kHz in the logarithmic type as log10(1000) = 3. Zero and negative
  // frequencies have no logarithm, so they are refused and the starting 440 Hz stays.
  for (const Row& row :
       {Row{"percents", "25", true, 0.25}, Row{"timems", "250", true, 0.25},
        Row{"frequencylog", "0", false, std::log10(440.0)}, Row{"frequencylog", "-5 Hz", false, std::log10(440.0)},
        Row{"frequencylog", "1 kHz", true, 3.0}, Row{"volume", "-6", true, std::pow(10.0, -6.0 / 20.0)},
        Row{"frequency", "2 kHz", true, 2000.0}, Row{"stepdouble", "0.123", true, 0.12}}) {
    std::unique_ptr<YValue> value = Described(row.type);
    EXPECT_EQ(value->SetFormattedText(YString::Literal(row.typed)), row.accepted) << row.type << " " << row.typed;
    EXPECT_NEAR(StringToDouble(value->GetText()), row.expected, 1e-9) << row.type << " " << row.typed;
  }
}

TEST(DescribedValueTypes, TheDefaultOfFrequencyIsBroughtBackIntoItsRange) {
  std::unique_ptr<YValue> value = Described("frequency");
  // Moves away from the lower end first, so that the 20 Hz below comes from SetDefault and not
  // from the starting state.
  value->SetNormalized(0.5);
  value->SetDefault();
  EXPECT_EQ(value->GetFormattedText(), YString("20.00 Hz"));
  // A description's range renews the logarithms.
  std::unique_ptr<YValue> narrow = Described("frequency", {{"min", "100"}, {"max", "10000"}});
  // The middle of a logarithmic range is the geometric mean: the root of 100 * 10000 is 1000.
  // Logarithms left over from 20 to 20000 would give about 632 Hz.
  narrow->SetNormalized(0.5);
  EXPECT_EQ(narrow->GetFormattedText(), YString("1000 Hz"));
}

TEST(DescribedValueTypes, TheStepOfStepDoubleComesFromItsDescription) {
  std::unique_ptr<YValue> value = Described("stepdouble", {{"step", "0.25"}, {"value", "0.4"}});
  // 0.4 / 0.25 is 1.6, which rounds to 2 steps, or 0.5.
  EXPECT_EQ(static_cast<YStepValue&>(*value).Get(), 0.5);
}

TEST(DescribedValueTypes, UnknownTypesAndTheModulatorsTypesAreNotCreatedHere) {
  for (const char* type : {"", "integer", "panorama", "pitch", "signalgeneratorshape"}) {
    EXPECT_EQ(Described(type), nullptr) << type;
    EXPECT_EQ(DescribedValueTypes::FindCreator(YString::Literal(type)), nullptr) << type;
  }
  // The lookup of type names ignores case.
  EXPECT_NE(DescribedValueTypes::FindCreator(YString("CheckBoxState")), nullptr);
}

}  // namespace

}  // namespace described_value_types_test
