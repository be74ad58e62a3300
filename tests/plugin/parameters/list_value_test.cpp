/*
 * Checks a value that selects one item of a fixed list of names. Positions, texts, steps and wheel
 * amounts all come down to an index, which is held inside the list, and storage uses the item's
 * name in place of that index. SetItems comes first, since names and positions are resolved
 * against the items.
 */
#include "values/YListValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/YPercentValue.h"

namespace list_value_test {

namespace {

constexpr const char* kShapes[4] = {"Sine", "Triangle", "Saw", "Square"};
constexpr const char* kOne[1] = {"Only"};

TEST(ListValue, SpreadsItsItemsOverThePositions) {
  YListValue value;
  value.SetItems(kShapes, 4);
  // The index is the whole part of x * 4, held at 3: 0.24 gives 0.96 and item 0, 0.26 gives 1.04
  // and item 1. NaN counts as 0.
  for (auto [x, index] : {std::pair{0.0, 0}, {0.5, 2}, {1.0, 3}, {0.24, 0}, {0.26, 1}, {-1.0, 0}, {7.0, 3},
                          {std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_EQ(value.IndexFor(x), index) << x;
  }
  EXPECT_TRUE(value.SetNormalized(0.7));
  EXPECT_EQ(value.Get(), 2);
  // The way back divides by the last index, so item 2 reports 2/3 and not the 0.7 that selected
  // it; 2/3 * 4 = 2.67 leads to item 2 again.
  EXPECT_DOUBLE_EQ(value.GetNormalized(), 2.0 / 3.0);
  EXPECT_EQ(value.GetText(), YString("Saw"));
  EXPECT_EQ(value.GetTextForNormalized(1.0), YString("Square"));
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("triangle")), 1.0 / 3.0);
  // An unknown name gives position 0, not that of the selected item.
  EXPECT_EQ(value.ParseNormalized(YString("Noise")), 0.0);
  EXPECT_EQ(value.GetStepCount(), 4);
  EXPECT_EQ(value.ToNormalized(3.0), 0.0);
}

// The GUI registry tells value classes apart by their static records.
TEST(ListValue, EachValueClassHasItsOwnTypeRecord) {
  YListValue list;
  YListValue other;
  YPercentValue percent;
  // Records are compared by address, so objects of one class must share a single record.
  EXPECT_EQ(&list.GetTypeRecord(), &other.GetTypeRecord());
  EXPECT_NE(&list.GetTypeRecord(), &percent.GetTypeRecord());
  EXPECT_STREQ(list.GetTypeRecord().className, "YListValue");
  EXPECT_STREQ(percent.GetTypeRecord().className, "YPercentValue");
}

TEST(ListValue, CaptionsNameTheirItems) {
  YListValue value;
  value.SetItems(kShapes, 4);
  value.SetIndex(1);
  // Captions by index or position do not depend on the selected item 1. Index 4 is one past the
  // end and gives an empty text with the usual alignment.
  for (auto [caption, text] : {std::pair{value.GetCaption(), "Triangle"}, {value.GetCaptionForIndex(3), "Square"},
                               {value.GetCaptionForNormalized(0.5), "Saw"}, {value.GetCaptionForIndex(4), ""}}) {
    EXPECT_EQ(caption.GetText(), YString::Literal(text));
    EXPECT_EQ(caption.GetAlignment(), YCaption::kSingleLineCentred);
  }
}

// One item, or none, sits at position 0: never a division by zero.
TEST(ListValue, ShortListsSitAtZero) {
  YListValue value;
  value.SetItems(kOne, 1);
  EXPECT_EQ(value.GetNormalized(), 0.0);
  EXPECT_EQ(value.ParseNormalized(YString("only")), 0.0);
  EXPECT_FALSE(value.SetNormalized(0.9));
  EXPECT_EQ(value.GetTextForNormalized(0.9), YString("Only"));
  YListValue empty;
  // Writing Own directly gets past the list's limits. With no items the last index would be -1, so
  // Clamp has to settle on 0.
  empty.Own = 3;
  EXPECT_EQ(empty.GetNormalized(), 0.0);
  EXPECT_EQ(empty.GetText(), YString());
  empty.Clamp();
  EXPECT_EQ(empty.Get(), 0);
}

TEST(ListValue, TextsSelectItemsByFoldedNameAndIgnoreUnknownOnes) {
  YListValue value;
  value.SetItems(kShapes, 4);
  EXPECT_TRUE(value.SetFormattedText(YString("SQUARE")));
  EXPECT_EQ(value.Get(), 3);
  EXPECT_FALSE(value.SetFormattedText(YString("Noise")));
  EXPECT_EQ(value.Get(), 3);
  value.SetText(YString("saw"));
  EXPECT_EQ(value.Get(), 2);
}

TEST(ListValue, ClampStepAndWheelStayInsideTheList) {
  YListValue value;
  value.SetItems(kShapes, 4);
  value.Own = 9;
  value.Clamp();
  EXPECT_EQ(value.Get(), 3);
  EXPECT_TRUE(value.Changed);
  value.Own = -2;
  value.Clamp();
  EXPECT_EQ(value.Get(), 0);
  // Level 5 does not speed up a list: an accelerated step would have run on to item 3.
  EXPECT_TRUE(value.Step(2, 5));
  EXPECT_EQ(value.Get(), 2);
  // Added to index 2 this overflows an int32, so the step has to be limited without forming that
  // sum in 32 bits.
  EXPECT_TRUE(value.Step(std::numeric_limits<std::int32_t>::max(), 0));
  EXPECT_EQ(value.Get(), 3);
  // As with integers, wheel amounts count in fours: -8 moves two items back.
  EXPECT_TRUE(value.WheelStep(-8));
  EXPECT_EQ(value.Get(), 1);
  EXPECT_TRUE(value.WheelStep(std::numeric_limits<std::int32_t>::min()));
  EXPECT_EQ(value.Get(), 0);
  EXPECT_FALSE(value.WheelStep(-1));
  value.Default = 2;
  EXPECT_TRUE(value.SetDefault());
  EXPECT_TRUE(value.IsDefault());
}

}  // namespace

namespace {

TEST(ListValueStore, StoresTheItemNameAndReadsOnlyTheKeyFromADescription) {
  YListValue value;
  value.SetItems(kShapes, 4);
  YXMLItem description;
  for (auto [name, text] : {std::pair{"id", "Shape"}, {"max", "9"}, {"value", "2"}}) {
    description.SetAttribute(YString::Literal(name), TextValue(YString::Literal(text)));
  }
  // The description supplies the key through id; its max and value are ignored, so the index stays
  // 0.
  value.ReadDefinition(description);
  EXPECT_EQ(value.Key, YTinyString("Shape"));
  EXPECT_EQ(value.Get(), 0);

  YXMLItem tree;
  value.Store(Saving(tree));
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  value.Assign(3);
  value.Store(Saving(tree));
  EXPECT_EQ(StoredAttribute(tree, YString("Shape")), "6:Square");
  YListValue loaded;
  // The loading side needs its own items and key before Store, because the name Square has to be
  // looked up in its list to give index 3.
  loaded.SetItems(kShapes, 4);
  loaded.Key = "Shape";
  loaded.Store(Loading(tree));
  EXPECT_EQ(loaded.Get(), 3);
}

}  // namespace

}  // namespace list_value_test
