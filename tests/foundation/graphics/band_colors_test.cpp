/*
 * Pins the band colour table channel by channel, so a changed entry is reported with its band.
 */
#include "foundation/graphics/BandColors.h"

#include <gtest/gtest.h>

namespace {

TEST(BandColors, TenOpaqueColoursWithBand6ReddishAndTheLastTwoRepeatingTheFirst) {
  struct Row {
    int red, green, blue;
  };
  const Row rows[kBandColorCount] = {{60, 0, 120}, {0, 15, 60},   {0, 120, 120}, {0, 60, 15}, {60, 120, 0},
                                     {60, 45, 0},  {120, 0, 2},   {60, 0, 45},   {60, 0, 120}, {0, 15, 60}};
  for (int band = 0; band < kBandColorCount; ++band) {
    const YColor color = BandColors()[band];
    EXPECT_EQ(color.r, rows[band].red) << band;
    EXPECT_EQ(color.g, rows[band].green) << band;
    EXPECT_EQ(color.b, rows[band].blue) << band;
    EXPECT_EQ(color.a, 255) << band;
  }
  // Equal addresses show that repeated calls return a reference to the same table and do not build
  // a copy.
  EXPECT_EQ(&BandColors(), &BandColors()) << "one table";
}

}  // namespace
