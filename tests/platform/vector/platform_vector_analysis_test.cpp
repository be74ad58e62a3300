#include "platform/vector/PlatformVectorAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

TEST(PlatformVectorAnalysis, ComplexPhaseAndMagnitude) {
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

}  // namespace
