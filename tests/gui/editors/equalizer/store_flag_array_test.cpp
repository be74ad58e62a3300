/*
 * Checks how an array of switches goes to and from a YXMLItem, one entry per switch, named by a
 * prefix and a number. The loading tests build the item by hand, start switches at values the load
 * has to change and compare the outcome.
 */
#include "gui/editors/equalizer/StoreFlagArray.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

std::string Flags(const bool* flags, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += flags[i] ? '1' : '0';
  return text;
}

TEST(StoreFlagArray, SavingWritesOnlyTheSwitchesOffTheirDefault) {
  bool flags[4] = {true, false, true, false};
  YXMLItem item("Harmonics");
  StoreFlagArray(Saving(item), "Item", flags, 4, 0, true);
  EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"Item1=3:0", "Item3=3:0"}));

  // Numbering starts at 2 here, so flags[0] is Bit2 and flags[2] is Bit4.
  YXMLItem fromTwo("Switches");
  StoreFlagArray(Saving(fromTwo), "Bit", flags, 4, 2, false);
  EXPECT_EQ(StoredAttributes(fromTwo), (std::vector<std::string>{"Bit2=3:1", "Bit4=3:1"}));
}

TEST(StoreFlagArray, LoadingReadsTheTextOfAChildItemOrAnAttribute) {
  struct Row {
    const char* name;
    YVariant stored;
    bool asChild;
    bool expected;
  };
  const Row rows[] = {
      {"int32 0", Int32Value(0), false, false},     {"int32 1", Int32Value(1), false, true},
      {"text 0", TextValue("0"), false, false},     {"text 0.5", TextValue("0.5"), false, false},
      {"text false", TextValue("false"), false, true}, {"empty text", TextValue(""), false, false},
      {"double 0", DoubleValue(0.0), false, false}, {"double 2", DoubleValue(2.0), false, true},
      {"child text 0", TextValue("0"), true, false}, {"child text no", TextValue("no"), true, true},
  };
  for (const Row& row : rows) {
    YXMLItem item("Harmonics");
    if (row.asChild) {
      item.AddSubItem("Item1")->SetAttribute("value", row.stored);
    } else {
      item.SetAttribute("Item1", row.stored);
    }
    // The middle switch starts opposite to the expected value, so a load that skips it fails. Its
    // neighbours have no entry and must turn from false to the default, true.
    bool flags[3] = {false, !row.expected, false};
    StoreFlagArray(Loading(item), "Item", flags, 3, 0, true);
    EXPECT_EQ(Flags(flags, 3), std::string("1") + (row.expected ? '1' : '0') + "1") << row.name;
  }
}

TEST(StoreFlagArray, AChildItemWinsOverAnAttributeOfItsName) {
  YXMLItem item("Harmonics");
  // Both names differ from "Item0" in case and still match.
  item.SetAttribute("item0", Int32Value(1));
  item.AddSubItem("ITEM0")->SetAttribute("value", TextValue("0"));
  bool flags[1] = {true};
  StoreFlagArray(Loading(item), "Item", flags, 1, 0, true);
  EXPECT_FALSE(flags[0]);
}

TEST(StoreFlagArray, AChildWithoutValueRaisesAfterTheSwitchesBeforeIt) {
  YXMLItem item("Harmonics");
  item.SetAttribute("Item0", Int32Value(0));
  item.AddSubItem("Item2");
  bool flags[4] = {true, false, false, false};
  ExpectYException([&] { StoreFlagArray(Loading(item), "Item", flags, 4, 0, true); },
                   "Could not find required attribute (value).");
  // Item0 is read as 0, Item1 is absent and takes the default, Item2 raises, and Item3 is not
  // reached, so it stays false.
  EXPECT_EQ(Flags(flags, 4), "0100");
}

}  // namespace
