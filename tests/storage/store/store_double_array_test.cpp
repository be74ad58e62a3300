/*
 * Saves and loads arrays of doubles as numbered entries of one item, checking which values are
 * written, which source wins on loading and how far a failed load gets.
 */
#include "storage/store/StoreDoubleArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

TEST(StoreDoubleArray, SavingWritesOnlyValuesAwayFromTheDefault) {
  YXMLItem item("Volumes");
  double values[4] = {1.0, 0.5, 1.0 + 5e-11, 2.0};
  // The 3 is added to each index, so values[1] becomes Channel4 and values[3] Channel6. The third
  // value is 5e-11 off the default and counts as equal to it.
  StoreDoubleArray(Saving(item), values, 4, YString("Channel"), 3, 1.0);
  EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"Channel4=5:0.5", "Channel6=5:2"}));
}

TEST(StoreDoubleArray, LoadingReadsChildrenAttributesAndTexts) {
  YXMLItem item("Volumes");
  // The small c still matches the name Channel0.
  item.AddSubItem(YString("channel0"))->SetAttribute(YString("value"), DoubleValue(0.25));
  item.SetAttribute(YString("Channel0"), DoubleValue(0.9));  // the child wins
  item.SetAttribute(YString("Channel1"), TextValue(YString("0,75")));
  // Not a usable number, so this entry gets the default 1.0, just like the absent Channel4.
  item.SetAttribute(YString("Channel2"), TextValue(YString("nan")));
  item.SetAttribute(YString("Channel3"), DoubleValue(0.123456789012345));
  double values[5] = {7, 7, 7, 7, 7};
  StoreDoubleArray(LoadingLegacy(item), values, 5, YString("Channel"), 0, 1.0);
  EXPECT_EQ(values[0], 0.25);
  EXPECT_EQ(values[1], 0.75);
  EXPECT_EQ(values[2], 1.0);
  EXPECT_EQ(values[3], 0.123456789012);  // through its text of 12 digits
  EXPECT_EQ(values[4], 1.0);
}

TEST(StoreDoubleArray, AChildWithoutValueStopsTheLoadAfterTheValuesBeforeIt) {
  YXMLItem item("Volumes");
  item.SetAttribute(YString("Channel0"), DoubleValue(0.5));
  item.AddSubItem(YString("Channel1"));
  item.SetAttribute(YString("Channel2"), DoubleValue(0.5));
  double values[3] = {7, 7, 7};
  ExpectYException([&] { StoreDoubleArray(LoadingLegacy(item), values, 3, YString("Channel"), 0, 1.0); },
                   "Could not find required attribute (value).");
  EXPECT_EQ(values[0], 0.5);
  // The 7 from before the call is still there: Channel2 has a value, but the load never got to it.
  EXPECT_EQ(values[2], 7.0);
}

}  // namespace
