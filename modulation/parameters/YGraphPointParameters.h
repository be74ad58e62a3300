#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

struct YControlPoint;
class YEnvelope;
class YSignalGenerator;

// The point parameters of one generator envelope: parameter index i is coordinate i mod 4 (X, Y,
// curvature, smoothness) of point i / 4. Positions are normalised: X and Y over the envelope's
// ranges, curvature −1 … 1 as 0 … 1, smoothness as it is. Nothing happens while Count is 0.
class YGraphPointParameters {
 public:
  YGraphPointParameters(YEnvelope& envelope, YSignalGenerator* generator) : Envelope(envelope), Generator(generator) {}

  // The coordinate of the point's Snapshot entry, which the compiled curve reads while the
  // envelope's PointParameters flag is set; under the envelope's lock, then the generator hears
  // of it. A point beyond the envelope changes nothing, but the generator hears of it all the same.
  void SetPointValue(std::int32_t index, double x);
  // The coordinate of the stored point, under the envelope's lock; the Snapshot follows unless the
  // envelope holds it (SnapshotHeld), the stamp moves on and the envelope's parameter-change event
  // is posted. False for a point beyond the envelope.
  bool WriteStoredPoint(std::int32_t index, double x);
  double ReadSnapshot(std::int32_t index) const;
  double ReadStoredPoint(std::int32_t index) const;
  void RefreshSnapshot();
  // "Point 1 X", "Point 1 Y", "Point 1 curvature", "Point 1 smoothness" (points counted from 1).
  YString GetPointName(std::int32_t index) const;

  YEnvelope& Envelope;
  YSignalGenerator* Generator;
  std::int32_t Count = 0;

 private:
  void Write(YControlPoint& point, std::int32_t coordinate, double x) const;
  double Read(const YControlPoint& point, std::int32_t coordinate) const;
};
