/*
 * Compiles an envelope's control points into a run of closed-form segments and evaluates that run
 * at single positions or over whole blocks. BuildWith holds the envelope's lock while Compile
 * copies the points, appends one segment per pair of neighbours, fills in the smooth segments and
 * last rounds the corners. Those stages must keep that order, because each one uses segment
 * indices that the earlier ones laid down. Reading goes through FindSegment or Fill, which treat a
 * segment's End as the first position of the next segment. BuiltStamp and BuiltEnvelope decide
 * whether a later Build may keep the segments.
 */
#include "dsp/curves/YEnvelopeCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "dsp/curves/ControlPointTypeInfo.h"
#include "dsp/curves/YBezierSegment.h"
#include "dsp/curves/YConstantSegment.h"
#include "dsp/curves/YCubicSegment.h"
#include "dsp/curves/YDoublePowerSegment.h"
#include "dsp/curves/YDoubleQuarticSegment.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YLinearSegment.h"
#include "dsp/curves/YPowerSegment.h"
#include "dsp/curves/YPulsesSegment.h"
#include "dsp/curves/YQuadraticSegment.h"
#include "dsp/curves/YQuarticSegment.h"
#include "dsp/curves/YSawSegment.h"
#include "dsp/curves/YSinesSegment.h"
#include "dsp/curves/YStairsSegment.h"
#include "dsp/curves/YTrianglesSegment.h"
#include "foundation/containers/StableSort.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"

namespace {

// Cells are copied as bytes and overwritten without a destructor call, so a segment class must fit
// a cell in size and alignment and have a trivial destructor.
template <typename... Segments>
constexpr bool kCellsHoldEverySegment = ((sizeof(Segments) <= sizeof(YSegmentCell) &&
                                          alignof(Segments) <= alignof(YSegmentCell) &&
                                          std::is_trivially_destructible_v<Segments>) && ...);
// A segment class newly used by the curve must be added to this list, or nothing checks that it
// fits a cell.
static_assert(kCellsHoldEverySegment<YConstantSegment, YStairsSegment, YPulsesSegment, YSawSegment, YTrianglesSegment,
                                     YSinesSegment, YLinearSegment, YQuadraticSegment, YQuarticSegment, YPowerSegment,
                                     YBezierSegment, YDoubleQuarticSegment, YDoublePowerSegment, YCubicSegment>);

// The End of a smooth segment's placeholder until its neighbours are known.
constexpr double kPlaceholderEnd = -YEnvelopeCurve::FarEnd;

// Sorts up to this many points with stack scratch.
constexpr std::int32_t kPointsSortedOnStack = 64;

// Leaves Compile half done; BuildWith catches it, puts a constant curve in place and passes the
// exception on.
[[noreturn]] void ThrowInvalidType() { throw YException(YString("Invalid control point type.")); }

YCurvePoint At(const YControlPoint& point) { return YCurvePoint{point.X, point.Y}; }

// Of two points at one x, one pinned in both axes goes first; otherwise the earlier stays first.
std::int32_t ComparePositions(const YControlPoint& left, const YControlPoint& right) {
  // Positions within 1e-10 count as equal, so rounding noise in x does not reorder points. With
  // equal x, a free left point and a pinned right one give 1 and swap; the reverse gives 0 and
  // stays, which relies on the sort being stable.
  const double d = left.X - right.X;
  if (d > 1e-10) return 1;
  if (d < -1e-10) return -1;
  return !left.HasFixedXY() && right.HasFixedXY() ? 1 : 0;
}

// The slope of a "Smooth 2" point from its neighbours: their average, or 0 where the point does not
// lie above the lower neighbour or a neighbour is too close.
double SmoothTwoSlope(YCurvePoint before, YCurvePoint point, YCurvePoint after) {
  if (std::fabs(before.x - point.x) >= 1e-6 && std::fabs(point.x - after.x) >= 1e-6 &&
      point.y - 1e-10 > std::min(before.y, after.y)) {
    // For (0, 0), (1, 1), (2, 4) the slopes are 3 after the point and 1 before it, so the result
    // is 2. The distance checks above keep both divisors away from zero.
    return ((after.y - point.y) / (after.x - point.x) + (point.y - before.y) / (point.x - before.x)) * 0.5;
  }
  return 0.0;
}

// Appends grow an array ahead of its count: room for n of them is made by appending and dropping
// placeholders, which keeps the items there and the room they leave.
template <typename Item, int N>
void GrowForAppends(YArray<Item, N, YAlignedHeap>& array, std::int32_t n) {
  const std::int32_t count = array.GetCount();
  while (array.GetCount() < n) array.Append(Item{});
  while (array.GetCount() > count) array.RemoveAt(array.GetCount() - 1, false);
}

}  // namespace

// Adds a blank cell and constructs the segment inside it. The returned reference points into the
// array's storage, so don't keep it across another append or insert.
template <typename Segment, typename... Args>
Segment& YEnvelopeCurve::AppendSegment(Args&&... args) {
  const std::int32_t index = Segments.Append(YSegmentCell{});
  auto* segment = new (Segments.GetItems()[index].bytes) Segment(std::forward<Args>(args)...);
  // Segment() reads the cell's first byte as a YCurveSegment, which works only while that base
  // sits at the start of the derived object.
  assert(static_cast<YCurveSegment*>(segment) == &this->Segment(index));
  return *segment;
}

// Builds the segment in a local cell and lets the array copy its bytes in. Segments from index
// onwards move up by one, so indices held for them go stale.
template <typename Segment, typename... Args>
void YEnvelopeCurve::InsertSegment(std::int32_t index, Args&&... args) {
  YSegmentCell cell;
  new (cell.bytes) Segment(std::forward<Args>(args)...);
  Segments.InsertAt(index, cell);
}

// Constructs over the old segment, which needs no destructor call; the other indices stay valid.
template <typename Segment, typename... Args>
void YEnvelopeCurve::ReplaceSegment(std::int32_t index, Args&&... args) {
  new (Segments.GetItems()[index].bytes) Segment(std::forward<Args>(args)...);
}

// Passes a ShiftScale that is off, so every y is taken as it is.
bool YEnvelopeCurve::Build(const YEnvelope& envelope, bool useStoredPoints, bool force) {
  return BuildWith(envelope, useStoredPoints, force, ShiftScale{});
}

// With shift 0.5 and scale 2, a y of 0.25 becomes 1.5. Stored points are requested because
// TakePoints copies Snapshot values without applying the shift.
void YEnvelopeCurve::BuildShifted(const YEnvelope& envelope, double shift, double scale) {
  // Not the envelope's own contents: the next plain Build must compile again.
  BuildWith(envelope, true, true, ShiftScale{true, shift, scale});
  BuiltStamp = -1;
  BuiltEnvelope = nullptr;
}

// Four points need at most 5 segments plus 4 smoothing pieces, 9 in all, and get room for 10.
void YEnvelopeCurve::Reserve(std::int32_t points) {
  if (points <= 0) return;
  GrowForAppends(PointCopy, points);
  GrowForAppends(PendingSmooth, points);
  // A constant segment before and after the points, and at most one smoothing segment per point.
  GrowForAppends(Segments, 2 * points + 2);
  // Shorter lists are sorted with scratch on the stack and never touch SortScratch.
  if (points > kPointsSortedOnStack && SortScratch.GetCapacity() < points) SortScratch.SetCapacity(points);
}

// Decides between keeping and recompiling, and makes sure that a failed compile still leaves a
// curve that can be evaluated.
bool YEnvelopeCurve::BuildWith(const YEnvelope& envelope, bool useStoredPoints, bool force, const ShiftScale& shift) {
  YLocker locker(envelope.Lock, true, false);
  // Done before the early return, so a Build that recompiles nothing still rewinds the curve.
  Cursor = 0;
  LastX = envelope.MinX;
  MinX = envelope.MinX;
  MaxX = envelope.MaxX;
  // The address is compared as well, since two envelopes can carry the same stamp. A stamp of 0
  // never matches and so compiles on every call.
  if (!force && envelope.ChangeStamp != 0 && envelope.ChangeStamp == BuiltStamp && &envelope == BuiltEnvelope) {
    return false;
  }
  BuiltStamp = envelope.ChangeStamp;
  BuiltEnvelope = &envelope;
  try {
    Compile(envelope, useStoredPoints, shift);
  } catch (...) {
    // A safe curve that the next call replaces.
    Segments.Clear(false);
    // Entries left from the failed compile hold indices of segments that were just dropped.
    PendingSmooth.Clear(false);
    AppendSegment<YConstantSegment>(FarEnd, (shift.Apply(envelope.MinY) + shift.Apply(envelope.MaxY)) * 0.5);
    BuiltStamp = -1;
    BuiltEnvelope = nullptr;
    throw;
  }
  return true;
}

// With two or more points, segment i ends at point i and segment i + 1 starts there. Points at x
// 0, 1 and 2 give segments ending at 0, 1, 2 and FarEnd. MakeSmoothSegments runs once all
// neighbours exist; SmoothPoints comes after it because its insertions shift the indices kept in
// PendingSmooth.
void YEnvelopeCurve::Compile(const YEnvelope& envelope, bool useStoredPoints, const ShiftScale& shift) {
  // The storage stays, so that rebuilding a curve of the same size allocates nothing.
  Segments.Clear(false);
  PendingSmooth.Clear(false);
  const std::int32_t count = envelope.GetCount();
  if (count == 0) {
    AppendSegment<YConstantSegment>(FarEnd, (shift.Apply(envelope.MinY) + shift.Apply(envelope.MaxY)) * 0.5);
    return;
  }
  if (count == 1) {
    AppendSegment<YConstantSegment>(FarEnd, shift.Apply(envelope.GetPoint(0).Y));
    return;
  }
  TakePoints(envelope, useStoredPoints, shift);
  // Holds the first point's value for every x before it, as the last segment does for every x from
  // the last point on.
  AppendSegment<YConstantSegment>(PointCopy[0].X, PointCopy[0].Y);
  for (std::int32_t i = 1; i < count; ++i) AppendPairSegment(i);
  AppendSegment<YConstantSegment>(FarEnd, PointCopy[count - 1].Y);
  MakeSmoothSegments();
  SmoothPoints();
}

// Fills PointCopy from the stored points, then lays the live values of Snapshot over the first
// ones when parameters drive them. The envelope itself is not changed.
void YEnvelopeCurve::TakePoints(const YEnvelope& envelope, bool useStoredPoints, const ShiftScale& shift) {
  const std::int32_t count = envelope.GetCount();
  PointCopy.Clear(false);
  for (const YControlPoint* point : envelope.Points) {
    PointCopy.Append(*point);
    PointCopy[PointCopy.GetCount() - 1].Y = shift.Apply(point->Y);
  }
  if (useStoredPoints || (envelope.Flags & YEnvelope::PointParameters) == 0 || !envelope.HasSnapshot()) return;
  const std::int32_t driven = std::min(count, YEnvelope::SnapshotSize);
  bool ordered = true;
  double largest = -FarEnd;
  for (std::int32_t i = 0; i < driven; ++i) {
    YControlPoint& point = PointCopy[i];
    const YControlPoint& source = envelope.Snapshot[i];
    // Only position, curvature and smoothing are live; Type, Flags and the remaining fields keep
    // their stored values.
    point.X = source.X;
    point.Y = source.Y;
    point.Curvature = source.Curvature;
    point.SmoothX1 = source.SmoothX1;
    point.SmoothX2 = source.SmoothX2;
    if (point.X < largest) ordered = false;
    largest = std::max(largest, point.X);
  }
  // The loop compares driven points only with each other, so the seam between the last driven
  // point and the first stored one needs its own check.
  if (count > YEnvelope::SnapshotSize && PointCopy[YEnvelope::SnapshotSize].X < PointCopy[YEnvelope::SnapshotSize - 1].X) {
    ordered = false;
  }
  // Live values can move a point past its neighbour, while the segments need ascending x.
  if (!ordered) SortPoints();
}

// Orders PointCopy with a stable sort, so points at one x keep their order unless pinning decides.
// Up to 64 points use the stack; longer lists allocate only if SortScratch is still too small.
void YEnvelopeCurve::SortPoints() {
  const std::int32_t count = PointCopy.GetCount();
  if (count < 2) return;
  const auto compare = [](const YControlPoint& left, const YControlPoint& right) {
    return ComparePositions(left, right);
  };
  if (count <= kPointsSortedOnStack) {
    YControlPoint scratch[kPointsSortedOnStack];
    StableSortWithScratch(PointCopy.GetItems(), count, scratch, compare);
    return;
  }
  if (SortScratch.GetCapacity() < count) SortScratch.SetCapacity(count);
  StableSortWithScratch(PointCopy.GetItems(), count, SortScratch.GetItems(), compare);
}

// Appends the segment from point i - 1 to point i, shaped by the left point's Type. Each path
// appends exactly one segment or throws, which keeps the match between point and segment indices.
void YEnvelopeCurve::AppendPairSegment(std::int32_t i) {
  const std::int32_t count = PointCopy.GetCount();
  const YControlPoint& p = PointCopy[i - 1];
  const YControlPoint& q = PointCopy[i];
  // A vertical step: the piece has practically no width, and the value jumps to q.Y at q.X.
  // Handling it first keeps the shapes below from dividing by a width near zero.
  if (std::fabs(q.X - p.X) <= 1e-8) {
    AppendSegment<YConstantSegment>(q.X, p.Y);
    return;
  }
  // These types are chosen before the equal-height test further down, so they keep their own
  // segment between two points of the same height.
  switch (p.Type) {
    case 8:
      if (p.GetItemCount() <= 1.0) {
        AppendSegment<YConstantSegment>(q.X, p.Y);
      } else {
        AppendSegment<YStairsSegment>(p, q);
      }
      return;
    case 9:
      AppendSegment<YPulsesSegment>(p, q);
      return;
    case 10:
      AppendSegment<YSawSegment>(p, q);
      return;
    case 11:
      AppendSegment<YTrianglesSegment>(p, q);
      return;
    case 12:
      AppendSegment<YSinesSegment>(p, q);
      return;
    case 6:
    case 7: {
      // The slopes may depend on a segment not yet appended, so a placeholder keeps the index. At
      // the ends of the list the outer neighbour is the point itself; its zero distance then makes
      // SmoothTwoSlope return 0.
      const std::int32_t index = GetSegmentCount();
      AppendSegment<YConstantSegment>(kPlaceholderEnd, 0.0);
      PendingSmooth.Append(PendingSmoothSegment{index, p.Type, At(PointCopy[std::max(i - 2, 0)]), At(p), At(q),
                                                At(PointCopy[std::min(i + 1, count - 1)])});
      return;
    }
    default:
      break;
  }
  const ControlPointTypeInfo* info = ControlPointTypeInfo::Find(p.Type);
  if (info == nullptr) ThrowInvalidType();
  if (std::fabs(p.Y - q.Y) < 1e-10) {
    AppendSegment<YConstantSegment>(q.X, p.Y);
    return;
  }
  // Curvature counts only where the type uses it; a value left in a field the type ignores still
  // gives a straight line.
  const bool curved = ((info->Flags & ControlPointTypeInfo::UsesCurvatureX) != 0 && std::fabs(p.CurvatureX) >= 1e-10) ||
                      ((info->Flags & ControlPointTypeInfo::UsesCurvature) != 0 && std::fabs(p.Curvature) >= 1e-10);
  if (!curved) {
    AppendSegment<YLinearSegment>(At(p), At(q));
    return;
  }
  switch (p.Type) {
    case 0:
      AppendSegment<YQuadraticSegment>(At(p), At(q), p.Curvature);
      return;
    case 1:
      AppendSegment<YQuarticSegment>(At(p), At(q), p.Curvature);
      return;
    case 2:
      AppendSegment<YPowerSegment>(At(p), At(q), p.Curvature);
      return;
    case 3:
      AppendSegment<YBezierSegment>(At(p), At(q), p.CurvatureX, p.Curvature);
      return;
    case 4:
      AppendSegment<YDoubleQuarticSegment>(At(p), At(q), p.Curvature);
      return;
    // The other types have returned or thrown by now, which leaves type 5.
    default:
      AppendSegment<YDoublePowerSegment>(At(p), At(q), p.Curvature);
      return;
  }
}

// Replaces the placeholders in place, from left to right, so the indices of later entries hold.
// The constant segments at both ends guarantee that index - 1 and index + 1 exist.
void YEnvelopeCurve::MakeSmoothSegments() {
  for (const PendingSmoothSegment& pending : PendingSmooth) {
    const std::int32_t index = pending.segmentIndex;
    double startSlope = 0.0;
    double endSlope = 0.0;
    if (pending.type == 7) {
      startSlope = SmoothTwoSlope(pending.before, pending.start, pending.end);
      endSlope = SmoothTwoSlope(pending.start, pending.end, pending.after);
    } else if (pending.type == 6) {
      // Joins its neighbours with their slopes; a neighbour still waiting for its own counts as flat.
      startSlope = Segment(index - 1).GetLeftDerivative(pending.start.x);
      const YCurveSegment& next = Segment(index + 1);
      endSlope = next.End == kPlaceholderEnd ? 0.0 : next.GetRightDerivative(pending.end.x);
    } else {
      ThrowInvalidType();
    }
    ReplaceSegment<YCubicSegment>(index, pending.start, startSlope, pending.end, endSlope);
  }
}

// Rounds each corner by cutting segment f short at the window's left edge and inserting a piece up
// to its right edge. The segment after that piece keeps its formula and is simply read from the
// right edge on.
void YEnvelopeCurve::SmoothPoints() {
  const std::int32_t count = PointCopy.GetCount();
  ZeroTailStart = FarEnd;
  bool nonZeroSeen = false;
  // Downwards, so that inserting a piece after segment f keeps the indices of the points still to come.
  for (std::int32_t f = count - 1; f >= 0; --f) {
    const YControlPoint& point = PointCopy[f];
    // Two points at one x form a step, which must stay sharp.
    if ((f < count - 1 && std::fabs(PointCopy[f + 1].X - point.X) <= 1e-8) ||
        (f > 0 && std::fabs(PointCopy[f - 1].X - point.X) <= 1e-8)) {
      continue;
    }
    nonZeroSeen = nonZeroSeen || std::fabs(point.Y) >= 1e-10;
    if (!nonZeroSeen) ZeroTailStart = point.X;
    if (!(std::fabs(point.SmoothX2) >= 1e-5 || std::fabs(point.SmoothX1) >= 1e-5)) continue;
    const SmoothingWindow window = ComputeSmoothingWindow(f);
    const double left = window.left;
    const double right = window.right;
    const double leftValue = Segment(f).GetValue(left);
    const double rightValue = Segment(f + 1).GetValue(right);
    // All three values agree, so there is no corner. A symmetric peak has equal edge values too
    // but differs from point.Y, and is rounded.
    if (std::fabs(leftValue - rightValue) < 1e-10 && std::fabs(leftValue - point.Y) < 1e-10) continue;
    const double leftSlope = Segment(f).GetLeftDerivative(left);
    const double rightSlope = Segment(f + 1).GetRightDerivative(right);
    const YCurvePoint from{left, leftValue};
    const YCurvePoint to{right, rightValue};
    bool bezier = false;
    double distance = FarEnd;
    if (point.SmoothingType != 1) {
      // Mode 1: where the two tangents meet, when that lies inside the window.
      if (std::fabs(leftSlope - rightSlope) >= 1e-10) {
        // Solves leftValue + leftSlope × d = rightValue − rightSlope × (width − d) for d. For
        // points (1, 0), (2, 1), (3, 0) joined by lines with full smoothing, the window is 1.5 to
        // 2.5, both values are 0.5 and the slopes are 1 and −1, so d is 0.5 and the tangents meet
        // at (2, 1).
        distance = (leftValue - rightValue + (right - left) * rightSlope) / (rightSlope - leftSlope);
      }
      // Parallel tangents leave distance at FarEnd and fail this test, so they fall back to the
      // cubic, which needs only values and slopes at the edges.
      bezier = distance >= 1e-10 && distance <= (right - 1e-10) - left;
    }
    if (bezier) {
      InsertSegment<YBezierSegment>(f + 1, from, YCurvePoint{left + distance, leftValue + leftSlope * distance}, to);
    } else {
      InsertSegment<YCubicSegment>(f + 1, from, leftSlope, to, rightSlope);
    }
    nonZeroSeen = nonZeroSeen || std::fabs(rightValue) >= 1e-10;
    if (!nonZeroSeen) ZeroTailStart = right;
    // Comes after the values and slopes were read. Segment f lies below the insertion, so its
    // index still holds.
    Segment(f).End = left;
  }
}

YEnvelopeCurve::SmoothingWindow YEnvelopeCurve::ComputeSmoothingWindow(std::int32_t index) const {
  const std::int32_t count = PointCopy.GetCount();
  const YControlPoint& point = PointCopy[index];
  const double x = point.X;
  const bool hasPrevious = index > 0;
  const bool hasNext = index < count - 1;
  double leftBound;
  double rightBound;
  if ((point.Flags & YControlPoint::Proportional) != 0) {
    double half = FarEnd;
    if (hasPrevious) half = std::min(half, (x - PointCopy[index - 1].X) * 0.5);
    if (hasNext) half = std::min(half, (PointCopy[index + 1].X - x) * 0.5);
    leftBound = x - half;
    rightBound = x + half;
  } else {
    leftBound = hasPrevious ? (PointCopy[index - 1].X + x) * 0.5 : 0.0;
    rightBound = hasNext ? (x + PointCopy[index + 1].X) * 0.5 : 0.0;
    // An end point mirrors its only neighbour's side: a first point at 0 with the next at 2 gets
    // bounds −1 and 1. This needs at least two points, which Compile ensures.
    if (!hasPrevious) leftBound = 2.0 * x - rightBound;
    if (!hasNext) rightBound = 2.0 * x - leftBound;
  }
  const double leftShare = point.SmoothX1;
  const double rightShare = (point.Flags & YControlPoint::LockSides) != 0 ? point.SmoothX1 : point.SmoothX2;
  return SmoothingWindow{x + (leftBound - x) * leftShare, x + (rightBound - x) * rightShare};
}

// Walks from the given index, so a nearby x costs few steps. An x equal to an End belongs to the
// next segment, which also passes over pieces without width: with ends 0, 1, 2 and FarEnd, x = 1
// gives index 2.
std::int32_t YEnvelopeCurve::FindSegment(std::int32_t index, double x) const {
  const std::int32_t last = GetSegmentCount() - 1;
  // Every comparison with NaN is false, so the walks below would just return the starting index.
  if (std::isnan(x)) return last;
  std::int32_t i = std::clamp(index, 0, std::max(last, 0));
  while (i > 0 && x < GetSegment(i - 1).End) --i;
  while (i < last && x >= GetSegment(i).End) ++i;
  return i;
}

double YEnvelopeCurve::GetValue(double x) {
  // FindSegment returns index 0 for an ordinary x even without segments, so the empty curve must
  // be caught here.
  if (Segments.IsEmpty()) return 0.0;
  const std::int32_t i = FindSegment(Cursor, x);
  // A NaN moves nothing, so that the next position is found from where the curve was.
  if (!std::isnan(x)) {
    Cursor = i;
    LastX = x;
  }
  return GetSegment(i).GetValue(x);
}

// Splits the block into runs that each lie in one segment. Cursor is neither used nor moved; only
// LastX follows the block.
template <typename Sample>
std::int32_t YEnvelopeCurve::Fill(Sample* output, double start, double step, std::int32_t count) {
  const std::int32_t last = GetSegmentCount() - 1;
  if (last < 0) {
    for (std::int32_t k = 0; k < count; ++k) output[k] = 0;
    LastX = start;
    return 0;
  }
  // The first segment whose End lies beyond start; a NaN start reads the last one.
  std::int32_t i = 0;
  while (i < last && !(start < GetSegment(i).End)) ++i;
  double x = start;
  if (count > 0) {
    // A step of 0 gives an infinite rate, so the count below is infinite too and the whole block
    // stays in the segment that holds start.
    const double rate = 1.0 / step;
    std::int32_t remaining = count;
    for (;;) {
      std::int32_t run = remaining;
      bool more = false;
      if (i < last) {
        // The samples before the segment's End, counted in double so that any step stays defined.
        const double before = std::ceil((GetSegment(i).End - x) * rate);
        if (before < remaining) {
          // The comparison above bounds the count by remaining, so the cast cannot overflow. A
          // segment that the step jumps over gets a run of 0.
          run = before > 0.0 ? static_cast<std::int32_t>(before) : 0;
          more = true;
        }
      }
      const YCurveSegment& segment = GetSegment(i);
      if constexpr (std::is_same_v<Sample, float>) {
        segment.FillFloat(output, x, step, run);
      } else {
        segment.FillDouble(output, x, step, run);
      }
      output += run;
      // Advances once per run instead of once per sample, which keeps rounding errors from piling
      // up.
      x += step * run;
      remaining -= run;
      if (!more) break;
      ++i;
    }
  }
  LastX = x;
  return i;
}

std::int32_t YEnvelopeCurve::FillRamp(float* output, double start, double step, std::int32_t count) {
  return Fill(output, start, step, count);
}

std::int32_t YEnvelopeCurve::FillRamp(double* output, double start, double step, std::int32_t count) {
  return Fill(output, start, step, count);
}

// Copies what evaluation needs; PointCopy and PendingSmooth serve only compiling and stay as they
// are.
void YEnvelopeCurve::CopyFrom(const YEnvelopeCurve& other) {
  if (this == &other) return;
  LastX = other.LastX;
  Cursor = other.Cursor;
  MinX = other.MinX;
  MaxX = other.MaxX;
  ZeroTailStart = other.ZeroTailStart;
  // Storage that is large enough stays: a voice copies its template on the audio thread.
  if (Segments.GetCapacity() >= other.Segments.GetCount()) {
    Segments.Clear(false);
    for (const YSegmentCell& cell : other.Segments) Segments.Append(cell);
  } else {
    Segments.Assign(other.Segments);
  }
  // The segments now come from the other curve, so this curve's own build record no longer
  // describes them.
  BuiltStamp = -1;
  BuiltEnvelope = nullptr;
}

void YEnvelopeCurve::Clear() {
  // No envelope has a null address, so this alone makes the next Build compile, whatever
  // BuiltStamp holds. Until then GetValue returns 0.
  BuiltEnvelope = nullptr;
  PointCopy.Clear(true);
  PendingSmooth.Clear(true);
  Segments.Clear(true);
  SortScratch.Clear(true);
}

// Compiles the whole envelope on each call, with live values where parameters drive the points.
// Keep a YEnvelopeCurve for repeated reads; an invalid point type raises here as it does in Build.
double EvaluateEnvelopeAt(const YEnvelope& envelope, double x) {
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  return curve.GetSegment(curve.FindSegment(0, x)).GetValue(x);
}
