// The edge cases of the curve kernels and the double-precision utilities, called through the table.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace curve_kernels_test {

namespace {

using T = SimdKernelTable;
using S = KernelSlot;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(CurveKernels, FillAndMapRampsBelowTheSmallestStepHoldTheStartValue) {
  const PowerCurve power{0.0, 1.0, 0.25, 2.0, 2.0, 1.0};
  const StairsCurve stairs{0.0, 1.0, 4.0, 0.5};
  const SineCurve sine{0.0, 0.0, 1.0, 1.0};
  std::vector<float> floats(11);
  std::vector<double> doubles(11);
  // Zero and a value just under 1e-10 in either direction: the sign of the step must not matter.
  for (const double step : {0.0, 9.9e-11, -9.9e-11}) {
    T::Get<S::StairsRampFloat>()(&stairs, floats.data(), 0.6, step, 11);
    // 0.6 * 4 = 2.4 truncates to step 2, and 1 + 2 * 0.5 = 2 fills the buffer.
    EXPECT_EQ(floats, std::vector<float>(11, 1.0f + 2 * 0.5f)) << step;
    T::Get<S::StairsRampDouble>()(&stairs, doubles.data(), 0.6, step, 11);
    EXPECT_EQ(doubles, std::vector<double>(11, 2.0)) << step;
    T::Get<S::PowerRampDouble>()(&power, doubles.data(), 0.5, step, 11);
    // The inner power is 0.5 squared, 0.25, so the value is 0.25 * 2 + 0.25 = 0.75. It is written
    // out in the curve's own form because the comparison is exact.
    EXPECT_EQ(doubles, std::vector<double>(11, (1.0 - (1.0 - 0.25)) * 2.0 + 0.25)) << step;
    T::Get<S::SineRampFloat>()(&sine, floats.data(), 0.0, step, 11);
    // The sine starts a quarter period early, so its origin is the minimum, -1.
    EXPECT_EQ(floats, std::vector<float>(11, std::sin(-1.5707964f))) << step;
  }
  // A step of exactly 1e-10 is a real ramp.
  const PowerCurve line{0.0, 1.0, 0.0, 1.0, 1.0, 1.0};
  T::Get<S::PowerRampDouble>()(&line, doubles.data(), 0.5, 1e-10, 11);
  // This curve passes its input through, so the output is the ramp itself. The last value must
  // equal start plus index times step exactly, which adding the step ten times over need not give.
  EXPECT_EQ(doubles[10], 0.5 + 10 * 1e-10);
}

struct CurveRow {
  const char* name;
  double input;
  double expected;
};

void PrintTo(const CurveRow& row, std::ostream* os) { *os << row.name << " at " << row.input; }

// Evaluates a map kernel at one input in both precisions; eleven copies reach both loop parts.
template <KernelSlot FloatSlot, KernelSlot DoubleSlot, typename Curve>
void ExpectCurve(const Curve& curve, const CurveRow& row, double tolerance = 0.0) {
  SCOPED_TRACE(testing::PrintToString(row));
  std::vector<double> doubles(11, row.input);
  // Input and output are the same buffer, so each use also covers the in-place call.
  T::Get<DoubleSlot>()(&curve, doubles.data(), doubles.data(), 11);
  std::vector<float> floats(11, static_cast<float>(row.input));
  T::Get<FloatSlot>()(&curve, floats.data(), floats.data(), 11);
  for (int i = 0; i < 11; ++i) {
    // With the default tolerance of 0 the double result must be exact. The float result gets 1e-6
    // more, as its input has already been rounded.
    EXPECT_NEAR(doubles[i], row.expected, tolerance) << i;
    EXPECT_NEAR(floats[i], row.expected, tolerance + 1e-6) << i;
  }
}

TEST(CurveKernels, RootQuadraticOfANegativeRadicandUsesU0) {
  // With these values the radicand is the input minus 1. At 5 the root is 2, so u = 2 * 3 + 0.25 =
  // 6.25 and the result is 39.5625. At 0.5 the radicand is negative, the root counts as 0 and u
  // stays 0.25.
  const RootQuadraticCurve curve{{1.0, 0.0, 0.5}, 0, 0.25, -1.0, 1.0, 3.0};
  const CurveRow rows[] = {
      {"negative radicand", 0.5, 0.25 * 0.25 + 0.5},
      {"zero radicand", 1.0, 0.25 * 0.25 + 0.5},
      {"positive radicand", 5.0, (2.0 * 3.0 + 0.25) * (2.0 * 3.0 + 0.25) + 0.5},
  };
  for (const CurveRow& row : rows) ExpectCurve<S::RootQuadraticMapFloat, S::RootQuadraticMapDouble>(curve, row, 1e-5);
}

TEST(CurveKernels, PowerClampsOnlyTheDifferenceBeforeTheOuterPower) {
  // The input is doubled, squared, taken from 1 and cubed. At 0.75 the square is 2.25 and the
  // difference -1.25 is clamped to 0, giving 0.6. At 0.25 the difference is 0.75 and the result
  // 0.3890625.
  const PowerCurve curve{0.0, 2.0, 0.1, 0.5, 2.0, 3.0};
  const CurveRow rows[] = {
      {"inner power above 1", 0.75, 0.5 + 0.1},
      {"inner power 1", 0.5, 0.5 + 0.1},
      {"inside", 0.25, (1.0 - std::pow(0.75, 3.0)) * 0.5 + 0.1},
      {"zero", 0.0, 0.1},
  };
  for (const CurveRow& row : rows) ExpectCurve<S::PowerMapFloat, S::PowerMapDouble>(curve, row, 1e-12);
}

TEST(CurveKernels, StairsAndPulsesTruncateTowardZero) {
  // The step is (input - 1) * 4. At 0.76 that is -0.96, which truncates to 0, where rounding down
  // would give -1 and a stair of -2.
  const StairsCurve stairs{1.0, 0.0, 4.0, 2.0};
  // Even steps give the first value and odd steps the second, negative ones included: 0.75 is step
  // -1 and gives 0.75.
  const PulseCurve pulse{1.0, {-0.5, 0.75}, 4.0};
  const double rows[][3] = {
      // input, stairs, pulse
      {1.0, 0.0, -0.5},  {0.76, 0.0, -0.5}, {1.24, 0.0, -0.5}, {1.25, 2.0, 0.75},
      {0.75, -2.0, 0.75}, {1.5, 4.0, -0.5},  {0.5, -4.0, -0.5},
      // Out of range and NaN convert to 0x80000000, an even step.
      {1e30, -2147483648.0 * 2.0, -0.5},
  };
  for (const auto& row : rows) {
    ExpectCurve<S::StairsMapFloat, S::StairsMapDouble>(stairs, {"stairs", row[0], row[1]}, 1e-9);
    ExpectCurve<S::PulseMapFloat, S::PulseMapDouble>(pulse, {"pulse", row[0], row[2]});
  }
  ExpectCurve<S::PulseMapFloat, S::PulseMapDouble>(pulse, {"pulse", NaN, -0.5});
}

TEST(CurveKernels, PeriodicCurvesAtTheirLandmarks) {
  // The phase is (input - 0.5) * 2. At 1.5 it is 2, with fraction 0 and value -1; at 0.999 the
  // fraction is 0.998 and the value 0.998 * 2 - 1 = 0.996.
  const SawtoothCurve sawtooth{0.5, -1.0, 2.0, 2.0};
  const TriangleCurve triangle{0.5, -1.0, 2.0, 2.0};
  const SineCurve sine{0.5, 0.25, 2.0, 3.0};
  ExpectCurve<S::SawtoothMapFloat, S::SawtoothMapDouble>(sawtooth, {"sawtooth at frac 0", 1.5, -1.0});
  ExpectCurve<S::SawtoothMapFloat, S::SawtoothMapDouble>(sawtooth, {"sawtooth at frac 0.5", 0.75, 0.0});
  ExpectCurve<S::SawtoothMapFloat, S::SawtoothMapDouble>(sawtooth, {"sawtooth before the wrap", 0.999, 0.996}, 1e-6);
  ExpectCurve<S::TriangleMapFloat, S::TriangleMapDouble>(triangle, {"triangle at frac 0", 0.5, -1.0});
  ExpectCurve<S::TriangleMapFloat, S::TriangleMapDouble>(triangle, {"triangle at frac 0.5", 0.75, 1.0});
  // The phase is -1 here, a whole number below the origin, so the fraction is 0 again.
  ExpectCurve<S::TriangleMapFloat, S::TriangleMapDouble>(triangle, {"triangle below the origin", 0.0, -1.0});
  ExpectCurve<S::SineMapFloat, S::SineMapDouble>(sine, {"sine at the origin", 0.5, 0.25 - 2.0}, 1e-12);
}

TEST(CurveKernels, TwoPieceCurvesTakeTheSecondPieceAtTheSplit) {
  // Two constant pieces, 0 and 1, so the output tells which piece was taken.
  const QuarticCurve zero{0, 0, 0, 0, 0, 0};
  const QuarticCurve one{0, 0, 0, 0, 0, 1};
  const TwoPieceQuarticCurve quartic{zero, one, 0.5};
  ExpectCurve<S::TwoPieceQuarticMapFloat, S::TwoPieceQuarticMapDouble>(quartic, {"below", 0.4999, 0.0});
  // The split 0.5 is exact in float and double, as is -0.25 below, so both precisions hit it
  // precisely.
  ExpectCurve<S::TwoPieceQuarticMapFloat, S::TwoPieceQuarticMapDouble>(quartic, {"at", 0.5, 1.0});
  // A scale of 0 removes the power term and leaves the offset, which makes these pieces constant
  // too.
  const PowerCurve low{0, 1, 0, 0, 1, 1};
  const PowerCurve high{0, 1, 1, 0, 1, 1};
  const TwoPiecePowerCurve power{low, high, -0.25};
  ExpectCurve<S::TwoPiecePowerMapFloat, S::TwoPiecePowerMapDouble>(power, {"below", -0.3, 0.0});
  ExpectCurve<S::TwoPiecePowerMapFloat, S::TwoPiecePowerMapDouble>(power, {"at", -0.25, 1.0});
}

TEST(CurveKernels, ClampDoubleWithLowerAboveUpperWritesLower) {
  std::vector<double> data{-5.0, 0.0, 0.5, 5.0, NaN};
  // The result is what taking the minimum with the upper bound and then the maximum with the lower
  // gives: 5 becomes -1, then 1. The NaN also ends as the lower bound.
  T::Get<S::ClampDouble>()(data.data(), data.data(), 5, 1.0, -1.0);
  EXPECT_EQ(data, std::vector<double>(5, 1.0));
}

TEST(CurveKernels, NormalizeNeverDividesByLessThanTheSmallestLength) {
  // The smallest length is 1e-5. The third vector has length 5e-6, so it is divided by 1e-5 and
  // becomes (0.3, 0.4) instead of unit length. The zero vector stays zero rather than turning into
  // NaN.
  std::vector<double> data{0.0, 0.0, 3.0, -4.0, 3e-6, 4e-6, -1e-300, 0.0};
  T::Get<S::NormalizeVectors2D>()(data.data(), data.data(), 4);
  EXPECT_EQ(data[0], 0.0);
  EXPECT_EQ(data[1], 0.0);
  EXPECT_DOUBLE_EQ(data[2], 0.6);
  EXPECT_DOUBLE_EQ(data[3], -0.8);
  EXPECT_DOUBLE_EQ(data[4], 0.3);
  EXPECT_DOUBLE_EQ(data[5], 0.4);
  EXPECT_DOUBLE_EQ(data[6], -1e-295);
}

TEST(CurveKernels, RotateTurnsAQuarterTurn) {
  std::vector<double> data{1.0, 2.0, 0.0, -3.0, -0.0, 0.0};
  T::Get<S::RotateVectors2D>()(data.data(), data.data(), 3);
  // Each (x, y) becomes (-y, x), so (1, 2) turns into (-2, 1).
  EXPECT_EQ(data, (std::vector<double>{-2.0, 1.0, 3.0, 0.0, -0.0, -0.0}));
  // The vector comparison treats -0.0 and 0.0 as equal, so the sign needs its own check. Flipping
  // the sign of 0.0 gives -0.0, while subtracting it from 0.0 would not.
  EXPECT_TRUE(std::signbit(data[4]));
}

}  // namespace

}  // namespace curve_kernels_test
