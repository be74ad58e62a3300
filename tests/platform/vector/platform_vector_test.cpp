/*
 * Runs the vector functions on short buffers and compares status and contents with values worked
 * out by hand. In the first test one buffer is handed from call to call, so the expected values of
 * a step depend on the steps before it, and a new call in the middle changes those after it.
 * Elements past the given length keep a fill value, which shows a write that runs too far. Most
 * inputs are exact binary fractions, so results compare with equality; a tolerance is used where
 * cosines, roots or logarithms round.
 */
#include "platform/vector/PlatformVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

TEST(PlatformVector, FunctionsComputeTheirFormula) {
  const std::vector<float> a{1.5f, -2.0f, 3.0f, 0.25f, -0.5f};
  const std::vector<float> b{2.0f, 4.0f, -1.0f, 8.0f, 3.0f};
  // The fill of 9 appears nowhere in a, so a copy that returned VectorOk without writing would
  // fail.
  std::vector<float> out(5, 9.0f);
  EXPECT_EQ(VectorCopy(a.data(), out.data(), 5), VectorOk);
  EXPECT_EQ(out, a);
  EXPECT_EQ(VectorSquare(a.data(), out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{2.25f, 4.0f, 9.0f, 0.0625f, 0.25f}));
  // Adds to what out holds, which is still the squares: 2.25 + 1.5 * 2 = 5.25, and 4 + (-2) * 4 =
  // -4.
  EXPECT_EQ(VectorAddProduct(a.data(), b.data(), out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{5.25f, -4.0f, 6.0f, 2.0625f, -1.25f}));
  EXPECT_EQ(VectorMultiplyConstantInPlace(2.0f, out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{10.5f, -8.0f, 12.0f, 4.125f, -2.5f}));
  std::vector<float> scaled(5, 7.0f);
  // Only four of the five elements are scaled, so the last 7 must survive; out itself stays as it
  // was and feeds the next step.
  EXPECT_EQ(VectorMultiplyConstant(out.data(), -0.5f, scaled.data(), 4), VectorOk);
  EXPECT_EQ(scaled, (std::vector<float>{-5.25f, 4.0f, -6.0f, -2.0625f, 7.0f}));
  // Squares the first two only: 10.5 * 10.5 = 110.25 and -8 * -8 = 64.
  EXPECT_EQ(VectorSquareInPlace(out.data(), 2), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{110.25f, 64.0f, 12.0f, 4.125f, -2.5f}));
  EXPECT_EQ(VectorSet(0.5f, out.data(), 3), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.5f, 4.125f, -2.5f}));
  // Starting one element in clears indexes 1 to 3 and moves the pointer off the buffer's start, so
  // the neighbours on both sides, 0.5 and -2.5, must stay.
  EXPECT_EQ(VectorZero(out.data() + 1, 3), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f, -2.5f}));
  std::vector<double> doubles(3, 1.0);
  EXPECT_EQ(VectorSet(-0.25, doubles.data(), 2), VectorOk);
  EXPECT_EQ(doubles, (std::vector<double>{-0.25, -0.25, 1.0}));
  // Lengths past a register's width, that end inside one, leave what follows alone.
  for (int length : {4, 5, 7, 9}) {
    // Negative zero compares equal to zero, so the equality checks below cannot tell them apart;
    // the signbit checks do, and fail if a fill clears memory instead of storing the value.
    for (float zero : {0.0f, -0.0f}) {
      std::vector<float> floats(10, 3.0f);
      std::vector<double> wideValues(10, 3.0);
      std::vector<double> wideZeros(10, 3.0);
      EXPECT_EQ(VectorSet(zero, floats.data(), length), VectorOk);
      EXPECT_EQ(VectorSet(-1.5, wideValues.data(), length), VectorOk);
      EXPECT_EQ(VectorSet(static_cast<double>(zero), wideZeros.data(), length), VectorOk);
      for (std::size_t i = 0; i < floats.size(); ++i) {
        // Beyond the length the positive fill of 3 remains, whose sign bit is clear, so one
        // expression covers both written and unwritten elements.
        const bool set = static_cast<int>(i) < length;
        EXPECT_EQ(std::signbit(floats[i]), set && std::signbit(zero)) << length << " " << i;
        EXPECT_EQ(floats[i], set ? 0.0f : 3.0f) << length << " " << i;
        EXPECT_EQ(wideValues[i], set ? -1.5 : 3.0) << length << " " << i;
        EXPECT_EQ(std::signbit(wideZeros[i]), set && std::signbit(zero)) << length << " " << i;
        EXPECT_EQ(wideZeros[i], set ? 0.0 : 3.0) << length << " " << i;
      }
    }
  }
  std::vector<double> wide(5, 9.0);
  EXPECT_EQ(VectorConvert(a.data(), wide.data(), 4), VectorOk);
  EXPECT_EQ(wide, (std::vector<double>{1.5, -2.0, 3.0, 0.25, 9.0}));
  std::vector<double> copied(5, 0.0);
  EXPECT_EQ(VectorCopy(wide.data(), copied.data(), 5), VectorOk);
  EXPECT_EQ(copied, wide);
  // Narrowing rounds 0.1 to the nearest float and turns values beyond the float range into an
  // infinity of the same sign; the status is still VectorOk.
  const std::vector<double> narrowing{0.1, 1e300, -1e300, 2.0};
  std::vector<float> narrow(4);
  EXPECT_EQ(VectorConvert(narrowing.data(), narrow.data(), 4), VectorOk);
  EXPECT_EQ(narrow, (std::vector<float>{0.1f, HUGE_VALF, -HUGE_VALF, 2.0f}));
}

TEST(PlatformVector, BadArgumentsReportAStatusAndWriteNothing) {
  // Checked once, after all the calls, so a write by any of them to out shows in the last line of
  // the test.
  std::vector<float> out(2, 7.0f);
  const float source[2] = {1.0f, 2.0f};
  // A length of zero is reported as an error like a negative one, not accepted as an empty job.
  for (const int length : {0, -1}) {
    EXPECT_EQ(VectorCopy(source, out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorSet(1.0f, out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorZero(out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorSquare(source, out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorAddProduct(source, source, out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorMultiplyConstantInPlace(3.0f, out.data(), length), VectorBadSize);
    EXPECT_EQ(VectorMultiplyConstant(source, 3.0f, out.data(), length), VectorBadSize);
  }
  EXPECT_EQ(VectorCopy(nullptr, out.data(), 2), VectorNullPointer);
  EXPECT_EQ(VectorCopy(source, nullptr, 2), VectorNullPointer);
  // The cast picks the double overload, because a bare nullptr carries no element type.
  EXPECT_EQ(VectorConvert(static_cast<const double*>(nullptr), out.data(), 2), VectorNullPointer);
  EXPECT_EQ(VectorSet(1.0, static_cast<double*>(nullptr), 2), VectorNullPointer);
  EXPECT_EQ(VectorSquareInPlace(nullptr, 2), VectorNullPointer);
  EXPECT_EQ(VectorZero(nullptr, 2), VectorNullPointer);
  EXPECT_EQ(VectorAddProduct(source, nullptr, out.data(), 2), VectorNullPointer);
  // The pointer is good, so the status can only come from the length: 2 is too short for these two
  // windows, although the element functions accept it.
  EXPECT_EQ(VectorWindowBartlettInPlace(out.data(), 2), VectorBadSize);
  EXPECT_EQ(VectorWindowBlackmanOptimalInPlace(out.data(), 2), VectorBadSize);
  EXPECT_EQ(VectorWindowBlackmanInPlace(nullptr, 5, -0.16f), VectorNullPointer);
  EXPECT_EQ(out, std::vector<float>(2, 7.0f));
}

// The windows multiply what the buffer holds.
TEST(PlatformVector, WindowsScaleTheBufferInPlace) {
  std::vector<float> values(5, 2.0f);
  EXPECT_EQ(VectorWindowBartlettInPlace(values.data(), 5), VectorOk);
  // The weights are a triangle, 0, 0.5, 1, 0.5, 0, each multiplied by the 2 in the buffer.
  EXPECT_EQ(values, (std::vector<float>{0.0f, 1.0f, 2.0f, 1.0f, 0.0f}));
  values.assign(5, 2.0f);
  // With alpha -0.16 the weight at index 1 is 0.42 - 0.5 * cos(pi/2) + 0.08 * cos(pi) = 0.34,
  // which times 2 gives 0.68; the middle weight is 0.42 + 0.5 + 0.08 = 1.
  EXPECT_EQ(VectorWindowBlackmanInPlace(values.data(), 5, -0.16f), VectorOk);
  const float expected[5] = {0.0f, 0.68f, 2.0f, 0.68f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << i;
}

}  // namespace

TEST(PlatformVector, ElementFunctionsOfTheDetectors) {
  const std::vector<float> a{4.0f, -2.5f, 0.0f, 0.25f, 1.0f};
  const std::vector<float> b{1.0f, 0.5f, -3.0f, 2.0f, -1.0f};
  std::vector<float> out = a;
  EXPECT_EQ(VectorAddInPlace(b.data(), out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{5.0f, -2.0f, -3.0f, 2.25f, 0.0f}));
  EXPECT_EQ(VectorAddConstant(a.data(), 0.5f, out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{4.5f, -2.0f, 0.5f, 0.75f, 1.5f}));
  EXPECT_EQ(VectorAbs(a.data(), out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{4.0f, 2.5f, 0.0f, 0.25f, 1.0f}));
  out = b;
  EXPECT_EQ(VectorAbsInPlace(out.data(), 5), VectorOk);
  EXPECT_EQ(out, (std::vector<float>{1.0f, 0.5f, 3.0f, 2.0f, 1.0f}));
  // A negative element becomes NaN without changing the status. NaN is not equal to itself, so the
  // results are checked one by one instead of as a whole vector.
  out = {4.0f, 0.0f, 0.25f, 2.0f, -1.0f};
  EXPECT_EQ(VectorSqrtInPlace(out.data(), 5), VectorOk);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], std::sqrt(2.0f));
  EXPECT_TRUE(std::isnan(out[4]));
  // Zero gives minus infinity and a negative element NaN, again with VectorOk. The logarithm of
  // 1e-15 is about -34.5, where neighbouring floats lie about 3.8e-6 apart, hence the wider
  // tolerance for that element.
  out = {1.0f, std::exp(1.0f), 1e-15f, 0.0f, -1.0f};
  EXPECT_EQ(VectorLnInPlace(out.data(), 5), VectorOk);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[1], 1.0f, 1e-7f);
  EXPECT_NEAR(out[2], std::log(1e-15), 4e-6);
  EXPECT_EQ(out[3], -HUGE_VALF);
  EXPECT_TRUE(std::isnan(out[4]));
  float untouched = 9.0f;
  EXPECT_EQ(VectorAddInPlace(a.data(), &untouched, 0), VectorBadSize);
  EXPECT_EQ(VectorAddConstant(nullptr, 1.0f, &untouched, 1), VectorNullPointer);
  EXPECT_EQ(VectorAbs(a.data(), nullptr, 1), VectorNullPointer);
  EXPECT_EQ(VectorSqrtInPlace(&untouched, -1), VectorBadSize);
  EXPECT_EQ(VectorLnInPlace(nullptr, 1), VectorNullPointer);
  EXPECT_EQ(untouched, 9.0f);
}
