/*
 * Checks how a ring buffer's contents and position survive a change of length. Without reset the
 * samples are reordered oldest first and the position returns to 0; with reset they keep their
 * storage places.
 */
#include "dsp/primitives/YRingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the samples in storage order, not by age, so the tests can see whether a resize moved
// them.
std::vector<float> Samples(const YRingBuffer& ring) { return {ring.GetData(), ring.GetData() + ring.GetLength()}; }

// Fills a ring with 1 … 5, the oldest sample, 1, at position 2.
void Fill(YRingBuffer& ring) {
  ring.SetLength(5, true, 0.0f);
  const float values[5] = {4, 5, 1, 2, 3};
  std::copy(values, values + 5, ring.GetData());
  ring.SetPosition(2);
}

TEST(RingBuffer, WithoutResetKeepsTheNewestAndAddsTheOldest) {
  YRingBuffer grown;
  Fill(grown);
  grown.SetLength(7, false, -1.0f);
  EXPECT_EQ(Samples(grown), (std::vector<float>{-1, -1, 1, 2, 3, 4, 5}));
  EXPECT_EQ(grown.GetPosition(), 0);

  YRingBuffer cut;
  Fill(cut);
  cut.SetLength(3, false, -1.0f);
  EXPECT_EQ(Samples(cut), (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(cut.GetPosition(), 0);
}

TEST(RingBuffer, WithResetKeepsThePlacesAndAPositionInside) {
  YRingBuffer grown;
  Fill(grown);
  grown.SetLength(7, true, 9.0f);
  EXPECT_EQ(Samples(grown), (std::vector<float>{4, 5, 1, 2, 3, 9, 9}));
  EXPECT_EQ(grown.GetPosition(), 2);

  YRingBuffer cut;
  Fill(cut);
  // Position 2 lies outside a ring of length 2, so it falls back to 0.
  cut.SetLength(2, true, 9.0f);
  EXPECT_EQ(Samples(cut), (std::vector<float>{4, 5}));
  EXPECT_EQ(cut.GetPosition(), 0);
}

TEST(RingBuffer, AnUnchangedOrNegativeLength) {
  YRingBuffer ring;
  Fill(ring);
  // An equal length does nothing, even without reset: the samples are not put in age order.
  ring.SetLength(5, false, 7.0f);
  EXPECT_EQ(ring.GetPosition(), 2);
  EXPECT_EQ(Samples(ring), (std::vector<float>{4, 5, 1, 2, 3}));
  // A negative length counts as 0, which leaves nothing to keep, so the next growth yields only
  // the fill value.
  ring.SetLength(-3, false, 7.0f);
  EXPECT_EQ(ring.GetLength(), 0);
  ring.SetLength(2, false, 7.0f);
  EXPECT_EQ(Samples(ring), (std::vector<float>{7, 7}));
}

}  // namespace
