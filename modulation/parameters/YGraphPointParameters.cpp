/*
 * Maps a flat parameter index onto one coordinate of an envelope point and converts between
 * normalised positions and the envelope's own units. Values take two paths: SetPointValue changes
 * the Snapshot and tells the generator, while WriteStoredPoint changes the stored point, lets the
 * Snapshot follow and posts the envelope's change event. Both write under the envelope's lock,
 * release it before notifying, and share Write, whose inverse Read serves the two getters.
 */
#include "modulation/parameters/YGraphPointParameters.h"

#include <algorithm>
#include <cmath>

#include "dsp/curves/YEnvelope.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "modulation/parameters/NotifyGenerator.h"

namespace {

// NaN needs its own test, because std::clamp would hand it back unchanged.
double Unit(double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0); }

// Inverse of the scaling in Write: 0.5 in a range of −1 to 1 gives 0.75. An empty or infinite
// range gives 0 instead of a division by it.
double Across(double x, double low, double high) {
  const double width = high - low;
  return width != 0.0 && std::isfinite(width) ? Unit((x - low) / width) : 0.0;
}

}  // namespace

void YGraphPointParameters::Write(YControlPoint& point, std::int32_t coordinate, double x) const {
  const double u = Unit(x);
  switch (coordinate) {
    case 0:
      point.X = Envelope.MinX + u * (Envelope.MaxX - Envelope.MinX);
      break;
    case 1:
      point.Y = Envelope.MinY + u * (Envelope.MaxY - Envelope.MinY);
      break;
    case 2:
      point.Curvature = 2.0 * u - 1.0;
      break;
    default:
      // Smoothness sets both handles to the same value, so Read needs only SmoothX1.
      point.SmoothX1 = u;
      point.SmoothX2 = u;
      break;
  }
}

double YGraphPointParameters::Read(const YControlPoint& point, std::int32_t coordinate) const {
  switch (coordinate) {
    case 0:
      return Across(point.X, Envelope.MinX, Envelope.MaxX);
    case 1:
      return Across(point.Y, Envelope.MinY, Envelope.MaxY);
    case 2:
      return Unit(point.Curvature * 0.5 + 0.5);
    default:
      return Unit(point.SmoothX1);
  }
}

void YGraphPointParameters::SetPointValue(std::int32_t index, double x) {
  if (Count <= 0) return;
  {
    YLocker locker(Envelope.Lock);
    const std::int32_t point = index / 4;
    // The sign test is on index, since integer division turns −1 / 4 into 0, which would pass as
    // the first point.
    if (index >= 0 && point < Envelope.GetCount() && point < YEnvelope::SnapshotSize) {
      Write(Envelope.Snapshot[point], index % 4, x);
      Envelope.BumpChangeStamp();
    }
  }
  NotifyGenerator(Generator, false);
}

bool YGraphPointParameters::WriteStoredPoint(std::int32_t index, double x) {
  if (Count <= 0 || index < 0) return false;
  {
    YLocker locker(Envelope.Lock);
    if (index / 4 >= Envelope.GetCount()) return false;
    Write(Envelope.GetPoint(index / 4), index % 4, x);
    if ((Envelope.Flags & YEnvelope::SnapshotHeld) == 0) Envelope.RefreshSnapshot();
    Envelope.BumpChangeStamp();
  }
  GlobalReferenceLocker locker;
  // With an event still pending no second one is posted, so a burst of writes is reported once.
  if (Envelope.OnParameterChange.GetHandlerCount() > 0 && Envelope.OnParameterChange.GetPendingCount() == 0) {
    YEnvelopeParameterChange record;
    record.envelope = &Envelope;
    Envelope.OnParameterChange.Post(&GlobalEventQueue(), record);
  }
  return true;
}

double YGraphPointParameters::ReadSnapshot(std::int32_t index) const {
  const std::int32_t point = index / 4;
  if (index < 0 || point >= std::min(Envelope.GetCount(), YEnvelope::SnapshotSize)) return 0.0;
  return Read(Envelope.Snapshot[point], index % 4);
}

double YGraphPointParameters::ReadStoredPoint(std::int32_t index) const {
  if (index < 0 || index / 4 >= Envelope.GetCount()) return 0.0;
  return Read(Envelope.GetPoint(index / 4), index % 4);
}

void YGraphPointParameters::RefreshSnapshot() {
  YLocker locker(Envelope.Lock);
  Envelope.RefreshSnapshot();
}

YString YGraphPointParameters::GetPointName(std::int32_t index) const {
  static const char* const kNames[] = {"Point {0} X", "Point {0} Y", "Point {0} curvature", "Point {0} smoothness"};
  // Index 6 gives name 2 and point 6 / 4 + 1 = 2, "Point 2 curvature". The added 4 keeps the table
  // index within 0 to 3 for a negative index.
  return YFormatter(YString::Literal(kNames[((index % 4) + 4) % 4])).ArgInt(index / 4 + 1).GetResult();
}
