/*
 * Pins the two logarithmic frequency bounds bit for bit and also requires std::log10 to give the
 * same doubles, so even last-bit drift fails.
 */
#include "foundation/math/LogFrequencyRange.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

TEST(LogFrequencyRange, TheBoundsAreTheDoublesNearestToTheLogarithmsOf20HzAnd20kHz) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kLogFrequencyLow), 0x3FF4D104D427DE80u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kLogFrequencyHigh), 0x401134413509F7A0u);
  EXPECT_EQ(kLogFrequencyLow, std::log10(20.0));
  EXPECT_EQ(kLogFrequencyHigh, std::log10(20000.0));
}

}  // namespace
