// The two passes of the bicubic stretch and its conversion of source bytes in each build against
// the spline written out one value at a time: every value equal, on random bytes, at every count
// up to past two of the widest steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/kernels/CubicTaps.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/Avx512Support.h"

namespace {

using S = KernelSlot;
using B = KernelBuild;

float Spline(float p0, float p1, float p2, float p3, float t) {
  return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
}

float Byte(float value) { return value <= 0 ? 0.0f : value >= 255 ? 255.0f : std::trunc(value); }

// Whole numbers 0 to 255, with runs of 0 and 255 where the spline overshoots both ways.
std::vector<float> RandomBytes(std::mt19937& random, int count) {
  std::vector<float> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values[i] = i % 7 < 2 ? 255.0f * (i % 2) : float(random() % 256);
  return values;
}

// t at both ends, a half and random places in between.
float RandomT(std::mt19937& random, int i) {
  const float ends[] = {0.0f, 1.0f, 0.5f};
  return i % 5 < 3 ? ends[i % 5] : std::uniform_real_distribution<float>(0, 1)(random);
}

class CubicSpanKernels : public testing::TestWithParam<B> {
 protected:
  void SetUp() override {
    if (GetParam() == B::Avx2) {
      SKIP_WITHOUT_AVX2();
    }
    if (GetParam() == B::Avx512) {
      SKIP_WITHOUT_AVX512();
    }
  }

  // The body the build under test gives a slot (at AVX-512 the shim build's where the processor lacks it).
  template <KernelSlot Slot>
  static KernelType<Slot>* BuildBody() {
    return GetParam() == B::Avx512 ? Avx512Body<Slot>() : Body<Slot>(GetParam());
  }
};

TEST_P(CubicSpanKernels, AlongARowEachPixelIsTheSplineOfItsTaps) {
  std::mt19937 random(7);
  constexpr int kWidth = 23;
  const std::vector<float> row = RandomBytes(random, 4 * kWidth);
  for (int count = 0; count <= 19; ++count) {
    std::vector<YCubicTaps> taps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      taps[i].first = static_cast<int>(random() % (kWidth - 3));
      taps[i].t = RandomT(random, i);
    }
    std::vector<float> output(4 * static_cast<std::size_t>(count) + 1, -1.0f);
    BuildBody<S::CubicAlongRowFloat>()(row.data(), taps.data(), count, output.data());
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < 4; ++c) {
        const auto p = [&](int k) { return row[4 * (taps[i].first + k) + c]; };
        ASSERT_EQ(output[4 * i + c], Byte(Spline(p(0), p(1), p(2), p(3), taps[i].t))) << count << ": " << i << ", " << c;
      }
    }
    EXPECT_EQ(output.back(), -1.0f) << "written past count " << count;
  }
}

TEST_P(CubicSpanKernels, AcrossRowsEachValueIsTheSplineOfItsColumn) {
  std::mt19937 random(9);
  for (int count = 0; count <= 140; ++count) {
    std::vector<float> rows[4];
    for (std::vector<float>& r : rows) r = RandomBytes(random, count);
    const float* pointers[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    const float t = RandomT(random, count);
    std::vector<std::uint8_t> output(static_cast<std::size_t>(count) + 1, 0xA5);
    BuildBody<S::CubicAcrossRowsBytes>()(pointers, t, count, output.data());
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(output[i], Byte(Spline(rows[0][i], rows[1][i], rows[2][i], rows[3][i], t))) << count << ": " << i;
    }
    EXPECT_EQ(output.back(), 0xA5) << "written past count " << count;
  }
}

TEST_P(CubicSpanKernels, EachByteBecomesItsFloat) {
  std::vector<std::uint8_t> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  for (int count = 0; count <= 300; count += count < 70 ? 1 : 23) {
    std::vector<float> output(static_cast<std::size_t>(count) + 1, -1.0f);
    BuildBody<S::BytesToFloat>()(bytes.data(), count, output.data());
    for (int i = 0; i < count; ++i) ASSERT_EQ(output[i], float(bytes[i])) << count << ": " << i;
    EXPECT_EQ(output.back(), -1.0f) << "written past count " << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, CubicSpanKernels, testing::Values(B::Sse2, B::Avx2, B::Avx512),
                         [](const testing::TestParamInfo<B>& info) {
                           return info.param == B::Sse2 ? "Sse2" : info.param == B::Avx2 ? "Avx2" : "Avx512";
                         });

}  // namespace
