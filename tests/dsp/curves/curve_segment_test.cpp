// Every segment class against its own GetValue: the four kernel paths, the derivatives and the ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "EnvelopePoints.h"
#include "dsp/curves/YBezierSegment.h"
#include "dsp/curves/YConstantSegment.h"
#include "dsp/curves/YCubicSegment.h"
#include "dsp/curves/YDoublePowerSegment.h"
#include "dsp/curves/YDoubleQuarticSegment.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "dsp/curves/YLinearSegment.h"
#include "dsp/curves/YPowerSegment.h"
#include "dsp/curves/YPulsesSegment.h"
#include "dsp/curves/YQuadraticSegment.h"
#include "dsp/curves/YQuarticSegment.h"
#include "dsp/curves/YSawSegment.h"
#include "dsp/curves/YSinesSegment.h"
#include "dsp/curves/YStairsSegment.h"
#include "dsp/curves/YTrianglesSegment.h"

namespace {

// Default flags with the integral bit cleared, so a shape's item count may keep its fraction.
constexpr std::uint8_t kFractional = YControlPoint::DefaultFlags & ~YControlPoint::IntegralCurvature;

// How DerivativesFollowTheirRule judges a row: Zero demands exactly 0, the other two are held
// against a central difference, Analytic with a tolerance a hundred times tighter than Difference.
enum class Derivative { Zero, Analytic, Difference };

struct SegmentRow {
  const char* name;
  // A type_info cannot be copied, but the object typeid yields lives until the program ends, so a
  // reference in a static table stays valid.
  const std::type_info& expectedClass;
  PointSpec start;
  double endY;
  Derivative derivative;
  bool joinsEnds;  // runs from P.y to Q.y
};

void PrintTo(const SegmentRow& row, std::ostream* os) {
  *os << row.name << " (type " << row.start.type << ", c " << row.start.curvature << ", cx " << row.start.curvatureX << ")";
}

// The segments between two points from 0.2 to 0.9, as the curve builds them.
const SegmentRow kRows[] = {
    {"flat pair", typeid(YConstantSegment), {0.2, 0.6, 0, 0.5}, 0.6, Derivative::Zero, true},
    {"straight", typeid(YLinearSegment), {0.2, 0.3, 1}, 0.8, Derivative::Analytic, true},
    {"quadratic", typeid(YQuadraticSegment), {0.2, 0.3, 0, 0.6}, 0.8, Derivative::Analytic, true},
    {"quadratic, negative", typeid(YQuadraticSegment), {0.2, 0.8, 0, -0.4}, 0.25, Derivative::Analytic, true},
    {"quartic", typeid(YQuarticSegment), {0.2, 0.3, 1, 0.5}, 0.8, Derivative::Analytic, true},
    {"quartic, negative", typeid(YQuarticSegment), {0.2, 0.8, 1, -0.7}, 0.3, Derivative::Analytic, true},
    {"power", typeid(YPowerSegment), {0.2, 0.3, 2, 0.4}, 0.8, Derivative::Difference, true},
    {"power, negative", typeid(YPowerSegment), {0.2, 0.7, 2, -0.3}, 0.2, Derivative::Difference, true},
    {"bezier", typeid(YBezierSegment), {0.2, 0.3, 3, -0.25, 0.5}, 0.8, Derivative::Difference, true},
    {"bezier, linear x", typeid(YBezierSegment), {0.2, 0.3, 3, 0.7, 0.0}, 0.8, Derivative::Difference, true},
    {"double quartic", typeid(YDoubleQuarticSegment), {0.2, 0.3, 4, 0.6}, 0.8, Derivative::Difference, true},
    {"double power", typeid(YDoublePowerSegment), {0.2, 0.8, 5, -0.5}, 0.3, Derivative::Difference, true},
    {"cubic", typeid(YCubicSegment), {0.2, 0.3, 7}, 0.8, Derivative::Analytic, true},
    {"stairs", typeid(YStairsSegment), {0.2, 0.3, 8, 0.5}, 0.8, Derivative::Zero, false},
    {"stairs, fractional count", typeid(YStairsSegment), {0.2, 0.3, 8, 0.3, 0.0, kFractional}, 0.8, Derivative::Zero, false},
    {"pulses", typeid(YPulsesSegment), {0.2, 0.3, 9, 0.4}, 0.8, Derivative::Zero, false},
    {"pulses, negative", typeid(YPulsesSegment), {0.2, 0.3, 9, -0.3}, 0.8, Derivative::Zero, false},
    {"saw", typeid(YSawSegment), {0.2, 0.3, 10, 0.5}, 0.8, Derivative::Difference, false},
    {"saw, falling", typeid(YSawSegment), {0.2, 0.3, 10, -0.5}, 0.8, Derivative::Difference, false},
    {"triangles", typeid(YTrianglesSegment), {0.2, 0.3, 11, 0.35}, 0.8, Derivative::Difference, false},
    {"sines", typeid(YSinesSegment), {0.2, 0.3, 12, 0.5}, 0.8, Derivative::Difference, false},
    {"sines, falling", typeid(YSinesSegment), {0.2, 0.3, 12, -0.25}, 0.8, Derivative::Difference, false},
};

// Must equal the x of each row's start point, because the tests compute their sample positions
// from it.
constexpr double kStartX = 0.2;
constexpr double kEndX = 0.9;
// 257 is prime, so no interior sample i/257 falls on a boundary k/n of a shape with n below 257
// equal items. It also leaves one element over after blocks of 2, 4, 8 or 16.
constexpr int kSamples = 257;

// Whether the curve jumps within width of x, where rounding of x may land on either side.
bool NearJump(const YCurveSegment& segment, double x, double width) {
  // A steep slope counts as a jump too: with a width of 1e-6 the limit is reached at a slope of
  // about 500.
  return std::fabs(segment.GetValue(x + width) - segment.GetValue(x - width)) > 1e-3;
}

bool Close(double actual, double expected, double tolerance) {
  // The tolerance is absolute for expected values up to 1 in magnitude and relative above that. A
  // NaN fails the comparison and so is reported.
  return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

// Builds a two-point envelope from the row and hands out the segment between the points. The
// segment belongs to curve, so the reference is good only while curve is neither rebuilt nor
// destroyed.
class CurveSegments : public testing::TestWithParam<SegmentRow> {
 protected:
  void SetUp() override {
    const SegmentRow& row = GetParam();
    SetPoints(envelope, {row.start, {kEndX, row.endY}});
    // The first flag takes the stored points instead of parameter-driven ones, the second forces a
    // build even if the envelope looks unchanged.
    curve.Build(envelope, true, true);
    // Two points give a run before the first, the segment under test at index 1, and a run after
    // the last.
    ASSERT_EQ(curve.GetSegmentCount(), 3);
  }
  const YCurveSegment& Segment() const { return curve.GetSegment(1); }

  YEnvelope envelope;
  YEnvelopeCurve curve;
};

// The segment is reached through a base reference, and typeid reports the class of the actual
// object.
TEST_P(CurveSegments, IsTheClassOfItsType) { EXPECT_EQ(typeid(Segment()), GetParam().expectedClass); }

TEST_P(CurveSegments, KernelPathsEqualGetValue) {
  const YCurveSegment& segment = Segment();
  EXPECT_EQ(segment.End, kEndX);
  // Dividing by the sample count leaves the last sample one step short of kEndX, at about 0.8973,
  // so all samples lie inside the segment.
  const double step = (kEndX - kStartX) / kSamples;
  std::vector<double> positions(kSamples);
  std::vector<float> floatPositions(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    positions[i] = kStartX + i * step;
    floatPositions[i] = static_cast<float>(positions[i]);
  }
  std::vector<double> filled(kSamples);
  std::vector<double> mapped(kSamples);
  std::vector<float> filledFloats(kSamples);
  std::vector<float> mappedFloats(kSamples);
  segment.FillDouble(filled.data(), kStartX, step, kSamples);
  segment.MapDouble(mapped.data(), positions.data(), kSamples);
  segment.FillFloat(filledFloats.data(), kStartX, step, kSamples);
  segment.MapFloat(mappedFloats.data(), floatPositions.data(), kSamples);
  int compared = 0;
  for (int i = 0; i < kSamples; ++i) {
    const double x = positions[i];
    const double expected = segment.GetValue(x);
    // MapDouble and GetValue receive the very same double, so even samples beside a jump must
    // agree.
    EXPECT_TRUE(Close(mapped[i], expected, 1e-12)) << i << ": " << mapped[i] << " " << expected;
    // FillDouble works out its own positions from start and step. Its x may differ in the last
    // bits and land on the other side of a jump.
    if (!NearJump(segment, x, 1e-12)) {
      EXPECT_TRUE(Close(filled[i], expected, 1e-12)) << i << ": " << filled[i] << " " << expected;
    }
    // Rounding a position near 0.9 to float moves it by up to 3e-8, well within this wider margin.
    if (NearJump(segment, x, 1e-6)) continue;
    ++compared;
    EXPECT_TRUE(Close(filledFloats[i], expected, 1e-5)) << i << ": " << filledFloats[i] << " " << expected;
    // The expected value is taken at the rounded position, the one MapFloat was given. Using x
    // would add the slope times the rounding error.
    EXPECT_TRUE(Close(mappedFloats[i], segment.GetValue(floatPositions[i]), 1e-5)) << i << ": " << mappedFloats[i];
  }
  // At least 232 of the 257 samples must have been compared, so the jump filter cannot quietly
  // empty the test.
  EXPECT_GT(compared, kSamples * 9 / 10);
}

TEST_P(CurveSegments, DerivativesFollowTheirRule) {
  const YCurveSegment& segment = Segment();
  // Starts and stops eight samples from the ends, so x - h and x + h stay inside the segment.
  for (int i = 8; i < kSamples - 8; i += 8) {
    const double x = kStartX + (kEndX - kStartX) * i / kSamples;
    SCOPED_TRACE(x);
    const double left = segment.GetLeftDerivative(x);
    const double right = segment.GetRightDerivative(x);
    switch (GetParam().derivative) {
      case Derivative::Zero:
        // No jump filter here: stairs, pulses and constants must report exactly 0 at whichever
        // sample is asked.
        EXPECT_EQ(left, 0.0);
        EXPECT_EQ(right, 0.0);
        break;
      case Derivative::Analytic:
      case Derivative::Difference: {
        // Across a jump the difference quotient is huge and says nothing about the slope. The
        // continue belongs to the for loop and moves on to the next sample.
        if (NearJump(segment, x, 1e-5)) continue;
        const double h = 1e-6;
        const double central = (segment.GetValue(x + h) - segment.GetValue(x - h)) / (2 * h);
        const double tolerance = GetParam().derivative == Derivative::Analytic ? 1e-6 : 1e-4;
        // The tolerance grows with the slope: at a slope of 4 an Analytic row may be off by 5e-6,
        // a Difference row by 5e-4.
        EXPECT_NEAR(left, central, tolerance * (1.0 + std::fabs(central)));
        EXPECT_NEAR(right, central, tolerance * (1.0 + std::fabs(central)));
        break;
      }
    }
  }
}

TEST_P(CurveSegments, ShapesOfTheFirstTypesRunFromPToQ) {
  if (!GetParam().joinsEnds) return;  // the repeating shapes end where their items leave them
  const YCurveSegment& segment = Segment();
  EXPECT_NEAR(segment.GetValue(kStartX), GetParam().start.y, 1e-9);
  // The segment is asked directly, so the value at kEndX is its own and not that of the segment
  // that follows it in the curve.
  EXPECT_NEAR(segment.GetValue(kEndX), GetParam().endY, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, CurveSegments, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SegmentRow>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             // Test names may not contain spaces or commas, so "quartic, negative"
                             // becomes "quarticnegative". Row names must still differ after this.
                             // The cast matters because isalnum is undefined for negative values.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST(CurveSegmentShapes, RepeatingShapesKeepTheirLevels) {
  YEnvelope envelope;
  YEnvelopeCurve curve;
  // Each call rebuilds the one shared curve, so a returned reference is good only until the next
  // call. The spelled-out return type is needed: a deduced one would drop the reference.
  const auto segmentOf = [&](PointSpec start) -> const YCurveSegment& {
    SetPoints(envelope, {start, {1.0, 1.0}});
    curve.Build(envelope, true, true);
    return curve.GetSegment(1);
  };
  // Four stairs of a quarter each, never reaching Q.y.
  const YCurveSegment& stairs = segmentOf({0.0, 0.0, 8, -0.25});
  // 64 times 0.25 squared makes four stairs. At 0.3 the level is floor(1.2) / 4 = 0.25, and at
  // 0.99 it is still 0.75.
  for (const double x : {0.1, 0.3, 0.6, 0.99}) EXPECT_DOUBLE_EQ(stairs.GetValue(x), std::floor(x * 4) / 4) << x;
  // Without curvature one pulse: P.y then Q.y; with the count fractional P.y throughout.
  const YCurveSegment& pulse = segmentOf({0.0, 0.0, 9});
  EXPECT_EQ(pulse.GetValue(0.25), 0.0);
  EXPECT_EQ(pulse.GetValue(0.75), 1.0);
  // This call rebuilds the curve, so pulse must not be used after it.
  EXPECT_EQ(segmentOf({0.0, 0.0, 9, 0.0, 0.0, kFractional}).GetValue(0.75), 0.0);
  // Raised pulses start with Q.y.
  EXPECT_EQ(segmentOf({0.0, 0.0, 9, 0.2}).GetValue(0.01), 1.0);
  // Triangles and sines of one item end at Q.y; without the integral flag they stay at P.y.
  EXPECT_NEAR(segmentOf({0.0, 0.0, 11}).GetValue(1.0), 1.0, 1e-12);
  EXPECT_NEAR(segmentOf({0.0, 0.0, 12}).GetValue(0.5), 0.5, 1e-12);
  EXPECT_NEAR(segmentOf({0.0, 0.0, 12, 0.0, 0.0, kFractional}).GetValue(0.7), 0.0, 1e-12);
  // A falling saw starts at Q.y.
  EXPECT_NEAR(segmentOf({0.0, 0.0, 10, -0.5}).GetValue(0.0), 1.0, 1e-12);
  // A one-item stairs segment is a constant.
  EXPECT_EQ(typeid(segmentOf({0.0, 0.2, 8, 0.1})), typeid(YConstantSegment));
}

TEST(CurveSegmentShapes, NarrowQuarticsUseTheSmallestWidth) {
  // Built directly, without an envelope. At the right point only 1e-7 / 1e-5 = 0.01 of the floor
  // width has been covered, and the end value is reached at 0.5 + 1e-5.
  const YQuarticSegment narrow(YCurvePoint{0.5, 0.0}, YCurvePoint{0.5 + 1e-7, 1.0}, 0.5);
  // Over the floor width of 1e-5 the shape has only begun.
  EXPECT_LT(narrow.GetValue(0.5 + 1e-7), 0.1);
  EXPECT_NEAR(narrow.GetValue(0.5 + 1e-5), 1.0, 1e-9);
}

}  // namespace
