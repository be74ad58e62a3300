/*
 * Checks the tables YSignalWindow generates for types 0 to 8 against values worked out
 * independently of it. Generate records length and type, fills the table and leaves its sums
 * ready; Ensure does so only when type or length differ from what the table holds. The Kaiser
 * attenuation is a setting of the object, so it is given before Generate. Other tests cover
 * capacity, alignment, the complemented first half, unknown types and Swap.
 */
#include "foundation/signal/YSignalWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

// Copies the table, so a result stays comparable after the window is regenerated. A length of 0
// gives an empty vector.
std::vector<float> Values(const YSignalWindow& window) {
  return std::vector<float>(window.GetValues(), window.GetValues() + window.GetLength());
}

struct ShapeRow {
  std::int32_t type;
  std::int32_t length;
  std::vector<double> expected;
};

// Hand-computed windows of five values (Hamming's is the classic row), and the short lengths that
// have no span to shape.
const ShapeRow kShapeRows[] = {
    {0, 5, {1, 1, 1, 1, 1}},
    {1, 5, {0.07672, 0.53836, 1.0, 0.53836, 0.07672}},
    {3, 5, {0.0, 0.34, 1.0, 0.34, 0.0}},
    {4, 5, {0.0, 0.70710678, 1.0, 0.70710678, 0.0}},
    {5, 5, {0.84147098, 0.95885108, 1.0, 0.95885108, 0.84147098}},
    {6, 5, {0.0, 0.5, 1.0, 0.5, 0.0}},
    {7, 5, {0.04393693, 0.45783336, 1.0, 0.45783336, 0.04393693}},
    {8, 5, {1, 1, 1, 1, 1}},  // below 20 dB the Kaiser window is rectangular
    {1, 1, {1}},
    {4, 1, {1}},
    {5, 1, {1}},
    {7, 1, {1}},
    {2, 2, {1, 1}},
    {6, 2, {1, 1}},
};

TEST(SignalWindow, ShapesMatchTheirFormulas) {
  for (const ShapeRow& row : kShapeRows) {
    YSignalWindow window;
    // Set before Generate, which builds the table. At 10 dB the type 8 row comes out as five ones.
    window.SetKaiserAttenuation(10.0);
    window.Generate(row.length, row.type, false);
    const std::vector<float> values = Values(window);
    // Stops here on a size mismatch, because the loop below indexes expected by the position in
    // values.
    ASSERT_EQ(values.size(), row.expected.size()) << row.type;
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_NEAR(values[i], row.expected[i], 1e-6) << "type " << row.type << " length " << row.length << " at " << i;
    }
  }
}

// The optimal Blackman window of 5 values: alpha = -0.5 / (1 + cos(pi / 2)) = -0.5, so
// w(n) = 0.25 - cos(pi n / 2) / 2 + cos(pi n) / 4.
TEST(SignalWindow, OptimalBlackmanTakesItsAlphaFromTheLength) {
  YSignalWindow window;
  window.Generate(5, 2, false);
  const std::vector<float> values = Values(window);
  // At n = 0 the terms are 0.25 - 0.5 + 0.25 = 0, at n = 1 they are 0.25 - 0 - 0.25 = 0, and at
  // the centre 0.25 + 0.5 + 0.25 = 1. The zeros come from cancelling terms, hence the tolerance.
  const double expected[5] = {0.0, 0.0, 1.0, 0.0, 0.0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(values[i], expected[i], 1e-7) << i;
}

TEST(SignalWindow, KaiserFollowsItsAttenuation) {
  YSignalWindow window;
  window.SetKaiserAttenuation(60.0);
  window.Generate(9, 8, false);
  const std::vector<float> values = Values(window);
  // 60 dB falls in Kaiser's range above 50 dB, where beta = 0.1102 (A - 8.7), here 5.65326.
  const double beta = 0.1102 * 60.0 - 0.95874;
  const double top = std::cyl_bessel_i(0.0, beta);
  for (int i = 0; i < 9; ++i) {
    // The centre lies at length / 2 = 4.5, between two indices, and not at 4. So values 4 and 5
    // are equal, and value 0, at offset -4.5, has no mirror partner: its root is 0 and it equals 1
    // / top. fmax keeps a rounding error from making the root's argument negative.
    const double offset = i - 4.5;
    const double expected = std::cyl_bessel_i(0.0, beta * std::sqrt(std::fmax(0.0, 1.0 - 4.0 * offset * offset / 81.0))) / top;
    EXPECT_NEAR(values[i], expected, 1e-6) << i;
  }
}

TEST(SignalWindow, GeneratesIntoAnAlignedPowerOfTwoTableWithItsSums) {
  YSignalWindow window;
  window.Generate(5, 6, false);
  EXPECT_EQ(window.GetLength(), 5);
  EXPECT_EQ(window.GetCapacity(), 8);
  EXPECT_EQ(window.GetType(), 6);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(window.GetValues()) % 32, 0u);
  // 0 + 0.5 + 1 + 0.5 + 0 and the sum of their squares.
  EXPECT_FLOAT_EQ(window.GetSum(), 2.0f);
  EXPECT_FLOAT_EQ(window.GetSumOfSquares(), 1.5f);
  window.Generate(2, 0, false);
  EXPECT_EQ(window.GetCapacity(), 2);
  window.Generate(0, 3, false);
  EXPECT_EQ(window.GetCapacity(), 0);
  EXPECT_EQ(window.GetType(), 3);
  EXPECT_EQ(window.GetSum(), 0.0f);
}

TEST(SignalWindow, EnsureRegeneratesOnlyWhenTypeOrLengthChange) {
  YSignalWindow window;
  window.Ensure(5, 6, false);
  // The same type and length keep the table, so asking for the complement changes nothing.
  window.Ensure(5, 6, true);
  EXPECT_EQ(Values(window), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
  window.Ensure(5, 0, true);
  EXPECT_EQ(Values(window), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f, 1.0f}));
  window.Ensure(3, 0, false);
  EXPECT_EQ(Values(window), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

TEST(SignalWindow, ComplementReplacesTheFirstHalf) {
  YSignalWindow window;
  window.Generate(5, 6, true);
  // 1 - w[i + 2] for i < 2, the rest as generated.
  EXPECT_EQ(Values(window), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
  window.Generate(4, 6, true);
  // The Bartlett window of 4 values is 0, 2/3, 2/3, 0.
  const std::vector<float> values = Values(window);
  // The first half takes 1 - w[2] = 1/3 and 1 - w[3] = 1, both read from the generated second
  // half.
  EXPECT_NEAR(values[0], 1.0 - 2.0 / 3.0, 1e-7);
  EXPECT_NEAR(values[1], 1.0, 1e-7);
}

TEST(SignalWindow, AnUnknownTypeRaisesAfterRecordingIt) {
  YSignalWindow window;
  try {
    window.Generate(8, 9, false);
    ADD_FAILURE() << "no exception";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), YString("Unknown signal window type."));
    EXPECT_EQ(error.GetCode(), 0);
  }
  // Type and length are stored before the raise, and a table for 8 values is in place, whose last
  // value reads 0.
  EXPECT_EQ(window.GetType(), 9);
  EXPECT_EQ(window.GetLength(), 8);
  EXPECT_EQ(window.GetValues()[7], 0.0f);
  EXPECT_THROW(window.Generate(8, -1, false), YException);
  // Without values to fill, an unknown type only records.
  window.Generate(0, 12, false);
  EXPECT_EQ(window.GetType(), 12);
}

}  // namespace

TEST(SignalWindow, SwapExchangesTablesAndSettings) {
  YSignalWindow shortWindow;
  shortWindow.Generate(16, 1, false);
  YSignalWindow longWindow;
  longWindow.SetKaiserAttenuation(80.0);
  longWindow.Generate(256, 8, false);
  const float* shortTable = shortWindow.GetValues();
  const float* longTable = longWindow.GetValues();
  const float shortSum = shortWindow.GetSum();
  const float longSquares = longWindow.GetSumOfSquares();
  shortWindow.Swap(longWindow);
  // The table pointers themselves change hands, so a pointer taken before the swap now belongs to
  // the other window. The sums travel along unchanged, which is why they compare exactly.
  EXPECT_EQ(shortWindow.GetValues(), longTable);
  EXPECT_EQ(shortWindow.GetLength(), 256);
  EXPECT_EQ(shortWindow.GetType(), 8);
  EXPECT_EQ(shortWindow.GetKaiserAttenuation(), 80.0);
  EXPECT_EQ(shortWindow.GetSumOfSquares(), longSquares);
  EXPECT_EQ(longWindow.GetValues(), shortTable);
  EXPECT_EQ(longWindow.GetLength(), 16);
  EXPECT_EQ(longWindow.GetType(), 1);
  EXPECT_EQ(longWindow.GetSum(), shortSum);
}
