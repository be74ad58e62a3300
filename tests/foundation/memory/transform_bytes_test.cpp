/*
 * Tests an in-place byte transform that undoes itself when run again from the same starting state.
 * The state is passed by pointer and advanced with each byte, so a long input can be split into
 * pieces as long as the state is carried along.
 */
#include "foundation/memory/TransformBytes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(TransformBytes, ApplyingTwiceRestoresAndPiecesEqualTheWhole) {
  std::vector<std::uint8_t> original(1000);
  std::iota(original.begin(), original.end(), 0);
  std::vector<std::uint8_t> whole = original;
  std::uint8_t wholeState = kTransformInitialState;
  TransformBytes(whole.data(), static_cast<std::int32_t>(whole.size()), &wholeState);
  EXPECT_NE(whole, original);

  // The same bytes in uneven pieces, the state carried from one to the next.
  std::vector<std::uint8_t> pieces = original;
  std::uint8_t state = kTransformInitialState;
  // Piece sizes run 1, 4, 13, 6, 2, 7 and so on, so the cuts fall at irregular positions.
  for (std::size_t at = 0, size = 1; at < pieces.size(); at += size, size = size * 3 % 17 + 1) {
    const std::size_t count = std::min(size, pieces.size() - at);
    TransformBytes(pieces.data() + at, static_cast<std::int32_t>(count), &state);
  }
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(state, wholeState);

  state = kTransformInitialState;
  // Restoring needs the initial state again; continuing with the advanced one would apply a
  // different key stream.
  TransformBytes(whole.data(), static_cast<std::int32_t>(whole.size()), &state);
  EXPECT_EQ(whole, original);
}

TEST(TransformBytes, StateAdvancesIndependentlyOfTheData) {
  std::vector<std::uint8_t> zeros(300, 0), ones(300, 0xFF);
  std::uint8_t first = 7, second = 7;
  TransformBytes(zeros.data(), 300, &first);
  TransformBytes(ones.data(), 300, &second);
  EXPECT_EQ(first, second);
  // The key stream of zeros is the state sequence itself; it repeats only after 256 bytes.
  for (int i = 1; i < 256; ++i) EXPECT_NE(zeros[i], zeros[0]) << i;
  EXPECT_EQ(zeros[256], zeros[0]);
  std::uint8_t untouched = 9;
  TransformBytes(nullptr, 0, &untouched);
  EXPECT_EQ(untouched, 9);
}

}  // namespace
