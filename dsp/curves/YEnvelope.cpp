/*
 * Owns a list of heap-allocated points and edits it alongside two things derived from it: an
 * optional snapshot of the first records and a stamp that marks changed contents. Whole-envelope
 * edits such as scaling finish by refreshing the snapshot and then moving the stamp. Helpers such
 * as AddPoint, RemovePoint and NormalizeY do neither, so an edit built from them needs Update
 * afterwards. Update first clamps and orders the points, and the binary search in FindSegment
 * depends on that order.
 */
#include "dsp/curves/YEnvelope.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "foundation/containers/StableSort.h"
#include "foundation/math/SharedRandomState.h"

// The value -1 is kept out of the stamps here and in BumpChangeStamp, so it can never equal a live
// one.
std::int32_t DrawChangeStamp() {
  const std::uint32_t draw = NextSharedRandom();
  return static_cast<std::int32_t>(draw == 0xFFFFFFFFu ? 0u : draw);
}

YEnvelope::YEnvelope() : ChangeStamp(DrawChangeStamp()) {}

// A copy keeps the other's stamp because it starts with the same contents, whereas Assign draws a
// fresh one.
YEnvelope::YEnvelope(const YEnvelope& other) : ChangeStamp(other.ChangeStamp), Lock(other.Lock) {
  CopyPoints(other);
  CopySettings(other);
  if (other.Snapshot) {
    Snapshot = std::make_unique<YControlPoint[]>(SnapshotSize);
    std::copy_n(other.Snapshot.get(), SnapshotSize, Snapshot.get());
  }
  Assignable = other.Assignable;
  Flags = other.Flags;
}

YEnvelope::~YEnvelope() { DeletePoints(); }

void YEnvelope::CopyPoints(const YEnvelope& other) {
  DeletePoints();
  for (const YControlPoint* point : other.Points) Points.Append(new YControlPoint(*point));
}

void YEnvelope::CopySettings(const YEnvelope& other) {
  MinX = other.MinX;
  MaxX = other.MaxX;
  MinY = other.MinY;
  MaxY = other.MaxY;
  BaseValue = other.BaseValue;
  OverrideUnitsX = other.OverrideUnitsX;
  OverrideUnitsY = other.OverrideUnitsY;
  SnapToGridX = other.SnapToGridX;
  SnapToGridY = other.SnapToGridY;
  DrawingMode = other.DrawingMode;
}

void YEnvelope::Assign(const YEnvelope& other) {
  // Without this test CopyPoints would delete the very points it is about to copy.
  if (this == &other) return;
  CopyPoints(other);
  CopySettings(other);
  constexpr std::uint8_t copiedBits = 0x02 | StoreRanges | SnapshotHeld;
  // PointParameters is cleared and not taken from the other envelope; bits outside both masks keep
  // their present value.
  Flags = static_cast<std::uint8_t>((Flags & ~(copiedBits | PointParameters)) | (other.Flags & copiedBits));
  // The other's live records; one that keeps none has only its points to show.
  if (other.Snapshot) {
    if (!Snapshot) Snapshot = std::make_unique<YControlPoint[]>(SnapshotSize);
    std::copy_n(other.Snapshot.get(), SnapshotSize, Snapshot.get());
  } else {
    RefreshSnapshot();
  }
  Assignable = true;
  // A curve compiled from the old contents must never take the new ones for its own.
  ChangeStamp = DrawChangeStamp();
}

// Appends at the end whatever x is, so the list may be out of order until it is sorted. The
// envelope owns the returned point.
YControlPoint* YEnvelope::AddPoint(double x, double y, double curvature) {
  auto* point = new YControlPoint;
  point->Init(x, y, curvature);
  // Until Append succeeds nothing else owns the point, so a failed append has to free it here.
  try {
    Points.Append(point);
  } catch (...) {
    delete point;
    throw;
  }
  return point;
}

void YEnvelope::DeletePoints() {
  for (YControlPoint* point : Points) delete point;
  Points.Clear(true);
}

void YEnvelope::BumpChangeStamp() {
  // Wrapping, so that no two contents in a row share a stamp; -1 is skipped.
  const std::uint32_t next = static_cast<std::uint32_t>(ChangeStamp) + 1u;
  ChangeStamp = static_cast<std::int32_t>(next == 0xFFFFFFFFu ? 0u : next);
}

void YEnvelope::KeepSnapshot() {
  if (Snapshot) return;
  Snapshot = std::make_unique<YControlPoint[]>(SnapshotSize);
  RefreshSnapshot();
}

void YEnvelope::RefreshSnapshot() {
  if (!Snapshot) return;
  // Points beyond SnapshotSize are not mirrored, and with fewer points the records past count keep
  // their earlier contents.
  const std::int32_t count = std::min(GetCount(), SnapshotSize);
  for (std::int32_t i = 0; i < count; ++i) Snapshot[i] = *Points[i];
}

void YEnvelope::SetLine(double y0, double y1) {
  DeletePoints();
  BumpChangeStamp();
  for (const auto& [x, y] : {std::pair{MinX, y0}, std::pair{MaxX, y1}}) {
    YControlPoint* point = AddPoint(x, y);
    point->Flags = YControlPoint::DefaultFlags | YControlPoint::FixedX;
  }
  RefreshSnapshot();
  BumpChangeStamp();
}

namespace {

// Equal positions (within 1e-10) put a point pinned in both axes first, else keep the order.
std::int32_t ComparePointPositions(const YControlPoint& left, const YControlPoint& right) {
  const double d = left.X - right.X;
  if (d > 1e-10) return 1;
  if (d < -1e-10) return -1;
  // The tie rule applies only when both FixedX and FixedY are set; a point pinned in one axis
  // keeps its place among equals.
  return !left.HasFixedXY() && right.HasFixedXY() ? 1 : 0;
}

// Stack scratch is kept small: the envelope may be sorted from any thread's stack.
constexpr std::int32_t kStackSortPoints = 64;

std::uint64_t PositionChecksum(const YArray<YControlPoint*, 8>& points) {
  std::uint64_t h = 0;
  for (const YControlPoint* point : points) {
    h = (h - 4886718345ull) ^ std::bit_cast<std::uint64_t>(point->X);
  }
  return h;
}

}  // namespace

void YEnvelope::SortPoints() {
  const std::int32_t count = GetCount();
  const auto compare = [](const YControlPoint* left, const YControlPoint* right) {
    return ComparePointPositions(*left, *right);
  };
  // The sort moves pointers, not records, so 64 points need only 64 pointers of stack; larger
  // envelopes take their scratch from an array.
  if (count <= kStackSortPoints) {
    YControlPoint* scratch[kStackSortPoints];
    StableSortWithScratch(Points.GetItems(), count, scratch, compare);
    return;
  }
  YArray<YControlPoint*, 0> scratch;
  scratch.SetCapacity(count);
  StableSortWithScratch(Points.GetItems(), count, scratch.GetItems(), compare);
}

// Clamps every point into the ranges, then lets free points give way to their neighbours. With X
// values 0, 5, 3, 8 all free, the forward pass raises 3 to 5. If the 3 is pinned, the backward
// pass instead pulls the 5 to just under 3. Pinned points that are out of order with each other
// are not moved by either pass, which leaves them to the sort.
void YEnvelope::ClampAndSort() {
  const bool exposed = (Flags & PointParameters) != 0;
  const std::uint64_t before = exposed ? PositionChecksum(Points) : 0;
  const std::int32_t count = GetCount();
  double mark = MinX;
  for (YControlPoint* point : Points) {
    point->X = std::max(MinX, std::min(MaxX, point->X));
    point->Y = std::max(MinY, std::min(MaxY, point->Y));
    // Once a point lies left of its predecessor the mark stays above MaxX.
    mark = point->X < mark ? MaxX + 1.0 : point->X;
  }
  if (count >= 2) {
    for (std::int32_t i = 1; i < count; ++i) {
      YControlPoint& point = *Points[i];
      if (point.IsPinned()) continue;
      const YControlPoint& previous = *Points[i - 1];
      // The 1e-10 gap keeps a free point strictly beside a pinned neighbour, so the two don't tie
      // in position.
      point.X = std::max(previous.IsPinned() ? previous.X + 1e-10 : previous.X, point.X);
    }
    for (std::int32_t i = count - 2; i >= 0; --i) {
      YControlPoint& point = *Points[i];
      if (point.IsPinned()) continue;
      const YControlPoint& next = *Points[i + 1];
      point.X = std::min(next.IsPinned() ? next.X - 1e-10 : next.X, point.X);
    }
  }
  if (mark > MaxX) SortPoints();
  // The checksum covers X values in list order, so a change in Y alone doesn't trigger this
  // refresh.
  if (exposed && PositionChecksum(Points) != before) RefreshSnapshot();
}

void YEnvelope::Update() {
  ClampAndSort();
  RefreshSnapshot();
  BumpChangeStamp();
}

// Stretches the Y values to fill MinY to MaxY: with values 2, 3, 4 and a range of 0 to 1 the scale
// is 0.5 and 3 becomes 0.5. With keepFirst the first point stays put but still counts towards the
// extremes.
void YEnvelope::NormalizeY(bool keepFirst) {
  const std::int32_t count = GetCount();
  if (count < 2) return;
  double lo = Points[0]->Y;
  double hi = lo;
  for (const YControlPoint* point : Points) {
    lo = std::min(lo, point->Y);
    hi = std::max(hi, point->Y);
  }
  // A flat envelope is left alone, which also avoids dividing by a zero height.
  if (!(lo < hi - 1e-10)) return;
  const double scale = (MaxY - MinY) / (hi - lo);
  for (std::int32_t i = keepFirst ? 1 : 0; i < count; ++i) {
    Points[i]->Y = (Points[i]->Y - lo) * scale + MinY;
  }
}

// With detach the caller takes over the point and must fetch its pointer beforehand, since nothing
// is returned.
void YEnvelope::RemovePoint(std::int32_t index, bool detach, bool shrink) {
  YControlPoint* point = Points[index];
  Points.RemoveAt(index, shrink);
  if (!detach) delete point;
}

void YEnvelope::RemoveDuplicates() {
  std::int32_t i = 1;
  while (i < GetCount()) {
    const YControlPoint& previous = *Points[i - 1];
    const YControlPoint& point = *Points[i];
    if (std::fabs(previous.X - point.X) < 1e-10 && std::fabs(previous.Y - point.Y) < 1e-10) {
      // The index stays put after a removal, so the next point is compared with the same survivor.
      // Only neighbours are compared, so equal points must be adjacent to be found.
      RemovePoint(i, false, true);
    } else {
      ++i;
    }
  }
}

// Returns -1 left of the first point and the count from the last point on, so an empty envelope
// gives 0. With X values 0, 1, 2, 3 and x = 1.5, the bounds go from 0 and 3 to 1 and 3, then 1 and
// 2, giving 1. Of several points at the same X, the last is chosen.
std::int32_t YEnvelope::FindSegment(double x) const {
  const std::int32_t count = GetCount();
  if (count <= 0) return count;
  if (x < Points[0]->X) return -1;
  if (x >= Points[count - 1]->X) return count;
  // The last point with X <= x: points[lo].X <= x < points[hi].X.
  std::int32_t lo = 0;
  std::int32_t hi = count - 1;
  while (hi - lo > 1) {
    const std::int32_t middle = lo + (hi - lo) / 2;
    if (Points[middle]->X <= x) {
      lo = middle;
    } else {
      hi = middle;
    }
  }
  return lo;
}

void YEnvelope::ScaleX(double factor, bool withRange) { ScaleAxis(&YControlPoint::X, MinX, MaxX, factor, withRange); }

void YEnvelope::ScaleY(double factor, bool withRange) { ScaleAxis(&YControlPoint::Y, MinY, MaxY, factor, withRange); }

void YEnvelope::ScaleAxis(double YControlPoint::*coordinate, double& minimum, double& maximum, double factor,
                          bool withRange) {
  // Pinned and locked points are scaled too; the flags are not consulted.
  for (YControlPoint* point : Points) point->*coordinate *= factor;
  if (withRange) {
    minimum *= factor;
    maximum *= factor;
  }
  RefreshSnapshot();
  BumpChangeStamp();
}

void YEnvelope::Offset(double dx, double dy, bool withRange) {
  for (YControlPoint* point : Points) {
    point->X += dx;
    point->Y += dy;
  }
  if (withRange) {
    MinX += dx;
    MaxX += dx;
    MinY += dy;
    MaxY += dy;
  }
  RefreshSnapshot();
  BumpChangeStamp();
}

std::int32_t YEnvelope::CountFlaggedPoints() const {
  std::int32_t count = 0;
  for (const YControlPoint* point : Points) count += (point->Flags & YControlPoint::Selected) != 0 ? 1 : 0;
  return count;
}

void YEnvelope::SelectAll() {
  for (YControlPoint* point : Points) point->Flags |= YControlPoint::Selected;
}

void YEnvelope::DeselectAll() {
  for (YControlPoint* point : Points) point->Flags &= static_cast<std::uint8_t>(~YControlPoint::Selected);
}

void YEnvelope::DeleteSelectedPoints() {
  constexpr std::uint8_t mask = YControlPoint::Selected | YControlPoint::FixedX | YControlPoint::FixedY;
  // Walking backwards means a removal shifts only points already visited.
  for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
    // Equality over the mask requires Selected with neither fixed bit, so a selected point pinned
    // in either axis stays.
    if ((Points[i]->Flags & mask) == YControlPoint::Selected) RemovePoint(i, false, true);
  }
}

bool YEnvelope::IsConstant(double y) const {
  for (const YControlPoint* point : Points) {
    // Written as a negated comparison so that a NaN counts as different; an empty envelope is
    // constant for any y.
    if (!(std::fabs(point->Y - y) < 1e-10)) return false;
  }
  return true;
}
