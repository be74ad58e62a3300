// The envelope's point operations, ordering passes and change stamps.

#include <gtest/gtest.h>

#include <vector>

#include "EnvelopePoints.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/math/SharedRandomState.h"
#include "support/ExpectException.h"

namespace {

// Values come in list order, not sorted, so comparing them also checks the order of the points.
std::vector<double> Xs(const YEnvelope& envelope) {
  std::vector<double> xs;
  for (const YControlPoint* point : envelope.Points) xs.push_back(point->X);
  return xs;
}

std::vector<double> Ys(const YEnvelope& envelope) {
  std::vector<double> ys;
  for (const YControlPoint* point : envelope.Points) ys.push_back(point->Y);
  return ys;
}

TEST(Envelope, StampsComeFromTheSharedRandomStateAndNeverRepeatOnEdits) {
  // The state must be set before the envelope is built, because the constructor draws the stamp
  // from it.
  SharedRandomState.store(0x123456789ABCull);
  // One step of the generator, kept to 48 bits. The 64-bit product may wrap, but that leaves the
  // low 48 bits right. The stamp is the upper 32 of those bits, hence the shift by 16.
  const std::uint64_t next = (0x123456789ABCull * 25214903917ull + 11) & ((1ull << 48) - 1);
  YEnvelope envelope;
  EXPECT_EQ(envelope.ChangeStamp, static_cast<std::int32_t>(static_cast<std::uint32_t>(next >> 16)));

  struct Row {
    std::int32_t stamp;
    std::int32_t bumped;
  };
  // A bump adds 1, wraps from the largest value to the smallest, and skips -1, so -2 goes straight
  // to 0. The smallest value is spelled -2147483647 - 1 because 2147483648 doesn't fit an int.
  for (const Row row : {Row{5, 6}, Row{2147483647, -2147483647 - 1}, Row{-2147483647 - 1, -2147483647}, Row{-2, 0},
                        Row{-7, -6}, Row{0, 1}}) {
    envelope.ChangeStamp = row.stamp;
    envelope.BumpChangeStamp();
    EXPECT_EQ(envelope.ChangeStamp, row.bumped) << row.stamp;
  }
}

TEST(Envelope, SetLineMakesTwoPinnedPointsAndBumpsTwice) {
  YEnvelope envelope;
  envelope.KeepSnapshot();
  envelope.ChangeStamp = 100;
  // This point must disappear: SetLine replaces the whole list instead of adding to it.
  envelope.AddPoint(0.5, 0.5);
  envelope.SetLine(0.2, 0.7);
  ASSERT_EQ(envelope.GetCount(), 2);
  EXPECT_EQ(Xs(envelope), (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(Ys(envelope), (std::vector<double>{0.2, 0.7}));
  for (const YControlPoint* point : envelope.Points) {
    EXPECT_EQ(point->Flags, 0x8D);
    EXPECT_EQ(point->Type, 1);
  }
  EXPECT_EQ(envelope.ChangeStamp, 102);
  // Live records exist here, so SetLine has to bring them up to date along with the points.
  EXPECT_EQ(envelope.Snapshot[1].Y, 0.7);
}

struct OrderRow {
  const char* name;
  std::vector<double> xs;
  std::vector<std::uint8_t> flags;
  std::vector<double> expectedXs;
  // Entry i names the input point expected at position i, so {1, 0} means that the two points
  // swapped places.
  std::vector<std::int32_t> expectedOrder;  // original indices
};

// GoogleTest finds this overload by argument lookup, and PrintToString then gives the row's name
// as the trace text.
void PrintTo(const OrderRow& row, std::ostream* os) { *os << row.name; }

TEST(Envelope, ClampAndSortKeepsFreePointsBetweenTheirNeighbours) {
  constexpr std::uint8_t free = YControlPoint::DefaultFlags;
  constexpr std::uint8_t fixed = YControlPoint::DefaultFlags | YControlPoint::FixedX;
  constexpr std::uint8_t locked = YControlPoint::DefaultFlags | YControlPoint::Locked;
  // A free point left of its neighbour is lifted to it, as 0.3 is to 0.5, and keeps its place. A
  // fixed or locked point doesn't move; the free point before it is pulled 1e-10 below it instead.
  // Only pinned points that are themselves out of order, 0.8 and 0.2, change places in the list.
  const OrderRow rows[] = {
      {"lifted and left in order", {0.5, 0.3, 0.9}, {free, free, free}, {0.5, 0.5, 0.9}, {0, 1, 2}},
      {"pulled below a fixed point", {0.5, 0.3, 0.9}, {free, fixed, free}, {0.3 - 1e-10, 0.3, 0.9}, {0, 1, 2}},
      {"a locked point counts as fixed", {0.5, 0.3, 0.9}, {free, locked, free}, {0.3 - 1e-10, 0.3, 0.9}, {0, 1, 2}},
      {"clamped into the range", {-0.5, 0.4, 1.5}, {free, free, free}, {0.0, 0.4, 1.0}, {0, 1, 2}},
      {"pinned points out of order are sorted", {0.8, 0.2}, {fixed, fixed}, {0.2, 0.8}, {1, 0}},
  };
  for (const OrderRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    YEnvelope envelope;
    std::vector<const YControlPoint*> original;
    for (std::size_t i = 0; i < row.xs.size(); ++i) {
      // Y is 2.0, above the default maximum of 1.0, so each row also checks clamping in Y.
      YControlPoint* point = envelope.AddPoint(row.xs[i], 2.0);
      point->Flags = row.flags[i];
      // Sorting moves pointers within the list and not the points themselves, so these addresses
      // still identify the points afterwards.
      original.push_back(point);
    }
    envelope.ClampAndSort();
    ASSERT_EQ(Xs(envelope).size(), row.expectedXs.size());
    // This comparison allows only a few units of rounding, so the 1e-10 gap is still checked.
    for (std::size_t i = 0; i < row.expectedXs.size(); ++i) EXPECT_DOUBLE_EQ(Xs(envelope)[i], row.expectedXs[i]) << i;
    for (std::size_t i = 0; i < row.expectedOrder.size(); ++i) EXPECT_EQ(envelope.Points[i], original[row.expectedOrder[i]]) << i;
    EXPECT_EQ(Ys(envelope), std::vector<double>(row.xs.size(), 1.0));
  }
}

TEST(Envelope, SortPointsIsStableAndPutsPointsPinnedInBothAxesFirst) {
  YEnvelope envelope;
  const std::uint8_t both = YControlPoint::DefaultFlags | YControlPoint::FixedX | YControlPoint::FixedY;
  YControlPoint* a = envelope.AddPoint(0.7, 0.0);
  YControlPoint* b = envelope.AddPoint(0.2, 0.0);
  YControlPoint* c = envelope.AddPoint(0.7 + 5e-11, 0.0);
  YControlPoint* d = envelope.AddPoint(0.7, 0.0);
  // Being pinned in both axes puts d ahead of a, although they share X 0.7 and a was added
  // earlier. The tie between b and e at 0.2 has no such flag and keeps the order in which they
  // were added.
  d->Flags = both;
  YControlPoint* e = envelope.AddPoint(0.2, 0.0);
  envelope.SortPoints();
  EXPECT_EQ((std::vector<const YControlPoint*>(envelope.Points.begin(), envelope.Points.end())),
            (std::vector<const YControlPoint*>{b, e, d, a, c}));

  // Long lists sort through the heap with the same result.
  YEnvelope many;
  // 37 and 100 share no factor, so each of the 100 X values occurs exactly three times; i = 0, 100
  // and 200 all give 0. Y grows with i, so among equal X a falling Y would reveal an unstable
  // sort.
  for (int i = 0; i < 300; ++i) many.AddPoint((i * 37) % 100 / 100.0, i);
  many.SortPoints();
  for (int i = 1; i < 300; ++i) {
    const YControlPoint& previous = many.GetPoint(i - 1);
    const YControlPoint& point = many.GetPoint(i);
    ASSERT_TRUE(previous.X < point.X || (previous.X == point.X && previous.Y < point.Y)) << i;
  }
}

TEST(Envelope, ClampAndSortRefreshesTheSnapshotOnlyForExposedPointsThatMoved) {
  YEnvelope envelope;
  envelope.KeepSnapshot();
  envelope.Flags |= YEnvelope::PointParameters;
  envelope.AddPoint(0.2, 0.5);
  envelope.AddPoint(1.5, 0.5);
  envelope.ClampAndSort();
  EXPECT_EQ(envelope.Snapshot[1].X, 1.0);
  // A value that differs from the point acts as a marker: if it survives a pass, the records were
  // not refreshed.
  envelope.Snapshot[1].X = 0.3;
  envelope.ClampAndSort();  // nothing moved
  EXPECT_EQ(envelope.Snapshot[1].X, 0.3);
  // With the flag cleared, the point still moves from 2.0 back to 1.0, yet the marker must stay.
  // The cast is there because ~ gives an int.
  envelope.Flags &= static_cast<std::uint8_t>(~YEnvelope::PointParameters);
  envelope.GetPoint(1).X = 2.0;
  envelope.ClampAndSort();
  EXPECT_EQ(envelope.Snapshot[1].X, 0.3);
}

TEST(Envelope, NormalizeYStretchesOntoTheRange) {
  struct Row {
    double minY;
    double maxY;
    bool keepFirst;
    std::vector<double> expected;
  };
  // The lowest and highest Y go to MinY and MaxY, the rest in proportion: 0.4 lies halfway between
  // 0.2 and 0.6, giving 0.5 in 0..1 and 0.75 in 0.5..1. With keepFirst the first point stays at
  // 0.2, even when that is below MinY, while the others are stretched as before.
  for (const Row& row : {Row{0.0, 1.0, false, {0.0, 0.5, 1.0}}, Row{0.0, 1.0, true, {0.2, 0.5, 1.0}},
                         Row{0.5, 1.0, true, {0.2, 0.75, 1.0}}, Row{0.5, 1.0, false, {0.5, 0.75, 1.0}}}) {
    YEnvelope envelope;
    envelope.MinY = row.minY;
    envelope.MaxY = row.maxY;
    for (const double y : {0.2, 0.4, 0.6}) envelope.AddPoint(y, y);
    envelope.NormalizeY(row.keepFirst);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(envelope.GetPoint(i).Y, row.expected[i], 1e-15) << row.minY << row.keepFirst;
  }
  // A spread of 5e-11 counts as flat. Stretching it would blow a rounding difference up to the
  // full range, so the values are left alone.
  YEnvelope flat;
  flat.AddPoint(0.1, 0.3);
  flat.AddPoint(0.2, 0.3 + 5e-11);
  flat.NormalizeY(false);
  EXPECT_EQ(flat.GetPoint(0).Y, 0.3);
}

TEST(Envelope, RemovePointOutOfRangeChangesNothing) {
  YEnvelope envelope;
  envelope.SetLine(0.0, 1.0);
  const std::int32_t stamp = envelope.ChangeStamp;
  // Valid indices run from 0 to count - 1, so with two points 2 is the first one too high. The
  // exception must come before any change, the stamp included.
  for (const std::int32_t index : {-1, 2, 1000}) {
    ExpectYException([&] { envelope.RemovePoint(index, false, true); }, "Index out of range.");
  }
  EXPECT_EQ(envelope.GetCount(), 2);
  EXPECT_EQ(envelope.ChangeStamp, stamp);
  YControlPoint* detached = envelope.Points[0];
  // With true as the second argument the point leaves the list without being deleted, and
  // ownership passes to the caller. The pointer has to be fetched beforehand, and the test deletes
  // it itself.
  envelope.RemovePoint(0, true, true);
  EXPECT_EQ(envelope.GetCount(), 1);
  EXPECT_EQ(detached->Y, 0.0);
  delete detached;
}

TEST(Envelope, FindSegmentAndIsConstant) {
  YEnvelope envelope;
  // An empty envelope gives 0, which is no valid point index there, so callers must check the
  // count themselves. It also counts as constant at whatever level is asked for.
  EXPECT_EQ(envelope.FindSegment(0.5), 0);
  EXPECT_TRUE(envelope.IsConstant(0.3));
  for (const double x : {0.1, 0.4, 0.4, 0.8}) envelope.AddPoint(x, 0.3);
  struct Row {
    double x;
    std::int32_t expected;
  };
  // Left of the first point the result is -1, and from the last point on it is the count, 4;
  // neither is a point index. Where two points share X 0.4 the later one, index 2, is returned.
  for (const Row row : {Row{0.0, -1}, Row{0.1, 0}, Row{0.2, 0}, Row{0.4, 2}, Row{0.5, 2}, Row{0.79, 2}, Row{0.8, 4},
                        Row{9.0, 4}}) {
    EXPECT_EQ(envelope.FindSegment(row.x), row.expected) << row.x;
  }
  // Levels are compared with a tolerance: 5e-11 passes, while the 0.01 step set next does not.
  EXPECT_TRUE(envelope.IsConstant(0.3 + 5e-11));
  envelope.GetPoint(2).Y = 0.31;
  EXPECT_FALSE(envelope.IsConstant(0.3));
}

TEST(Envelope, SelectionAndDuplicates) {
  YEnvelope envelope;
  for (const double x : {0.1, 0.2, 0.3, 0.4}) envelope.AddPoint(x, 0.5);
  envelope.SelectAll();
  EXPECT_EQ(envelope.CountFlaggedPoints(), 4);
  // Deleting spares selected points that are fixed in either axis, so 0.2 and 0.3 remain although
  // all four were selected.
  envelope.GetPoint(1).Flags |= YControlPoint::FixedX;
  envelope.GetPoint(2).Flags |= YControlPoint::FixedY;
  envelope.DeleteSelectedPoints();
  EXPECT_EQ(Xs(envelope), (std::vector<double>{0.2, 0.3}));
  envelope.DeselectAll();
  EXPECT_EQ(envelope.CountFlaggedPoints(), 0);

  YEnvelope copies;
  // Points 5e-11 apart count as duplicates, and the exact 0.5 in the result shows that the first
  // of them is kept.
  for (const double y : {0.5, 0.5 + 5e-11, 0.5, 0.7}) copies.AddPoint(0.25, y);
  copies.RemoveDuplicates();
  EXPECT_EQ(Ys(copies), (std::vector<double>{0.5, 0.7}));
}

TEST(Envelope, ScaleAndOffsetMovePointsAndRangesAndBump) {
  YEnvelope envelope;
  envelope.KeepSnapshot();
  envelope.SetLine(0.2, 0.6);
  const std::int32_t stamp = envelope.ChangeStamp;
  // The boolean decides whether the range moves too. X goes from 0 and 1 to 0 and 2, then 1 and 3,
  // with its range. Y is halved to 0.1 and 0.3 while its range stays 0..1, and the offset then
  // gives 0.35 and 0.55 in 0.25..1.25.
  envelope.ScaleX(2.0, true);
  envelope.ScaleY(0.5, false);
  envelope.Offset(1.0, 0.25, true);
  EXPECT_EQ(Xs(envelope), (std::vector<double>{1.0, 3.0}));
  EXPECT_DOUBLE_EQ(envelope.GetPoint(0).Y, 0.35);
  EXPECT_DOUBLE_EQ(envelope.GetPoint(1).Y, 0.55);
  EXPECT_EQ(envelope.MinX, 1.0);
  EXPECT_EQ(envelope.MaxX, 3.0);
  EXPECT_EQ(envelope.MinY, 0.25);
  EXPECT_EQ(envelope.MaxY, 1.25);
  // One bump for each of the three calls.
  EXPECT_EQ(envelope.ChangeStamp, stamp + 3);
  EXPECT_EQ(envelope.Snapshot[1].X, 3.0);
}

// The live records exist only where something drives the points: an envelope keeps none until
// KeepSnapshot, which takes the points as they are; refreshes before it copy nothing, and a copy
// or an assignment of an envelope with live records brings them along.
TEST(Envelope, LiveRecordsAreKeptOnlyOnceAskedFor) {
  YEnvelope envelope;
  envelope.SetLine(0.2, 0.6);
  envelope.RefreshSnapshot();
  EXPECT_FALSE(envelope.HasSnapshot());
  // Copied while the second point is still at 0.6, before the edit below; the last check relies on
  // that value.
  const YEnvelope bare(envelope);
  EXPECT_FALSE(bare.HasSnapshot());
  envelope.GetPoint(1).Y = 0.4;
  envelope.KeepSnapshot();
  ASSERT_TRUE(envelope.HasSnapshot());
  EXPECT_EQ(envelope.Snapshot[1].Y, 0.4);
  // A second call keeps the live records as they are.
  envelope.Snapshot[1].Y = 0.9;
  envelope.KeepSnapshot();
  EXPECT_EQ(envelope.Snapshot[1].Y, 0.9);
  const YEnvelope copy(envelope);
  ASSERT_TRUE(copy.HasSnapshot());
  EXPECT_EQ(copy.Snapshot[1].Y, 0.9);
  YEnvelope assigned;
  // The target had no records of its own and gains them from the source.
  assigned.Assign(envelope);
  ASSERT_TRUE(assigned.HasSnapshot());
  EXPECT_EQ(assigned.Snapshot[1].Y, 0.9);
  // Assigned an envelope without them, live records show the new points.
  assigned.Assign(bare);
  EXPECT_EQ(assigned.Snapshot[1].Y, 0.6);
}

TEST(Envelope, AssignCopiesPointsAndSettingsWithAFreshStamp) {
  YEnvelope source;
  source.MinY = -1.0;
  source.OverrideUnitsX = 5;
  source.DrawingMode = true;
  source.Assignable = false;
  source.Flags = YEnvelope::PointParameters | YEnvelope::StoreRanges | 0x10;
  SetPoints(source, {{0.0, 0.1, 12, 0.5}, {1.0, 0.9}});
  source.KeepSnapshot();
  // Record 31 has no point behind it, as there are only two points, so finding 0.125 in the target
  // shows that the records are copied beyond the point count.
  source.Snapshot[31].Y = 0.125;

  // A known state makes the fresh stamp the same in every run, so the inequality below can't fail
  // by chance.
  SharedRandomState.store(42);
  YEnvelope target;
  // Starting from equal stamps, a difference afterwards must come from Assign.
  target.ChangeStamp = source.ChangeStamp;
  target.Flags = 0x20;
  target.Assign(source);
  EXPECT_EQ(target.GetCount(), 2);
  // The points are duplicated, not shared, so each envelope owns its own.
  EXPECT_NE(target.Points[0], source.Points[0]);
  EXPECT_EQ(target.GetPoint(0).Type, 12);
  EXPECT_EQ(target.MinY, -1.0);
  EXPECT_EQ(target.OverrideUnitsX, 5);
  EXPECT_TRUE(target.DrawingMode);
  EXPECT_TRUE(target.Assignable);
  // Of the source's flags only StoreRanges arrives; PointParameters and 0x10 do not, and the
  // target keeps its own 0x20. Assignable likewise stays as the target had it.
  EXPECT_EQ(target.Flags, YEnvelope::StoreRanges | 0x20);
  EXPECT_EQ(target.Snapshot[31].Y, 0.125);
  EXPECT_NE(target.ChangeStamp, source.ChangeStamp);

  // Unlike Assign, the copy constructor takes over everything checked here: the stamp, all the
  // flags and Assignable.
  const YEnvelope copy(source);
  EXPECT_EQ(copy.ChangeStamp, source.ChangeStamp);
  EXPECT_EQ(copy.Flags, source.Flags);
  EXPECT_FALSE(copy.Assignable);
  EXPECT_EQ(copy.GetPoint(1).Y, 0.9);
}

}  // namespace
