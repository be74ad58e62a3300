#include "gui/drawing/images/PreparedPixels.h"

#include <gtest/gtest.h>

#include <thread>

#include "gui/drawing/images/YBitmap.h"

namespace {

class PreparedPixelsTest : public testing::Test {
 protected:
  void TearDown() override { PreparedPixels::Drop(); }
};

// Only a bitmap of exactly the prepared count takes the block; the others make their own and
// leave it waiting. The taker's pixels are opaque white, as a new size's are.
TEST_F(PreparedPixelsTest, OnlyTheSameCountTakesTheBlock) {
  std::thread([] { PreparedPixels::Prepare(30, 20); }).join();
  ASSERT_TRUE(PreparedPixels::IsWaiting());
  const YSize others[] = {{1, 1}, {30, 21}, {599, 1}, {21, 31}};
  for (const YSize size : others) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    YBitmap bitmap(size);
    EXPECT_TRUE(PreparedPixels::IsWaiting());
  }
  // The same count in another shape takes it too: the block is only pixels.
  YBitmap taker;
  taker.SetSize(YSize{20, 30});
  EXPECT_FALSE(PreparedPixels::IsWaiting());
  for (std::int32_t i = 0; i < 600; ++i) ASSERT_EQ(taker.GetPixels()[i], 0xFFFFFFFFu) << i;
  taker.Fill(0x80402010);
  EXPECT_EQ(taker.GetPixel(19, 29), 0x80402010u);
}

// A block waits until taken or dropped: a second prepare keeps the first, and empty or oversized
// counts make none.
TEST_F(PreparedPixelsTest, OneBlockWaitsAtATime) {
  const YSize none[] = {{0, 10}, {10, -1}, {1 << 14, 1 << 14}};
  for (const YSize size : none) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    PreparedPixels::Prepare(size.width, size.height);
    EXPECT_FALSE(PreparedPixels::IsWaiting());
  }
  PreparedPixels::Prepare(4, 4);
  PreparedPixels::Prepare(5, 5);
  EXPECT_EQ(PreparedPixels::Take(25), nullptr);
  std::uint32_t* taken = PreparedPixels::Take(16);
  ASSERT_NE(taken, nullptr);
  delete[] taken;
  PreparedPixels::Prepare(5, 5);
  PreparedPixels::Drop();
  EXPECT_FALSE(PreparedPixels::IsWaiting());
  EXPECT_EQ(PreparedPixels::Take(25), nullptr);
}

}  // namespace
