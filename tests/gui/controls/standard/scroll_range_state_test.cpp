/*
 * Writes scroll range states into the attributes of a tree node and reads them back, once with
 * 32-bit integers and once with doubles. The current state passed to the read supplies each field
 * for which the node has no usable number, so a partial or damaged node changes just the fields it
 * holds properly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gui/controls/standard/ScrollRangeState.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StringPrinting.h"

namespace {

// The attributes as "key=value" in their order, values read as doubles.
std::string Attributes(const YXMLItem& node) {
  std::string text;
  for (const YXMLAttribute* attribute = node.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    // A space follows each pair, the last one included, so the expected strings end in a space.
    // std::to_string prints six decimals, which turns -5 into "-5.000000".
    text += Printable(attribute->GetName().GetText()) + "=" + std::to_string(attribute->GetValue().AsDouble()) + " ";
  }
  return text;
}

TEST(ScrollRangeState, BothUnitsWriteTheSameKeysInOrderAndReadThemBack) {
  YXMLItem whole("State");
  WriteScrollRangeState(whole, YScrollRangeState<std::int32_t>{-5, 1000, 300, 50});
  EXPECT_EQ(Attributes(whole), "mmin=-5.000000 mmax=1000.000000 pos=300.000000 pagesize=50.000000 ");
  const YScrollRangeState<std::int32_t> wholeRead = ReadScrollRangeState(whole, YScrollRangeState<std::int32_t>{});
  EXPECT_EQ(wholeRead.minimum, -5);
  EXPECT_EQ(wholeRead.maximum, 1000);
  EXPECT_EQ(wholeRead.position, 300);
  EXPECT_EQ(wholeRead.page, 50);

  // These fractions are exact in binary and fit in six decimals, so neither the text nor the exact
  // comparisons need a tolerance.
  YXMLItem real("State");
  WriteScrollRangeState(real, YScrollRangeState<double>{0.25, 2.5, 1.125, 0.5});
  EXPECT_EQ(Attributes(real), "mmin=0.250000 mmax=2.500000 pos=1.125000 pagesize=0.500000 ");
  const YScrollRangeState<double> realRead = ReadScrollRangeState(real, YScrollRangeState<double>{});
  EXPECT_EQ(realRead.minimum, 0.25);
  EXPECT_EQ(realRead.maximum, 2.5);
  EXPECT_EQ(realRead.position, 1.125);
  EXPECT_EQ(realRead.page, 0.5);
}

TEST(ScrollRangeState, AnAbsentOrNonFiniteValueKeepsTheCurrentOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  YXMLItem node("State");
  YVariant value;
  value.SetDouble(nan);
  node.SetAttribute("mmin", value);
  value.SetDouble(-inf);
  node.SetAttribute("mmax", value);
  value.SetDouble(7.0);
  node.SetAttribute("pos", value);
  // The NaN in mmin and the negative infinity in mmax fall back to 1.0 and 2.0, pos takes the
  // stored 7.0, and the absent pagesize keeps 4.0.
  const YScrollRangeState<double> real = ReadScrollRangeState(node, YScrollRangeState<double>{1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(real.minimum, 1.0);
  EXPECT_EQ(real.maximum, 2.0);
  EXPECT_EQ(real.position, 7.0);
  EXPECT_EQ(real.page, 4.0);

  const YScrollRangeState<std::int32_t> whole = ReadScrollRangeState(node, YScrollRangeState<std::int32_t>{10, 20, 30, 40});
  EXPECT_EQ(whole.position, 7);
  EXPECT_EQ(whole.page, 40);
  // The type of the fallback picks the type of the result: an int comes back as 9, a double as
  // 0.5.
  EXPECT_EQ(ReadNumberAttribute(node, "absent", 9), 9);
  EXPECT_EQ(ReadNumberAttribute(node, "absent", 0.5), 0.5);
}

}  // namespace
