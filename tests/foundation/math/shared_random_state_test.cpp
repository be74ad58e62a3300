#include "foundation/math/SharedRandomState.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The generator's one step, written out independently.
std::uint64_t Step(std::uint64_t state) { return (state * 0x5DEECE66Dull + 0xB) % (std::uint64_t{1} << 48); }

TEST(SharedRandomState, AdvancesTheFortyEightBitGenerator) {
  SharedRandomState = 12345;
  const std::uint64_t first = Step(12345);
  EXPECT_EQ(NextSharedRandom(), static_cast<std::uint32_t>(first >> 16));
  EXPECT_EQ(SharedRandomState.load(), first);
  const std::uint64_t second = Step(first);
  EXPECT_EQ(NextSharedRandom(), static_cast<std::uint32_t>(second >> 16));
  // Bits above 48 never stay in the state.
  SharedRandomState = ~0ull;
  NextSharedRandom();
  EXPECT_LT(SharedRandomState.load(), std::uint64_t{1} << 48);
}

TEST(SharedRandomState, RangeDrawsAddTheDrawModuloTheSpanToTheLowEnd) {
  struct Row {
    std::uint64_t state;
    std::int32_t low, high;
  };
  const Row rows[] = {{0, 0, 9}, {0, 5, 5}, {12345, -3, 3}, {777, 0, 1}, {99, -2147483647 - 1, 2147483647}};
  for (const Row& row : rows) {
    SharedRandomState = row.state;
    const auto draw = static_cast<std::int64_t>(Step(row.state) >> 16 & 0xFFFFFFFFu);
    const std::int64_t span = std::int64_t{row.high} - row.low + 1;
    EXPECT_EQ(NextSharedRandomInRange(row.low, row.high), row.low + draw % span) << row.state << " " << row.low;
  }
  // From state 0 the first state is 11 and the draw 0.
  SharedRandomState = 0;
  EXPECT_EQ(NextSharedRandomInRange(4, 7), 4);
  EXPECT_EQ(SharedRandomState.load(), 11u);
  EXPECT_EQ(NextSharedRandomInRange(9, 2), 9) << "an empty range gives its low end";
}

TEST(SharedRandomState, UnitDrawsLieInTheHalfOpenRange) {
  SharedRandomState = 0;
  // From 0 the first state is 11: r = 0.
  EXPECT_EQ(NextSharedRandomUnit(), 0.0);
  // A state whose successor holds all ones in bits 16 to 47 gives the largest draw, which reads 0.
  // Solve (s * a + 11) = 0xFFFFFFFF0000 + low bits by stepping backwards with a's inverse mod 2^48.
  const std::uint64_t inverse = 0xDFE05BCB1365ull;
  ASSERT_EQ((inverse * 0x5DEECE66Dull) & 0xFFFFFFFFFFFFull, 1u);
  SharedRandomState = ((0xFFFFFFFF0000ull - 11) * inverse) & 0xFFFFFFFFFFFFull;
  EXPECT_EQ(NextSharedRandomUnit(), 0.0);
  SharedRandomState = 99;
  for (int i = 0; i < 1000; ++i) {
    const double u = NextSharedRandomUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

}  // namespace
