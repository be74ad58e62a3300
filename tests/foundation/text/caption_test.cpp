/*
 * Checks that copies of a YCaptionRef share one counted caption, and that Edit gives the writer a
 * caption of its own only while others hold the same one.
 */
#include "foundation/text/YCaption.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

TEST(Caption, CopiesShareOneCaptionUntilOneWrites) {
  YCaptionRef first(YString("Gain"), YCaption::kSingleLineCentred);
  YCaptionRef second(first);
  EXPECT_EQ(&first.Get(), &second.Get());
  EXPECT_EQ(first.GetReferenceCount(), 2);

  // Edit separates the two before the write: first keeps colour 0, second takes the text along,
  // and the count of 2 becomes 1 on each side.
  second.Edit().ColorIndex = 2;
  EXPECT_NE(&first.Get(), &second.Get());
  EXPECT_EQ(first.Get().ColorIndex, 0);
  EXPECT_EQ(second.GetText(), YString("Gain"));
  EXPECT_EQ(first.GetReferenceCount(), 1);
  EXPECT_EQ(second.GetReferenceCount(), 1);

  // A sole holder writes in place.
  const YCaption* own = &second.Get();
  second.Edit().Text = YString("Bypassed");
  EXPECT_EQ(&second.Get(), own);
}

TEST(Caption, ANewEmptyCaptionHasOneReference) {
  YCaptionRef empty;
  EXPECT_EQ(empty.GetReferenceCount(), 1);
  EXPECT_TRUE(empty.GetText().IsEmpty());
  // Vertically centred, wrapping: the text flags of a cleared caption.
  EXPECT_EQ(empty.GetAlignment(), 0x08);
}

}  // namespace
