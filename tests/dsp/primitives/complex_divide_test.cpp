/*
 * Checks an in-place complex division on {real, imaginary} pairs: its quotients against
 * std::complex, and its exception for a zero or NaN divisor, which must leave the dividend as it
 * was.
 */
#include "dsp/primitives/ComplexDivide.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

TEST(ComplexDivide, DividesBySmithsMethod) {
  struct Row {
    double a, b, c, d;
  };
  // The 1e300 row has quotient 1, but c * c + d * d would overflow to infinity, so the textbook
  // formula fails on it.
  const Row rows[] = {{1, 0, 0, 1}, {3, 4, 1, 2}, {-2, 5, 7, -0.5}, {1e300, 1e300, 1e300, 1e300}, {0, 0, 3, 0}};
  for (const Row& row : rows) {
    double dividend[2] = {row.a, row.b};
    const double divisor[2] = {row.c, row.d};
    EXPECT_EQ(ComplexDivide(dividend, divisor), dividend);
    const std::complex<double> expected = std::complex<double>(row.a, row.b) / std::complex<double>(row.c, row.d);
    // The bound scales with the quotient's magnitude; 1e-300 keeps it above zero for 0 / 3.
    EXPECT_NEAR(dividend[0], expected.real(), 1e-12 * std::abs(expected) + 1e-300) << row.a << " " << row.c;
    EXPECT_NEAR(dividend[1], expected.imag(), 1e-12 * std::abs(expected) + 1e-300) << row.b << " " << row.d;
  }
  double one[2] = {1, 0};
  const double i[2] = {0, 1};
  ComplexDivide(one, i);
  EXPECT_EQ(one[0], 0.0);
  EXPECT_EQ(one[1], -1.0);
}

TEST(ComplexDivide, AZeroOrNaNDivisorRaisesAndKeepsTheDividend) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double divisors[][2] = {{0, 0}, {-0.0, 0}, {NaN, 1}, {1, NaN}, {NaN, NaN}, {0, NaN}};
  for (const auto& divisor : divisors) {
    double dividend[2] = {2, -3};
    try {
      ComplexDivide(dividend, divisor);
      // Records the failure without leaving the test, so the dividend is still checked and the
      // remaining divisors still run.
      ADD_FAILURE() << "no exception for " << divisor[0] << ", " << divisor[1];
    } catch (const YException& e) {
      EXPECT_EQ(e.GetMessage(), YString("Complex division by zero."));
      EXPECT_EQ(e.GetCode(), kErrorGeneral);
    }
    EXPECT_EQ(dividend[0], 2.0);
    EXPECT_EQ(dividend[1], -3.0);
  }
}

}  // namespace
