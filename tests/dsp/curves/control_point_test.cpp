// Control point defaults, shape copies and the curvature texts of the graph editor.

#include <gtest/gtest.h>

#include "dsp/curves/YControlPoint.h"
#include "support/StringPrinting.h"

namespace {

TEST(ControlPoint, StartsAndInitsWithTheDefaultShape) {
  YControlPoint point;
  EXPECT_EQ(point.Flags, 0x8C);
  EXPECT_EQ(point.Type, 1);
  EXPECT_EQ(point.SmoothingType, 0);
  // These fields are moved off their defaults first, so the checks after Init show that it resets
  // them and does not merely leave the constructor's values.
  point.Flags = 0x13;
  point.Type = 9;
  point.SmoothX1 = 0.4;
  point.CurvatureX = 0.5;
  point.Init(0.25, 0.75, -0.5);
  EXPECT_EQ(point.X, 0.25);
  EXPECT_EQ(point.Y, 0.75);
  EXPECT_EQ(point.Curvature, -0.5);
  EXPECT_EQ(point.Flags, 0x8C);
  EXPECT_EQ(point.Type, 1);
  EXPECT_EQ(point.SmoothX1, 0.0);
  EXPECT_EQ(point.CurvatureX, 0.0);
}

TEST(ControlPoint, CopyShapeTakesTypesAndShapeBitsOnly) {
  YControlPoint source;
  source.Init(0.9, 0.9, 0.9);
  source.Type = 12;
  source.SmoothingType = 1;
  // The target starts with three other bits. Afterwards LockSides has come from the source,
  // Proportional and IntegralCurvature are cleared because the source lacks them, Selected stays,
  // and FixedX does not cross over.
  source.Flags = YControlPoint::LockSides | YControlPoint::FixedX;
  YControlPoint point;
  point.Init(0.1, 0.2, 0.3);
  point.Flags = YControlPoint::Proportional | YControlPoint::IntegralCurvature | YControlPoint::Selected;
  point.CopyShape(source);
  EXPECT_EQ(point.Type, 12);
  EXPECT_EQ(point.SmoothingType, 1);
  EXPECT_EQ(point.Flags, YControlPoint::LockSides | YControlPoint::Selected);
  EXPECT_EQ(point.X, 0.1);
  EXPECT_EQ(point.Curvature, 0.3);
}

struct TextRow {
  std::int32_t type;
  double curvature;
  double curvatureX;
  bool integral;
  const char* expected;
};

// PrintToString finds this overload through the row's namespace, so a failure trace shows the
// inputs and not raw bytes.
void PrintTo(const TextRow& row, std::ostream* os) {
  *os << "type " << row.type << " c " << row.curvature << " cx " << row.curvatureX << (row.integral ? " integral" : "");
}

TEST(ControlPoint, CurvatureTexts) {
  const TextRow rows[] = {
      {0, -0.35, 0.0, true, "-35%"},
      {1, 0.125, 0.0, true, "12%"},  // ties go to even
      {5, 0.375, 0.0, true, "38%"},
      {3, -0.25, 0.5, true, "50% x -25%"},
      {9, 0.5, 0.0, true, "16 pulses"},
      {9, 0.1, 0.0, true, "1 pulse"},
      {9, 0.1, 0.0, false, "1 pulse"},
      {8, -0.25, 0.0, true, "4 stairs"},
      {10, 0.0, 0.0, true, "1 tooth"},
      {10, 0.3, 0.0, false, "6 teeth"},  // 5.76 rounded
      {11, 1.0, 0.0, true, "64 triangles"},
      {12, 0.2, 0.0, true, "3 waves"},   // 2.56 + 0.5 floored
      {12, 0.15, 0.0, false, "1 wave"},  // 1.44 rounded
      {6, 0.5, 0.0, true, ""},
      {7, 0.5, 0.0, true, ""},
      {13, 0.5, 0.0, true, ""},
  };
  // The counted rows fit 64 times the squared curvature, with at least one item: -0.25 gives 4,
  // 0.5 gives 16 and 0 still gives 1.
  for (const TextRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    YControlPoint point;
    point.Type = row.type;
    point.Curvature = row.curvature;
    point.CurvatureX = row.curvatureX;
    // A new point has the integral flag set, so only the fractional rows touch it. The complement
    // is an int, and the cast brings it back to the width of Flags.
    if (!row.integral) point.Flags &= static_cast<std::uint8_t>(~YControlPoint::IntegralCurvature);
    EXPECT_EQ(Printable(point.GetCurvatureText()), row.expected);
  }
}

}  // namespace
