/*
 * Checks the vector analysis functions on small inputs with known answers: phase and magnitude,
 * extremes with their indices, products, and the status codes. Outputs are preset to 9 where a
 * call is expected to fail, so a write on the failing path would show. The dot product gets the
 * strictest check: it must equal a plain serial sum in every bit, over cases built so that another
 * order of adding would give a different float.
 */
#include "platform/vector/PlatformVectorAnalysis.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace platform;

TEST(PlatformVectorAnalysis, ComplexPhaseAndMagnitude) {
  // The last pair has squares near 1e41, beyond the range of float, yet its magnitude of 5e20
  // fits. Squaring in float would give infinity.
  const std::vector<float> pairs{1.0f, 0.0f, 0.0f, 2.0f, -3.0f, 0.0f, 3.0f, -4.0f, 3e20f, 4e20f};
  std::vector<float> phase(5);
  std::vector<float> magnitude(5);
  ASSERT_EQ(VectorPhaseComplex(pairs.data(), phase.data(), 5), VectorOk);
  ASSERT_EQ(VectorMagnitudeComplex(pairs.data(), magnitude.data(), 5), VectorOk);
  const float expectedPhase[5] = {0.0f, static_cast<float>(M_PI / 2), static_cast<float>(M_PI),
                                  std::atan2(-4.0f, 3.0f), std::atan2(4.0f, 3.0f)};
  const float expectedMagnitude[5] = {1.0f, 2.0f, 3.0f, 5.0f, 5e20f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(phase[k], expectedPhase[k]) << k;
    EXPECT_FLOAT_EQ(magnitude[k], expectedMagnitude[k]) << k;
  }
}

TEST(PlatformVectorAnalysis, ExtremesReportTheirFirstIndex) {
  // Both extremes occur twice, -1 at 1 and 3 and 5 at 2 and 4, so the first of equal values has to
  // win.
  const std::vector<float> values{2.0f, -1.0f, 5.0f, -1.0f, 5.0f, 0.0f};
  float minimum = 0.0f;
  float maximum = 0.0f;
  int low = -1;
  int high = -1;
  ASSERT_EQ(VectorMinMaxIndex(values.data(), 6, &minimum, &low, &maximum, &high), VectorOk);
  EXPECT_EQ(minimum, -1.0f);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(maximum, 5.0f);
  EXPECT_EQ(high, 2);
  // Indices count from the pointer passed in: the values seen here are -1, 5, 0, so the maximum is
  // at 1.
  ASSERT_EQ(VectorMaxIndex(values.data() + 3, 3, &maximum, &high), VectorOk);
  EXPECT_EQ(high, 1);
  ASSERT_EQ(VectorMinIndex(values.data() + 2, 4, &minimum, &low), VectorOk);
  EXPECT_EQ(low, 1);
  ASSERT_EQ(VectorMinMax(values.data(), 1, &minimum, &maximum), VectorOk);
  EXPECT_EQ(minimum, 2.0f);
  EXPECT_EQ(maximum, 2.0f);
  ASSERT_EQ(VectorMax(values.data(), 6, &maximum), VectorOk);
  EXPECT_EQ(maximum, 5.0f);
}

TEST(PlatformVectorAnalysis, MinimumAndLargestMagnitudePassOverNaN) {
  const float nan = std::nanf("");
  struct Row {
    std::vector<float> values;
    float minimum;
    float maxAbs;
  };
  const Row rows[] = {
      {{0.5f}, 0.5f, 0.5f},
      {{0.5f, 0.25f, 0.75f}, 0.25f, 0.75f},
      {{-0.5f, 0.25f, -2.0f, 1.5f, 0.0f, 0.1f, -0.1f}, -2.0f, 2.0f},  // a tail after the groups of four
      {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, -8.0f, 9.5f}, -8.0f, 9.5f},
      {{nan, 0.75f, nan, -0.25f}, -0.25f, 0.75f},
      {{-0.0f, 0.0f}, -0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    const int n = static_cast<int>(row.values.size());
    float minimum = 9.0f;
    float maxAbs = 9.0f;
    ASSERT_EQ(VectorMin(row.values.data(), n, &minimum), VectorOk);
    ASSERT_EQ(VectorMaxAbs(row.values.data(), n, &maxAbs), VectorOk);
    EXPECT_EQ(minimum, row.minimum) << n;
    EXPECT_EQ(maxAbs, row.maxAbs) << n;
  }
  float value = 9.0f;
  // A length of 0 is an error rather than an empty result, and the output keeps its 9.
  EXPECT_EQ(VectorMin(rows[1].values.data(), 0, &value), VectorBadSize);
  EXPECT_EQ(VectorMaxAbs(nullptr, 3, &value), VectorNullPointer);
  EXPECT_EQ(VectorMaxAbs(rows[1].values.data(), 3, nullptr), VectorNullPointer);
  EXPECT_EQ(value, 9.0f);
}

TEST(PlatformVectorAnalysis, ProductsAndTheStatusRules) {
  const std::vector<float> a{1.0f, 2.0f, 3.0f};
  const std::vector<float> b{4.0f, -5.0f, 0.5f};
  float dot = 0.0f;
  ASSERT_EQ(VectorDotProduct(a.data(), b.data(), 3, &dot), VectorOk);
  // 4 - 10 + 1.5, with each step exact in float, so plain equality holds.
  EXPECT_EQ(dot, -4.5f);
  std::vector<float> product(3);
  ASSERT_EQ(VectorMultiply(a.data(), b.data(), product.data(), 3), VectorOk);
  EXPECT_EQ(product, (std::vector<float>{4.0f, -10.0f, 1.5f}));
  std::vector<float> untouched(3, 9.0f);
  float value = 9.0f;
  int index = 9;
  EXPECT_EQ(VectorMultiply(a.data(), b.data(), untouched.data(), 0), VectorBadSize);
  EXPECT_EQ(VectorMultiply(a.data(), nullptr, untouched.data(), 3), VectorNullPointer);
  EXPECT_EQ(VectorPhaseComplex(a.data(), untouched.data(), -1), VectorBadSize);
  EXPECT_EQ(VectorMagnitudeComplex(nullptr, untouched.data(), 1), VectorNullPointer);
  EXPECT_EQ(VectorMaxIndex(a.data(), 0, &value, &index), VectorBadSize);
  EXPECT_EQ(VectorMinIndex(a.data(), 3, &value, nullptr), VectorNullPointer);
  EXPECT_EQ(VectorDotProduct(a.data(), b.data(), 0, &value), VectorBadSize);
  EXPECT_EQ(untouched, std::vector<float>(3, 9.0f));
  EXPECT_EQ(value, 9.0f);
  EXPECT_EQ(index, 9);
}

// The plain sum in index order, in double, rounded once.
float SerialDot(const std::vector<float>& a, const std::vector<float>& b) {
  double total = 0.0;
  // The product of two floats fits a double exactly (24 + 24 bits of 53), so rounding happens only
  // in the additions and in the final cast.
  for (std::size_t i = 0; i < a.size(); ++i) total += static_cast<double>(a[i]) * b[i];
  return static_cast<float>(total);
}

TEST(PlatformVectorAnalysis, DotProductIsTheSumInIndexOrderBitForBit) {
  std::vector<std::vector<float>> firsts;
  // 1 + 2^-24 is a float tie that the index order keeps; 64 products of 2^-54 that it drops one by
  // one but a sum by lanes gathers would lift it to the next float.
  std::vector<float> tie{1.0f, 0x1p-24f, 0.0f, 0.0f};
  // Doubles just above 1 lie 2^-52 apart, so adding 2^-54 changes nothing each time. Gathered in
  // the second of four lanes, the 64 terms would make 2^-48 and push the sum past the tie.
  for (int k = 0; k < 64; ++k) tie.insert(tie.end(), {0.0f, 0x1p-54f, 0.0f, 0.0f});
  firsts.push_back(tie);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 63, 1023, 1024}) {
    for (int round = 0; round < 40; ++round) {
      std::vector<float> a(static_cast<std::size_t>(n));
      // Even rounds keep values within 1 of zero; odd rounds scale each by its own power of two
      // from 2^-60 to 2^60, so that small terms get lost beside large ones.
      for (float& v : a) v = std::ldexp(uniform(random), round % 2 == 0 ? 0 : exponent(random));
      firsts.push_back(a);
      // Its negated copy in the second half: sums that cancel to nearly nothing.
      std::vector<float> cancelling = a;
      // Mirrors the first half onto the second: for four values, element 3 becomes minus element 0
      // and element 2 minus element 1, each larger by one part in 2^20.
      for (std::size_t i = 0; i < a.size() / 2; ++i) cancelling[a.size() - 1 - i] = -a[i] * (1.0f + 0x1p-20f);
      firsts.push_back(cancelling);
    }
  }
  const float infinity = std::numeric_limits<float>::infinity();
  firsts.push_back({infinity, 1.0f, -infinity, 2.0f, 3.0f});
  firsts.push_back({std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f, 3.0f, 4.0f});
  // The serial total starts at +0.0, so adding negative zeros still gives +0.0. A sum that started
  // from the first product could end as -0.0.
  firsts.push_back({-0.0f, -0.0f, 0.0f, -0.0f, -0.0f});
  for (const std::vector<float>& a : firsts) {
    std::vector<float> b(a.size());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = i % 3 == 0 ? 1.0f : uniform(random);
    // The tie case is known by its address as the first entry, so it has to be pushed first. It
    // needs factors of exactly 1 to keep its terms.
    if (&a == &firsts[0]) b.assign(a.size(), 1.0f);
    float dot = 0.0f;
    ASSERT_EQ(VectorDotProduct(a.data(), b.data(), static_cast<int>(a.size()), &dot), VectorOk);
    const float expected = SerialDot(a, b);
    // Compared as bits because float equality would reject matching NaNs and accept zeros of
    // opposite sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(dot), std::bit_cast<std::uint32_t>(expected))
        << a.size() << " values: " << dot << " against " << expected;
  }
  // Guards the test data itself: 1 + 2^-24 lies midway between two floats and rounds to the even
  // one, 1.
  EXPECT_EQ(SerialDot(tie, std::vector<float>(tie.size(), 1.0f)), 1.0f) << "the tie case stays a tie";
}

}  // namespace
