/*
 * Checks how a caption list value turns an index held outside it into captions, texts and
 * positions from 0 to 1, and back. The fixture owns both the index and the captions, and the value
 * reads and writes that same index, so a test can set it directly and see what the value reports.
 * Empty lists, single items and indexes beyond the ends are covered as well.
 */
#include "values/YCaptionListValue.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/StringPrinting.h"

namespace {

// Member order matters: index comes before value, which is bound to it on construction. The value
// also gets a pointer to the vector itself, so the fixture must stay in place while value is in
// use.
struct CaptionList {
  explicit CaptionList(std::vector<const char*> texts) {
    for (const char* text : texts) captions.emplace_back(YString::FromLatin1(text), YCaption::kSingleLineCentred);
    value.SetCaptions(&captions, static_cast<std::int32_t>(captions.size()));
  }

  std::int32_t index = 0;
  std::vector<YCaptionRef> captions;
  YCaptionListValue value{index};
};

TEST(CaptionListValue, NormalisedValuesPickTheNearestItem) {
  CaptionList list({"Low", "Mid", "High", "Air"});
  const struct {
    double x;
    const char* text;
  } rows[] = {{0.5, "High"}, {0.3, "Mid"}, {1.0, "Air"}, {0.0, "Low"}, {-3.0, "Low"}, {0.125, "Low"}};
  // Four items lie at 0, 1/3, 2/3 and 1: 0.3 times 3 is 0.9 and picks index 1, while 0.5 gives 1.5
  // and goes to index 2.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    EXPECT_EQ(Printable(list.value.GetTextForNormalized(row.x)), row.text);
    EXPECT_EQ(Printable(list.value.GetCaptionForNormalized(row.x).GetText()), row.text);
  }
}

TEST(CaptionListValue, HandsOutNewReferencesToTheSameCaption) {
  CaptionList list({"Low", "Mid"});
  list.index = 1;
  EXPECT_EQ(list.captions[1].GetReferenceCount(), 1);
  {
    const YCaptionRef current = list.value.GetCaption();
    const YCaptionRef at = list.value.GetCaptionForIndex(1);
    EXPECT_EQ(&current.Get(), &list.captions[1].Get());
    // One reference belongs to the vector and one to each local; the locals drop theirs at the
    // closing brace.
    EXPECT_EQ(list.captions[1].GetReferenceCount(), 3);
  }
  EXPECT_EQ(list.captions[1].GetReferenceCount(), 1);
  EXPECT_EQ(Printable(list.value.GetFormattedText()), "Mid");
}

TEST(CaptionListValue, TextsSelectTheFirstMatchingItem) {
  CaptionList list({"Low", "Br\xE9sil", "Low", "Air"});
  list.index = 3;
  EXPECT_TRUE(list.value.SetFormattedText(YString("low")));
  EXPECT_EQ(list.index, 0);
  EXPECT_TRUE(list.value.Changed);
  EXPECT_DOUBLE_EQ(list.value.ParseNormalized(YString("LOW")), 0.0);
  // Matching ignores accents as well as case; index 1 of four items is position 1/3.
  EXPECT_DOUBLE_EQ(list.value.ParseNormalized(YString("bresil")), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(list.value.ParseNormalized(YString("Air")), 1.0);
  // The whole text must match, not a part of it.
  EXPECT_DOUBLE_EQ(list.value.ParseNormalized(YString("Ai")), 0.0);

  list.value.Changed = false;
  EXPECT_FALSE(list.value.SetFormattedText(YString("Nothing")));
  EXPECT_FALSE(list.value.Changed);
  EXPECT_EQ(list.index, 0);
  // The current item again: no change reported, but the flag is raised.
  EXPECT_FALSE(list.value.SetFormattedText(YString("LOW")));
  EXPECT_TRUE(list.value.Changed);
}

TEST(CaptionListValue, WithoutItemsEverythingIsEmpty) {
  CaptionList list({});
  const YCaptionRef caption = list.value.GetCaption();
  EXPECT_TRUE(caption.GetText().IsEmpty());
  // A count of 1 means that no one else holds this empty caption.
  EXPECT_EQ(caption.GetReferenceCount(), 1);
  EXPECT_TRUE(list.value.GetFormattedText().IsEmpty());
  EXPECT_FALSE(list.value.SetFormattedText(YString("")));
  EXPECT_EQ(list.value.ParseNormalized(YString("")), 0.0);
  EXPECT_TRUE(list.value.GetCaptionForNormalized(0.5).GetText().IsEmpty());
  EXPECT_TRUE(list.value.GetCaptionForIndex(0).GetText().IsEmpty());
}

TEST(CaptionListValue, AnIndexOutsideTheListHasNoCurrentItem) {
  CaptionList list({"Low", "Mid"});
  for (const std::int32_t index : {-1, 2, 1000}) {
    list.index = index;
    EXPECT_TRUE(list.value.GetFormattedText().IsEmpty());
    const YCaptionRef caption = list.value.GetCaption();
    EXPECT_TRUE(caption.GetText().IsEmpty());
    EXPECT_EQ(caption.GetReferenceCount(), 1);
  }
}

TEST(CaptionListValue, OneItemSitsAtZero) {
  CaptionList list({"Only"});
  // The last index is 0 here, so dividing an index by it cannot give the position.
  for (const double x : {0.0, 0.5, 1.0}) EXPECT_EQ(Printable(list.value.GetTextForNormalized(x)), "Only");
  EXPECT_EQ(list.value.ParseNormalized(YString("only")), 0.0);
}

}  // namespace
