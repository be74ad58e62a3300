// The AlphaBlend row and the bilinear mixes of each build against the arithmetic written out one
// channel at a time: every pixel equal, at the opacities and weights where the arithmetic changes,
// on alphas with runs of 0 and 255, at every count up to past two of the widest steps and from
// every start within a vector; nothing written past the count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/Avx512Support.h"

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

std::uint32_t Mixed(std::uint32_t a, std::uint32_t b, const std::uint16_t* aWeight, const std::uint16_t* bWeight) {
  std::uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    result |= ((((a >> 8 * c) & 0xFF) * aWeight[c] + ((b >> 8 * c) & 0xFF) * bWeight[c]) >> 8) << 8 * c;
  }
  return result;
}

// Four channels' weight pairs adding up to 255 or 256, with 256 and 0 (the ends) among them.
void RandomWeights(std::mt19937& random, std::uint16_t* aWeight, std::uint16_t* bWeight) {
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t kind = random() % 4;
    aWeight[c] = static_cast<std::uint16_t>(kind == 0 ? 256 : kind == 1 ? 0 : random() % 256);
    bWeight[c] = static_cast<std::uint16_t>(256 - aWeight[c] - (kind < 2 ? 0 : 1));
  }
}

class PixelRowKernels : public testing::TestWithParam<B> {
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

// The AlphaBlend row onto any row, and onto a row of 0 that it must not read.
TEST_P(PixelRowKernels, EachPixelIsBlendedAsOneAtATime) {
  struct Row {
    const char* name;
    KernelType<KernelSlot::AlphaBlendRow>* body;
    bool ontoZero;
  };
  const Row rows[] = {{"AlphaBlendRow", BuildBody<KernelSlot::AlphaBlendRow>(), false},
                      {"AlphaBlendRowOntoZero", BuildBody<KernelSlot::AlphaBlendRowOntoZero>(), true}};
  std::mt19937 random(11);
  constexpr int kGuard = 9;
  for (const Row& kernel : rows) {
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
          if (kernel.ontoZero) std::fill_n(row.begin() + start, count, 0u);
          const std::vector<std::uint32_t> before = row;
          kernel.body(row.data() + start, source.data() + start, count, opacity);
          for (std::size_t i = 0; i < row.size(); ++i) {
            const bool inside = i >= static_cast<std::size_t>(start) && i < static_cast<std::size_t>(start + count);
            ASSERT_EQ(row[i], inside ? Blended(before[i], source[i], opacity) : before[i])
                << kernel.name << ", opacity " << opacity << ", start " << start << ", count " << count << ": " << i;
          }
        }
      }
    }
  }
}

TEST_P(PixelRowKernels, AlongARowEachPixelMixesItsPair) {
  std::mt19937 random(13);
  constexpr int kWidth = 41;
  std::vector<std::uint32_t> row(kWidth);
  for (std::uint32_t& pixel : row) pixel = static_cast<std::uint32_t>(random());
  for (int count = 0; count <= 35; ++count) {
    std::vector<std::int32_t> columns(static_cast<std::size_t>(count));
    std::vector<std::uint16_t> first(4 * columns.size()), second(4 * columns.size());
    for (int i = 0; i < count; ++i) {
      columns[i] = static_cast<std::int32_t>(random() % (kWidth - 1));
      RandomWeights(random, &first[4 * i], &second[4 * i]);
    }
    std::vector<std::uint32_t> output(columns.size() + 1, 0xA5A5A5A5);
    BuildBody<KernelSlot::MixPixelPairs>()(row.data(), columns.data(), first.data(), second.data(), count,
                                                output.data());
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(output[i], Mixed(row[columns[i]], row[columns[i] + 1], &first[4 * i], &second[4 * i]))
          << count << ": " << i;
    }
    EXPECT_EQ(output.back(), 0xA5A5A5A5u) << "written past count " << count;
  }
}

// Columns as a stretch has them, rising by steps from 0 to a little past 2, up to the row's last
// pair: every pair is read from within the row, wherever a step's window ends.
TEST_P(PixelRowKernels, AlongARowRisingColumnsMixTheirPairs) {
  std::mt19937 random(19);
  for (const float step : {0.0f, 0.3f, 0.67f, 1.0f, 1.5f, 1.96f, 2.003f, 2.2f}) {
    for (int count = 1; count <= 40; ++count) {
      std::vector<std::int32_t> columns(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) columns[i] = static_cast<std::int32_t>(float(i) * step) + count % 3;
      std::vector<std::uint32_t> row(static_cast<std::size_t>(columns.back() + 2));
      for (std::uint32_t& pixel : row) pixel = static_cast<std::uint32_t>(random());
      std::vector<std::uint16_t> first(4 * columns.size()), second(4 * columns.size());
      for (int i = 0; i < count; ++i) RandomWeights(random, &first[4 * i], &second[4 * i]);
      std::vector<std::uint32_t> output(columns.size());
      BuildBody<KernelSlot::MixPixelPairs>()(row.data(), columns.data(), first.data(), second.data(), count,
                                             output.data());
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(output[i], Mixed(row[columns[i]], row[columns[i] + 1], &first[4 * i], &second[4 * i]))
            << "step " << step << ", " << count << ": " << i;
      }
    }
  }
}

TEST_P(PixelRowKernels, AcrossRowsEachPixelMixesItsColumn) {
  std::mt19937 random(17);
  for (int count = 0; count <= 35; ++count) {
    std::vector<std::uint32_t> upper(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> lower(upper.size());
    for (int i = 0; i < count; ++i) {
      upper[i] = static_cast<std::uint32_t>(random());
      lower[i] = static_cast<std::uint32_t>(random());
    }
    std::uint16_t weights[2][4];
    RandomWeights(random, weights[0], weights[1]);
    const std::uint16_t upperWeights[4] = {weights[0][0], weights[0][0], weights[0][0], weights[0][0]};
    const std::uint16_t lowerWeights[4] = {weights[1][0], weights[1][0], weights[1][0], weights[1][0]};
    std::vector<std::uint32_t> output(upper.size() + 1, 0xA5A5A5A5);
    BuildBody<KernelSlot::MixPixelRows>()(upper.data(), lower.data(), upperWeights[0], lowerWeights[0], count,
                                               output.data());
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(output[i], Mixed(upper[i], lower[i], upperWeights, lowerWeights))
          << "weights " << upperWeights[0] << ", " << lowerWeights[0] << ", " << count << ": " << i;
    }
    EXPECT_EQ(output.back(), 0xA5A5A5A5u) << "written past count " << count;
  }
}

// One channel's weights for the mix of two rows in one pass in both forms, as a stretch makes them
// from a position's weight w of 0 to 255 (0 and 255 on a pixel): plain, 255 - w and w with 256 and
// 0 on a pixel; and as a pair, 255 - w | w << 8, rounded by 255 on a pixel and by 0 elsewhere.
struct AcrossRowsWeights {
  std::uint16_t first, second, pair, rounding;
};
AcrossRowsWeights WeightsAt(std::uint32_t w) {
  return {static_cast<std::uint16_t>(w == 0 ? 256 : 255 - w), static_cast<std::uint16_t>(w == 255 ? 256 : w),
          static_cast<std::uint16_t>((255 - w) | w << 8), static_cast<std::uint16_t>(w == 0 || w == 255 ? 255 : 0)};
}
AcrossRowsWeights RandomAcrossRowsWeights(std::mt19937& random) {
  const std::uint32_t kind = random() % 4;
  return WeightsAt(kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
}

// A row's columns' weights in both forms, four channels each.
struct AcrossRowsColumns {
  std::vector<std::uint16_t> first, second, pairs, roundings;

  explicit AcrossRowsColumns(std::size_t count)
      : first(4 * count), second(4 * count), pairs(4 * count), roundings(4 * count) {}
  void Set(std::size_t k, AcrossRowsWeights weights) {
    first[k] = weights.first;
    second[k] = weights.second;
    pairs[k] = weights.pair;
    roundings[k] = weights.rounding;
  }
};

// (first * a + second * b + r) >> 8 on each channel, the weights and rounding as the kernel takes them.
std::uint32_t MixedRounded(std::uint32_t a, std::uint32_t b, const std::uint16_t* pairWeights,
                           const std::uint16_t* roundings) {
  std::uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t first = pairWeights[c] & 255, second = pairWeights[c] >> 8;
    result |= ((((a >> 8 * c) & 0xFF) * first + ((b >> 8 * c) & 0xFF) * second + roundings[c]) >> 8) << 8 * c;
  }
  return result;
}

// Both rows mixed along at the same columns, then across: the one-pass kernel against the two
// passes written out, at random and at rising columns (a stretch down by about two and five).
TEST_P(PixelRowKernels, AcrossRowsOfPairsEachPixelMixesItsFourPixels) {
  std::mt19937 random(23);
  constexpr float kRandomColumns = -1.0f;
  for (const float step : {kRandomColumns, 0.0f, 1.0f, 2.0f, 2.003f, 2.2f, 5.1f}) {
    for (int count = 0; count <= 40; ++count) {
      const int width = step == kRandomColumns ? 41 : static_cast<int>(float(count) * step) + 3;
      std::vector<std::int32_t> columns(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        columns[i] = step == kRandomColumns ? static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(width - 1))
                                            : static_cast<std::int32_t>(float(i) * step);
      }
      std::vector<std::uint32_t> upper(static_cast<std::size_t>(width)), lower(upper.size());
      for (std::size_t i = 0; i < upper.size(); ++i) {
        upper[i] = static_cast<std::uint32_t>(random());
        lower[i] = static_cast<std::uint32_t>(random());
      }
      AcrossRowsColumns weights(columns.size());
      for (std::size_t k = 0; k < weights.pairs.size(); ++k) weights.Set(k, RandomAcrossRowsWeights(random));
      const AcrossRowsWeights row = RandomAcrossRowsWeights(random);
      const std::uint16_t rowPairs[4] = {row.pair, row.pair, row.pair, row.pair};
      const std::uint16_t rowRoundings[4] = {row.rounding, row.rounding, row.rounding, row.rounding};
      std::vector<std::uint32_t> output(columns.size() + 1, 0xA5A5A5A5);
      BuildBody<KernelSlot::MixPixelPairsAcrossRows>()(
          upper.data(), lower.data(), columns.data(), weights.first.data(), weights.second.data(),
          weights.pairs.data(), weights.roundings.data(), row.first, row.second, row.pair, row.rounding, count,
          output.data());
      for (int i = 0; i < count; ++i) {
        const std::int32_t c = columns[i];
        const std::uint16_t* pairs = &weights.pairs[4 * i];
        const std::uint16_t* roundings = &weights.roundings[4 * i];
        const std::uint32_t top = MixedRounded(upper[c], upper[c + 1], pairs, roundings);
        const std::uint32_t bottom = MixedRounded(lower[c], lower[c + 1], pairs, roundings);
        ASSERT_EQ(output[i], MixedRounded(top, bottom, rowPairs, rowRoundings))
            << "step " << step << ", row weights " << row.pair << " rounded by " << row.rounding << ", " << count
            << ": " << i;
      }
      EXPECT_EQ(output.back(), 0xA5A5A5A5u) << "written past count " << count;
    }
  }
}

// Every weight a stretch makes, along (one per column) and across (one per call): each build's
// pixels against the mix written out on the plain weights and on the pairs, which must agree.
TEST_P(PixelRowKernels, AcrossRowsBothWeightFormsGiveTheSamePixels) {
  std::mt19937 random(29);
  constexpr int kCount = 256 + 3;
  std::vector<std::int32_t> columns(kCount);
  std::vector<std::uint32_t> upper(2 * kCount + 1), lower(upper.size());
  for (std::size_t i = 0; i < upper.size(); ++i) {
    // Black, white and any pixel, so that the ends of each channel's range are mixed too.
    const auto pixel = [&] {
      const std::uint32_t kind = random() % 3;
      return kind == 0 ? 0u : kind == 1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(random());
    };
    upper[i] = pixel();
    lower[i] = pixel();
  }
  AcrossRowsColumns weights(kCount);
  for (int i = 0; i < kCount; ++i) {
    columns[i] = 2 * i;
    for (int c = 0; c < 4; ++c) weights.Set(static_cast<std::size_t>(4 * i + c), WeightsAt((i + 64 * c) % 256));
  }
  std::vector<std::uint32_t> output(kCount);
  for (std::uint32_t w = 0; w < 256; ++w) {
    const AcrossRowsWeights row = WeightsAt(w);
    BuildBody<KernelSlot::MixPixelPairsAcrossRows>()(
        upper.data(), lower.data(), columns.data(), weights.first.data(), weights.second.data(),
        weights.pairs.data(), weights.roundings.data(), row.first, row.second, row.pair, row.rounding, kCount,
        output.data());
    const std::uint16_t rowFirst[4] = {row.first, row.first, row.first, row.first};
    const std::uint16_t rowSecond[4] = {row.second, row.second, row.second, row.second};
    const std::uint16_t rowPairs[4] = {row.pair, row.pair, row.pair, row.pair};
    const std::uint16_t rowRoundings[4] = {row.rounding, row.rounding, row.rounding, row.rounding};
    for (int i = 0; i < kCount; ++i) {
      const std::int32_t c = columns[i];
      const std::size_t k = static_cast<std::size_t>(4 * i);
      const std::uint32_t plain = Mixed(Mixed(upper[c], upper[c + 1], &weights.first[k], &weights.second[k]),
                                        Mixed(lower[c], lower[c + 1], &weights.first[k], &weights.second[k]),
                                        rowFirst, rowSecond);
      const std::uint32_t paired =
          MixedRounded(MixedRounded(upper[c], upper[c + 1], &weights.pairs[k], &weights.roundings[k]),
                       MixedRounded(lower[c], lower[c + 1], &weights.pairs[k], &weights.roundings[k]), rowPairs,
                       rowRoundings);
      ASSERT_EQ(plain, paired) << "row weight " << w << ", column " << i;
      ASSERT_EQ(output[i], plain) << "row weight " << w << ", column " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, PixelRowKernels, testing::Values(B::Sse2, B::Avx2, B::Avx512),
                         [](const testing::TestParamInfo<B>& info) {
                           return info.param == B::Sse2 ? "Sse2" : info.param == B::Avx2 ? "Avx2" : "Avx512";
                         });

}  // namespace
