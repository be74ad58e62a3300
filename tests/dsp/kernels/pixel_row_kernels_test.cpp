// The AlphaBlend row of each build against the blend written out one channel at a time: every
// pixel equal, at the opacities where the arithmetic changes, on alphas with runs of 0 and 255,
// at every count up to past two of the widest steps and from every start within a vector.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/Avx2Support.h"

namespace {

using B = KernelBuild;

std::uint32_t Blended(std::uint32_t d, std::uint32_t s, std::uint32_t opacity) {
  const std::uint32_t a = (((s >> 24) + 1) * opacity) >> 8;
  if (a == 0) return d;
  std::uint32_t result = d & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t dc = (d >> shift) & 0xFF;
    const std::uint32_t sc = (s >> shift) & 0xFF;
    result |= (a == 255 ? sc : (dc * (255 - a) + sc * a) >> 8) << shift;
  }
  return result;
}

class PixelRowKernels : public testing::TestWithParam<B> {
 protected:
  void SetUp() override {
    if (GetParam() == B::Avx2) {
      SKIP_WITHOUT_AVX2();
    }
  }
};

TEST_P(PixelRowKernels, EachPixelIsBlendedAsOneAtATime) {
  std::mt19937 random(11);
  constexpr int kGuard = 9;
  for (const std::uint32_t opacity : {0u, 1u, 127u, 254u, 255u}) {
    for (int start = 0; start < 8; ++start) {
      for (int count = 0; count <= 35; ++count) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(start + count + kGuard));
        std::vector<std::uint32_t> source(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
          row[i] = static_cast<std::uint32_t>(random());
          // Runs of transparent and opaque pixels as well as every alpha between.
          const auto kind = static_cast<std::uint32_t>((i / 5 + static_cast<std::size_t>(count)) % 4);
          const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint32_t>(random() % 256);
          source[i] = (static_cast<std::uint32_t>(random()) & 0x00FFFFFF) | alpha << 24;
        }
        const std::vector<std::uint32_t> before = row;
        Body<KernelSlot::AlphaBlendRow>(GetParam())(row.data() + start, source.data() + start, count, opacity);
        for (std::size_t i = 0; i < row.size(); ++i) {
          const bool inside = i >= static_cast<std::size_t>(start) && i < static_cast<std::size_t>(start + count);
          ASSERT_EQ(row[i], inside ? Blended(before[i], source[i], opacity) : before[i])
              << "opacity " << opacity << ", start " << start << ", count " << count << ": " << i;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, PixelRowKernels, testing::Values(B::Sse2, B::Avx2),
                         [](const testing::TestParamInfo<B>& info) { return info.param == B::Sse2 ? "Sse2" : "Avx2"; });

}  // namespace
