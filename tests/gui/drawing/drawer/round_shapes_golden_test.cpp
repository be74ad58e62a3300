/*
 * Paints the round shapes sheet into a bitmap and compares it with the golden image
 * drawer_round_shapes.
 */
#include <gtest/gtest.h>

#include "tests/gui/drawing/drawer/RoundShapesSheet.h"
#include "tests/support/GoldenImages.h"

namespace {

TEST(DrawerGolden, RoundShapesGradientsAndFrameShapes) {
  YBitmap sheet(RoundShapesSheet::kSize);
  RoundShapesSheet::Paint(sheet);
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_round_shapes");
}

}  // namespace
