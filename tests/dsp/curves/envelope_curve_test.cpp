// Compiling envelopes into curves: the build rules, evaluation with the cursor, block fills and
// what a broken or hostile envelope gets.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "EnvelopePoints.h"
#include "dsp/curves/EvaluateBreakpointCurve.h"
#include "dsp/curves/YConstantSegment.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "support/ExpectException.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The slope of the curve just left and right of x.
double SlopeLeft(YEnvelopeCurve& curve, double x) { return (curve.GetValue(x) - curve.GetValue(x - 1e-7)) * 1e7; }
double SlopeRight(YEnvelopeCurve& curve, double x) { return (curve.GetValue(x + 1e-7) - curve.GetValue(x)) * 1e7; }

TEST(EnvelopeCurve, EmptyAndSinglePointEnvelopesAreConstant) {
  YEnvelope envelope;
  envelope.MinY = -1.0;
  envelope.MaxY = 3.0;
  YEnvelopeCurve curve;
  EXPECT_TRUE(curve.Build(envelope, false, false));
  ASSERT_EQ(curve.GetSegmentCount(), 1);
  for (const double x : {-5.0, 0.0, 0.5, 7.0}) EXPECT_EQ(curve.GetValue(x), 1.0) << x;

  // One point gives its stored value, also when a parameter drives it.
  SetPoints(envelope, {{0.3, 0.25}});
  envelope.Flags |= YEnvelope::PointParameters;
  envelope.KeepSnapshot();
  envelope.Snapshot[0].Y = 0.9;
  EXPECT_TRUE(curve.Build(envelope, false, false));
  for (const double x : {-5.0, 0.3, 7.0}) EXPECT_EQ(curve.GetValue(x), 0.25) << x;
}

TEST(EnvelopeCurve, SegmentRunOfPointsWithSteps) {
  YEnvelope envelope;
  SetPoints(envelope, {{0.1, 0.2}, {0.5, 0.2, 0, 0.5}, {0.5, 0.9}, {0.8, 0.4}});
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  ASSERT_EQ(curve.GetSegmentCount(), 5);
  const double ends[] = {0.1, 0.5, 0.5, 0.8, YEnvelopeCurve::FarEnd};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(curve.GetSegment(i).End, ends[i]) << i;
  struct Row {
    double x;
    double expected;
  };
  // Before the first point its value, a flat pair, a vertical step at 0.5, a line, the last value.
  for (const Row row : {Row{-1.0, 0.2}, Row{0.1, 0.2}, Row{0.3, 0.2}, Row{0.5 - 1e-12, 0.2}, Row{0.5, 0.9},
                        Row{0.65, 0.65}, Row{0.8, 0.4}, Row{5.0, 0.4}}) {
    EXPECT_NEAR(curve.GetValue(row.x), row.expected, 1e-12) << row.x;
  }
  // Walking back moves the cursor back.
  EXPECT_EQ(curve.GetCursor(), 4);
  EXPECT_NEAR(curve.GetValue(0.2), 0.2, 1e-12);
  EXPECT_EQ(curve.GetCursor(), 1);
  EXPECT_EQ(curve.GetLastX(), 0.2);
}

TEST(EnvelopeCurve, SmoothOneJoinsFlatBetweenSmoothSegmentsAndTakesNeighbourSlopes) {
  YEnvelope envelope;
  SetPoints(envelope, {{0.0, 0.0}, {0.25, 0.5, 6}, {0.5, 1.0, 6}, {0.75, 0.2, 1}, {1.0, 0.6}});
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  // The line into the first smooth point keeps its slope 2 across the joint.
  EXPECT_NEAR(SlopeRight(curve, 0.25), 2.0, 1e-4);
  // Between the two smooth segments the joint is flat.
  EXPECT_NEAR(SlopeLeft(curve, 0.5), 0.0, 1e-4);
  EXPECT_NEAR(SlopeRight(curve, 0.5), 0.0, 1e-4);
  // Into the line after them the slope of that line.
  EXPECT_NEAR(SlopeLeft(curve, 0.75), 1.6, 1e-4);
  EXPECT_NEAR(curve.GetValue(0.5), 1.0, 1e-12);
}

TEST(EnvelopeCurve, SmoothTwoAveragesOnlyAboveTheLowerNeighbour) {
  YEnvelope envelope;
  YEnvelopeCurve curve;
  SetPoints(envelope, {{0.0, 0.0, 7}, {0.25, 0.5, 7}, {0.5, 0.75, 7}, {1.0, 0.0}});
  curve.Build(envelope, false, false);
  // Point 0.25: neighbours 0 and 0.75; it lies above the lower one: ((0.25 / 0.25) + (0.5 / 0.25)) / 2 = 1.5.
  EXPECT_NEAR(SlopeRight(curve, 0.25), 1.5, 1e-4);
  EXPECT_NEAR(SlopeLeft(curve, 0.25), 1.5, 1e-4);
  // Point 0.5 lies above both: ((-0.75 / 0.5) + (0.25 / 0.25)) / 2 = -0.25.
  EXPECT_NEAR(SlopeLeft(curve, 0.5), -0.25, 1e-4);
  // The first point uses itself as its neighbour: flat.
  EXPECT_NEAR(SlopeRight(curve, 0.0), 0.0, 1e-4);

  // A point at or below its lower neighbour is flat.
  SetPoints(envelope, {{0.0, 0.5, 7}, {0.5, 0.2, 7}, {1.0, 0.9}});
  curve.Build(envelope, false, false);
  EXPECT_NEAR(SlopeLeft(curve, 0.5), 0.0, 1e-4);
  EXPECT_NEAR(SlopeRight(curve, 0.5), 0.0, 1e-4);
}

TEST(EnvelopeCurve, SmoothingWindowsRoundCornersAndLeaveFlatRunsAlone) {
  YEnvelope envelope;
  YEnvelopeCurve curve;
  for (const std::int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // A corner at 0.5 smoothed over half of each side: the window is 0.375 to 0.625.
    SetPoints(envelope, {{0.0, 0.0}, {0.5, 1.0, 1, 0.0, 0.0, YControlPoint::DefaultFlags, 0.5, 0.0, mode}, {1.0, 0.0}});
    curve.Build(envelope, false, false);
    ASSERT_EQ(curve.GetSegmentCount(), 5);
    EXPECT_EQ(curve.GetSegment(1).End, 0.375);
    EXPECT_EQ(curve.GetSegment(2).End, 0.625);
    EXPECT_NEAR(curve.GetValue(0.375), 0.75, 1e-12);
    EXPECT_NEAR(curve.GetValue(0.625), 0.75, 1e-12);
    EXPECT_LT(curve.GetValue(0.5), 0.95);
    EXPECT_NEAR(SlopeLeft(curve, 0.375), 2.0, 1e-4);
    EXPECT_NEAR(SlopeRight(curve, 0.625), -2.0, 1e-4);
    // Without Proportional the window reaches the midpoints; LockSides off takes SmoothX2.
    const std::uint8_t sides = YControlPoint::IntegralCurvature;
    SetPoints(envelope, {{0.0, 0.0}, {0.2, 1.0, 1, 0.0, 0.0, sides, 1.0, 0.5, mode}, {1.0, 0.0}});
    curve.Build(envelope, false, false);
    EXPECT_EQ(curve.GetSegment(1).End, 0.1);
    EXPECT_DOUBLE_EQ(curve.GetSegment(2).End, 0.4);
  }
  // Inside a flat run there is nothing to round.
  SetPoints(envelope, {{0.0, 0.5}, {0.5, 0.5, 1, 0.0, 0.0, YControlPoint::DefaultFlags, 1.0}, {1.0, 0.5}});
  curve.Build(envelope, false, false);
  EXPECT_EQ(curve.GetSegmentCount(), 4);
}

// A shifted build gives what an offset and scaled copy of the envelope compiles to, for every kind
// of contents, and leaves the next plain build to compile the envelope itself.
TEST(EnvelopeCurve, AShiftedBuildEqualsTheBuildOfAShiftedCopy) {
  const std::uint8_t sides = YControlPoint::IntegralCurvature;
  const std::vector<std::function<void(YEnvelope&)>> contents = {
      [](YEnvelope& e) { SetPoints(e, {}); },
      [](YEnvelope& e) { SetPoints(e, {{0.3, 0.25}}); },
      [](YEnvelope& e) { SetPoints(e, {{0.0, 0.0}, {0.4, 0.8, 3, 0.6}, {1.0, 0.2}}); },
      [](YEnvelope& e) {
        SetPoints(e, {{0.0, 0.0}, {0.5, 1.0, 1, 0.0, 0.0, YControlPoint::DefaultFlags, 0.5, 0.0, 1}, {1.0, 0.0}});
      },
      [sides](YEnvelope& e) {
        SetPoints(e, {{0.0, 0.1}, {0.2, 1.0, 1, 0.0, 0.0, sides, 1.0, 0.5, 0}, {0.6, 0.4, 8, 4.0}, {1.0, 0.9}});
      },
  };
  const double shifts[][2] = {{0.25, 1.0}, {-0.1, 0.5}, {0.0, 2.0}};
  for (std::size_t c = 0; c < contents.size(); ++c) {
    for (const auto& [shift, scale] : shifts) {
      SCOPED_TRACE(testing::Message() << c << " " << shift << " " << scale);
      YEnvelope envelope;
      envelope.MinY = -1.0;
      envelope.MaxY = 3.0;
      contents[c](envelope);
      YEnvelope copy;
      copy.Assign(envelope);
      copy.Offset(0.0, shift, true);
      copy.ScaleY(scale, true);
      YEnvelopeCurve expected;
      expected.Build(copy, false, true);
      YEnvelopeCurve shifted;
      shifted.BuildShifted(envelope, shift, scale);
      ASSERT_EQ(shifted.GetSegmentCount(), expected.GetSegmentCount());
      for (int i = -8; i <= 136; ++i) {
        const double x = i / 128.0;
        EXPECT_EQ(shifted.GetValue(x), expected.GetValue(x)) << x;
      }
      YEnvelopeCurve plain;
      plain.Build(envelope, false, true);
      EXPECT_TRUE(shifted.Build(envelope, false, false));
      for (const double x : {0.1, 0.5, 0.9}) EXPECT_EQ(shifted.GetValue(x), plain.GetValue(x)) << x;
    }
  }
}

TEST(EnvelopeCurve, ZeroTailStart) {
  YEnvelope envelope;
  YEnvelopeCurve curve;
  SetPoints(envelope, {{0.0, 0.5}, {0.4, 0.0}, {0.7, 0.0}, {1.0, 0.0}});
  curve.Build(envelope, false, false);
  EXPECT_EQ(curve.GetZeroTailStart(), 0.4);
  // A smoothed first zero point: the tail starts at the right end of its window.
  SetPoints(envelope, {{0.0, 0.5}, {0.4, 0.0, 1, 0.0, 0.0, YControlPoint::DefaultFlags, 0.5}, {1.0, 0.0}});
  curve.Build(envelope, false, false);
  EXPECT_DOUBLE_EQ(curve.GetZeroTailStart(), 0.5);
  SetPoints(envelope, {{0.0, 0.0}, {1.0, 0.1}});
  curve.Build(envelope, false, false);
  EXPECT_EQ(curve.GetZeroTailStart(), YEnvelopeCurve::FarEnd);
}

TEST(EnvelopeCurve, RebuildsOnlyWhenTheEnvelopeChanged) {
  YEnvelope envelope;
  envelope.SetLine(0.0, 1.0);
  YEnvelopeCurve curve;
  EXPECT_TRUE(curve.Build(envelope, false, false));
  curve.GetValue(0.9);
  EXPECT_FALSE(curve.Build(envelope, false, false));
  // Every call resets the cursor and takes the range.
  EXPECT_EQ(curve.GetCursor(), 0);
  EXPECT_EQ(curve.GetLastX(), 0.0);
  EXPECT_TRUE(curve.Build(envelope, false, true));

  YEnvelope other(envelope);
  EXPECT_EQ(other.ChangeStamp, envelope.ChangeStamp);
  EXPECT_TRUE(curve.Build(other, false, false));
  EXPECT_TRUE(curve.Build(envelope, false, false));

  envelope.ChangeStamp = 0;
  EXPECT_TRUE(curve.Build(envelope, false, false));
  EXPECT_TRUE(curve.Build(envelope, false, false));

  // Successive edits always rebuild, whatever the stamp they start from.
  for (const std::int32_t start : {-3, -2147483647 - 1, 2147483646, 17}) {
    envelope.ChangeStamp = start;
    curve.Build(envelope, false, false);
    for (int edit = 0; edit < 5; ++edit) {
      envelope.GetPoint(1).Y = 0.1 * edit;
      envelope.BumpChangeStamp();
      EXPECT_TRUE(curve.Build(envelope, false, false)) << start << " " << edit;
      EXPECT_NEAR(curve.GetValue(1.0), 0.1 * edit, 1e-12);
    }
  }
}

TEST(EnvelopeCurve, ParameterDrivenPointsAreSortedBeforeTheSegmentsAreMade) {
  YEnvelope envelope;
  envelope.Flags |= YEnvelope::PointParameters;
  envelope.KeepSnapshot();
  SetPoints(envelope, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
  envelope.Snapshot[1].X = 0.2;
  envelope.Snapshot[1].Y = 0.8;
  envelope.Snapshot[2].X = 0.1;
  envelope.Snapshot[2].Y = 0.4;
  YEnvelopeCurve curve;
  curve.Build(envelope, false, true);
  EXPECT_NEAR(curve.GetValue(0.1), 0.4, 1e-12);
  EXPECT_NEAR(curve.GetValue(0.2), 0.8, 1e-12);
  EXPECT_NEAR(curve.GetValue(0.9), 0.8, 1e-12);
  // The graph editors see the stored points.
  curve.Build(envelope, true, true);
  EXPECT_NEAR(curve.GetValue(0.5), 0.5, 1e-12);
}

TEST(EnvelopeCurve, AnInvalidTypeRaisesAndLeavesASafeCurve) {
  YEnvelope envelope;
  envelope.MinY = 0.0;
  envelope.MaxY = 2.0;
  for (const std::int32_t badType : {13, -1}) {
    SetPoints(envelope, {{0.0, 0.0}, {0.5, 0.5, badType}, {1.0, 1.0}});
    YEnvelopeCurve curve;
    ExpectYException([&] { curve.Build(envelope, false, false); }, "Invalid control point type.");
    ASSERT_EQ(curve.GetSegmentCount(), 1);
    for (const double x : {-kInfinity, 0.2, 0.7, kInfinity, kNaN}) EXPECT_EQ(curve.GetValue(x), 1.0) << x;
    // The curve forgot the stamp: the same envelope, mended, compiles without force.
    envelope.GetPoint(1).Type = 1;
    EXPECT_TRUE(curve.Build(envelope, false, false));
    EXPECT_NEAR(curve.GetValue(0.75), 0.75, 1e-12);
  }
}

TEST(EnvelopeCurve, EvaluationNeverStepsPastTheEnds) {
  YEnvelope envelope;
  SetPoints(envelope, {{0.2, 0.3}, {0.6, 0.9, 12, 0.5}, {0.8, 0.1}});
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  EXPECT_EQ(curve.GetValue(kInfinity), 0.1);
  EXPECT_EQ(curve.GetValue(-kInfinity), 0.3);
  EXPECT_EQ(curve.GetValue(kNaN), 0.1);
  EXPECT_NEAR(curve.GetValue(0.4), 0.6, 1e-12);
  float block[64];
  EXPECT_EQ(curve.FillRamp(block, kNaN, 0.01, 64), curve.GetSegmentCount() - 1);
  for (const float value : block) EXPECT_EQ(value, 0.1f);
  curve.FillRamp(block, 0.0, kNaN, 64);
  for (const float value : block) EXPECT_TRUE(std::isfinite(value));
  curve.FillRamp(block, -kInfinity, kInfinity, 64);
  for (const float value : block) EXPECT_TRUE(std::isfinite(value));
  EXPECT_EQ(curve.FillRamp(block, 0.7, 0.01, 0), 2);
  EXPECT_EQ(curve.GetLastX(), 0.7);
}

// A curve with discontinuities exactly at segment ends: a pulse that starts high and stairs.
void MakeMixedEnvelope(YEnvelope& envelope) {
  SetPoints(envelope, {{0.0, 0.2},
                       {0.25, 0.8, 0, 0.5},
                       {0.5, 0.4, 9, 0.3},
                       {0.625, 0.9, 12, 0.4},
                       {0.75, 0.6, 8, 0.4},
                       {1.0, 0.1}});
}

TEST(EnvelopeCurve, FillRampEqualsGetValuePerSample) {
  YEnvelope envelope;
  MakeMixedEnvelope(envelope);
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  struct Row {
    double start;
    double step;
    std::int32_t count;
  };
  // Steps that land exactly on every End, and a fractional one.
  for (const Row row : {Row{-0.125, 1.0 / 64, 90}, Row{0.0, 1.0 / 128, 128}, Row{-0.05, 0.0137, 81}, Row{0.3, 0.001, 10}}) {
    SCOPED_TRACE(testing::Message() << row.start << " + i * " << row.step);
    std::vector<double> doubles(row.count);
    std::vector<float> floats(row.count);
    const std::int32_t reached = curve.FillRamp(doubles.data(), row.start, row.step, row.count);
    const double lastX = curve.GetLastX();
    EXPECT_EQ(curve.FillRamp(floats.data(), row.start, row.step, row.count), reached);
    const double end = row.start + (row.count - 1) * row.step;
    EXPECT_EQ(reached, curve.FindSegment(0, end));
    EXPECT_NEAR(lastX, row.start + row.count * row.step, 1e-12);
    YEnvelopeCurve reference;
    reference.Build(envelope, false, false);
    for (std::int32_t i = 0; i < row.count; ++i) {
      const double x = row.start + i * row.step;
      const double expected = reference.GetValue(x);
      EXPECT_NEAR(doubles[i], expected, 1e-12) << i << " at " << x;
      if (std::fabs(reference.GetValue(x + 1e-6) - reference.GetValue(x - 1e-6)) < 1e-3) {
        EXPECT_NEAR(floats[i], expected, 1e-5) << i << " at " << x;
      }
    }
  }
}

TEST(EnvelopeCurve, EvaluateBreakpointCurveEqualsGetValue) {
  YEnvelope envelope;
  MakeMixedEnvelope(envelope);
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  std::vector<float> sorted;
  for (int i = 0; i < 200; ++i) sorted.push_back(static_cast<float>(-0.1 + i * 0.006));
  // Reversed: the segment index carried from run to run has to move back.
  std::vector<float> reversed(sorted.rbegin(), sorted.rend());
  std::vector<float> alternating;
  for (int i = 0; i < 50; ++i) alternating.push_back(i % 2 == 0 ? 0.1f + 0.001f * i : 0.9f - 0.001f * i);
  alternating.push_back(std::numeric_limits<float>::quiet_NaN());
  for (const std::vector<float>* positions : {&sorted, &reversed, &alternating}) {
    std::vector<float> outputs(positions->size());
    EvaluateBreakpointCurve(curve, outputs.data(), positions->data(), static_cast<std::int32_t>(positions->size()));
    for (std::size_t i = 0; i < positions->size(); ++i) {
      const double x = (*positions)[i];
      if (std::isnan(x)) {
        EXPECT_EQ(outputs[i], 0.1f);
        continue;
      }
      if (std::fabs(curve.GetValue(x + 1e-6) - curve.GetValue(x - 1e-6)) > 1e-3) continue;
      EXPECT_NEAR(outputs[i], curve.GetValue(x), 1e-5) << i << " at " << x;
    }
  }
  EXPECT_NEAR(EvaluateEnvelopeAt(envelope, 0.1), 0.44, 1e-12);
  EXPECT_NEAR(EvaluateEnvelopeAt(envelope, 0.3), 0.8 - 0.8 * 0.05 - 3.2 * 0.05 * 0.05, 1e-12);
}

TEST(EnvelopeCurve, CopyFromTakesTheSegmentsAndRebuildsNextTime) {
  YEnvelope envelope;
  MakeMixedEnvelope(envelope);
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  YEnvelopeCurve copy;
  copy.CopyFrom(curve);
  EXPECT_EQ(copy.GetSegmentCount(), curve.GetSegmentCount());
  EXPECT_EQ(copy.GetValue(0.3), curve.GetValue(0.3));
  EXPECT_EQ(copy.GetBuiltStamp(), -1);
  EXPECT_TRUE(copy.Build(envelope, false, false));
  curve.Clear();
  EXPECT_EQ(curve.GetSegmentCount(), 0);
  EXPECT_EQ(curve.GetValue(0.3), 0.0);
  EXPECT_TRUE(curve.Build(envelope, false, false));
}

TEST(EnvelopeCurve, LongParameterDrivenListsSortOffTheStack) {
  YEnvelope envelope;
  envelope.Flags |= YEnvelope::PointParameters;
  envelope.MaxX = 100.0;
  for (int i = 0; i < 100; ++i) envelope.AddPoint(i, i % 2);
  envelope.KeepSnapshot();
  envelope.RefreshSnapshot();
  // The exposed first points move past each other.
  for (int i = 0; i < 32; ++i) envelope.Snapshot[i].X = 31.5 - i;
  YEnvelopeCurve curve;
  curve.Build(envelope, false, true);
  for (int i = 1; i < curve.GetSegmentCount(); ++i) {
    ASSERT_LE(curve.GetSegment(i - 1).End, curve.GetSegment(i).End) << i;
  }
}

}  // namespace
