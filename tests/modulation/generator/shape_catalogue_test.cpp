/*
 * Pins single values of the shared shape and step tables, the names given to selectors between
 * shapes, and the single build of the catalogue. Shapes hold 8192 entries per period and step
 * curves 1024, which is where indices such as 2048, 4096 and 1023 come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"

TEST(ShapeCatalogue, SpotValuesFollowTheFormulas) {
  const ShapeCatalogue& c = ShapeCatalogue::Get();
  for (int e = 0; e <= 15; ++e) {
    // This shape's edges ramp over 16 entries instead of jumping: entry 3 is 0.2, mirrored at 4092
    // and negated at 4099 and 8188.
    const float v = static_cast<float>(e / 15.0);
    EXPECT_EQ(c.Shapes[11][e], v) << e;
    EXPECT_EQ(c.Shapes[11][4095 - e], v) << e;
    EXPECT_EQ(c.Shapes[11][4096 + e], -v) << e;
    EXPECT_EQ(c.Shapes[11][8191 - e], -v) << e;
  }
  EXPECT_EQ(c.Shapes[11][16], 1.0f);
  EXPECT_EQ(c.Shapes[11][4112], -1.0f);
  // Noise: s1 = 2531011, s2 = s1 × 214013 + 2531011 mod 2^32.
  const std::uint32_t s1 = 2531011u;
  const std::uint32_t s2 = s1 * 214013u + 2531011u;
  // Takes the 15 bits above the low 16 and maps 0..32767 to −1..1; s1 gives 38, about −0.998.
  EXPECT_EQ(c.Shapes[14][0], static_cast<float>(((s1 >> 16) & 0x7FFF) * 2.0 / 32767.0 - 1.0));
  EXPECT_EQ(c.Shapes[14][1], static_cast<float>(((s2 >> 16) & 0x7FFF) * 2.0 / 32767.0 - 1.0));
  EXPECT_EQ(c.Shapes[15][1], static_cast<float>(((1111917978u ^ 0xCCDD1122u) % 1000000u) * 2e-6 - 1.0));
  EXPECT_EQ(c.Shapes[13][0], 1.0f);
  EXPECT_EQ(c.Shapes[13][4096], 0.0f);
  EXPECT_EQ(c.Shapes[12][2048], 1.0f);
  EXPECT_EQ(c.Shapes[12][6144], -1.0f);
  EXPECT_EQ(c.Steps[0][500], 1.0f);
  EXPECT_EQ(c.Steps[2][0], 1.0f);  // "Linear down" is "Linear up" reversed
  EXPECT_EQ(c.Steps[18][0], 1.0f);  // "Saw down" = 1 − "Saw"
  EXPECT_EQ(c.Steps[29][0], c.Steps[21][1023]);
  EXPECT_NEAR(c.Steps[22][511], std::pow(2.0 * 511 / 1023 - 0, 1.6) * (0.8 + 0.2 * 511 / 1023), 1e-6);
}

TEST(ShapeCatalogue, SymmetricShapesCrossZeroAndPeakAtTheQuarters) {
  const ShapeCatalogue& c = ShapeCatalogue::Get();
  for (int index : {0, 1, 2, 3, 4, 5, 9, 10}) {
    SCOPED_TRACE(c.Names[index]);
    const float* s = c.Shapes[index];
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[4096], 0.0f);
    for (int i = 0; i < 8192; ++i) {
      ASSERT_LE(s[i], s[2048]) << i;
      ASSERT_GE(s[i], s[6144]) << i;
    }
    EXPECT_EQ(s[6144], -s[2048]);
  }
}

TEST(ShapeCatalogue, ShapeNamesBetweenShapes) {
  const struct {
    double selector;
    const char* name;
  } rows[] = {{5.0, "Sine"},
              {5.25, "75% Sine, 25% Harmonics"},
              {15.0, "Mess"},
              {14.999, "Mess"},
              {-3.0, "Exponential"},
              {99.0, "Mess"},
              {NAN, "Exponential"}};
  for (const auto& row : rows) {
    // The selector's fraction is the share of the next shape, so 5.25 names 25% of shape 6.
    // Selectors outside 0..15 go to the nearest end, NaN goes to shape 0, and 14.999 already
    // counts as the last shape alone.
    EXPECT_EQ(YSignalGenerator::GetShapeName(row.selector), YString::Literal(row.name)) << row.selector;
  }
}

TEST(ShapeCatalogueThreads, TwoGeneratorsOnTwoThreadsBuildOneCatalogue) {
  std::thread first([] { YSignalGenerator g; });
  std::thread second([] { YSignalGenerator g; });
  first.join();
  second.join();
  // The count is for the whole process, so it stays 1 even when earlier tests have already built
  // the catalogue.
  EXPECT_EQ(ShapeCatalogue::GetBuildCount(), 1);
}
