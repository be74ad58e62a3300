#pragma once

#include <cstdint>
#include <new>

#include "dsp/curves/YControlPoint.h"
#include "dsp/curves/YCurveSegment.h"
#include "foundation/containers/YArray.h"
#include "foundation/math/CurveSegments.h"

class YEnvelope;

// Room for one segment of any class; the curve constructs segments in place and moves cells as bytes.
struct alignas(16) YSegmentCell {
  unsigned char bytes[128];
};

// The compiled form of an envelope: a sorted run of closed-form segments, evaluated with a moving
// cursor or filled block by block through the vector kernels. Every user keeps its own curve next to
// the envelope and calls Build before use; Build recompiles only when the envelope's stamp or the
// envelope itself changed. One thread at a time uses a curve; Build holds the envelope's lock
// shared while it reads the points.
class YEnvelopeCurve {
 public:
  // The End of the last segment; evaluation positions stay below it.
  static constexpr double FarEnd = 1.7e308;

  YEnvelopeCurve() = default;
  YEnvelopeCurve(const YEnvelopeCurve&) = delete;
  YEnvelopeCurve& operator=(const YEnvelopeCurve&) = delete;

  // Compiles the envelope when force is set, its stamp is 0, or stamp or envelope differ from the last
  // build; returns whether it did. useStoredPoints keeps the stored points even where point
  // parameters drive them. Every call resets Cursor and LastX and takes the x range. A type outside
  // 0 to 12 raises "Invalid control point type." and leaves one constant segment at the middle of
  // the y range, which the next call replaces.
  bool Build(const YEnvelope& envelope, bool useStoredPoints, bool force);
  // Compiles the envelope's stored points as if it were offset by shift in y and then scaled by
  // scale, with its y range, without a copy of the envelope: every y becomes (y + shift) × scale.
  void BuildShifted(const YEnvelope& envelope, double shift, double scale);
  // Room for envelopes of up to the given number of points, so that building one allocates nothing.
  void Reserve(std::int32_t points);

  // The value at x; moves the cursor. NaN reads the last segment.
  double GetValue(double x);
  // output[i] = the value at start + i × step, one kernel call per segment run; LastX becomes the
  // position after the block. Returns the index of the segment reached.
  std::int32_t FillRamp(float* output, double start, double step, std::int32_t count);
  std::int32_t FillRamp(double* output, double start, double step, std::int32_t count);

  // The other's segments and positions, in the storage this curve has when it is large enough;
  // the next Build recompiles.
  void CopyFrom(const YEnvelopeCurve& other);
  // Empty; the next Build recompiles.
  void Clear();

  // The segment that holds x, searched from index (never past the last one; NaN gives the last).
  std::int32_t FindSegment(std::int32_t index, double x) const;
  std::int32_t GetSegmentCount() const { return Segments.GetCount(); }
  const YCurveSegment& GetSegment(std::int32_t index) const {
    return *std::launder(reinterpret_cast<const YCurveSegment*>(Segments[index].bytes));
  }

  double GetLastX() const { return LastX; }
  std::int32_t GetCursor() const { return Cursor; }
  double GetMinX() const { return MinX; }
  double GetMaxX() const { return MaxX; }
  // The smallest x from which the curve stays zero to the end (FarEnd when the last point is not
  // zero); meaningful for envelopes of two or more points.
  double GetZeroTailStart() const { return ZeroTailStart; }
  std::int32_t GetBuiltStamp() const { return BuiltStamp; }

 private:
  struct PendingSmoothSegment {
    std::int32_t segmentIndex;
    std::int32_t type;
    YCurvePoint before;
    YCurvePoint start;
    YCurvePoint end;
    YCurvePoint after;
  };
  struct SmoothingWindow {
    double left;
    double right;
  };

  // y ↦ (y + shift) × scale, or nothing.
  struct ShiftScale {
    bool on = false;
    double shift = 0.0;
    double scale = 1.0;
    double Apply(double y) const { return on ? (y + shift) * scale : y; }
  };

  bool BuildWith(const YEnvelope& envelope, bool useStoredPoints, bool force, const ShiftScale& shift);
  void Compile(const YEnvelope& envelope, bool useStoredPoints, const ShiftScale& shift);
  void TakePoints(const YEnvelope& envelope, bool useStoredPoints, const ShiftScale& shift);
  void AppendPairSegment(std::int32_t index);
  void MakeSmoothSegments();
  void SmoothPoints();
  SmoothingWindow ComputeSmoothingWindow(std::int32_t index) const;
  void SortPoints();
  template <typename Segment, typename... Args>
  Segment& AppendSegment(Args&&... args);
  template <typename Segment, typename... Args>
  void InsertSegment(std::int32_t index, Args&&... args);
  template <typename Segment, typename... Args>
  void ReplaceSegment(std::int32_t index, Args&&... args);
  YCurveSegment& Segment(std::int32_t index) {
    return *std::launder(reinterpret_cast<YCurveSegment*>(Segments.GetItems()[index].bytes));
  }
  template <typename Sample>
  std::int32_t Fill(Sample* output, double start, double step, std::int32_t count);

  YArray<YControlPoint, 8, YAlignedHeap> PointCopy;
  YArray<PendingSmoothSegment, 8, YAlignedHeap> PendingSmooth;
  YArray<YSegmentCell, 8, YAlignedHeap> Segments;
  // Merge scratch for long point lists: the build runs on the audio thread, whose stack is not ours.
  YArray<YControlPoint, 0, YAlignedHeap> SortScratch;
  std::int32_t BuiltStamp = -1;
  const YEnvelope* BuiltEnvelope = nullptr;
  double LastX = 0.0;
  std::int32_t Cursor = 0;
  double MinX = 0.0;
  double MaxX = 1.0;
  double ZeroTailStart = FarEnd;
};

// The envelope's value at x through a temporary curve.
double EvaluateEnvelopeAt(const YEnvelope& envelope, double x);
