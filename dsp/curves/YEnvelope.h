#pragma once

#include <cstdint>
#include <memory>

#include "dsp/curves/YControlPoint.h"
#include "foundation/containers/YArray.h"
#include "foundation/events/YEvent.h"

class YEnvelope;
class YLockable;
struct YStoreContext;

// What an editor reports after it changed an envelope: who changed it and the index of the changed
// point, or -1 for the whole envelope.
struct YEnvelopeChange : YEventRecord {
  const void* changer = nullptr;
  std::int32_t pointIndex = -1;
};

// Posted when a point changed through one of its parameters.
struct YEnvelopeParameterChange : YEventRecord {
  const YEnvelope* envelope = nullptr;
};

// The editable curve of the framework: an ordered list of control points inside an x and a y range.
// It only holds and tidies the points; YEnvelopeCurve compiles and evaluates them, and rebuilds
// whenever ChangeStamp differs from the stamp it was built from. None of the operations takes Lock
// except Store: callers hold it where other threads may read.
class YEnvelope {
 public:
  // Flag bits.
  static constexpr std::uint8_t PointParameters = 0x01;  // the first 32 points are exposed through Snapshot
  static constexpr std::uint8_t StoreRanges = 0x04;      // the ranges belong to the stored state
  // Set at construction; while it is set, point parameters do not refresh Snapshot.
  static constexpr std::uint8_t SnapshotHeld = 0x08;
  static constexpr std::uint8_t DefaultFlags = 0x0A;
  static constexpr std::int32_t SnapshotSize = 32;
  // The stamp that no content ever has: compiled forms use it for "never built".
  static constexpr std::int32_t NoStamp = -1;

  YEnvelope();
  YEnvelope(const YEnvelope& other);
  YEnvelope& operator=(const YEnvelope&) = delete;
  ~YEnvelope();

  // Copies of the other's points and settings, a fresh stamp; Lock, events and flag bits 0x10 to 0x80
  // stay, PointParameters is cleared.
  void Assign(const YEnvelope& other);

  // A new last point (Init with these values), owned by the envelope.
  YControlPoint* AddPoint(double x, double y, double curvature = 0.0);
  // Deletes every point and releases the storage.
  void DeletePoints();
  // Replaces the points by (MinX, y0) and (MaxX, y1), both FixedX.
  void SetLine(double y0, double y1);
  void SortPoints();
  // Clamps every point into the ranges, keeps free points between their neighbours and sorts when
  // pinned points are out of order.
  void ClampAndSort();
  // ClampAndSort, refresh, bump.
  void Update();
  // Stretches the points' y span onto MinY .. MaxY; with keepFirst point 0 keeps its value.
  void NormalizeY(bool keepFirst);
  // Raises "Index out of range." for a bad index, changing nothing.
  void RemovePoint(std::int32_t index, bool detach, bool shrink);
  void RemoveDuplicates();
  // -1 before the first point, the count at or after the last, else the last point with X <= x.
  std::int32_t FindSegment(double x) const;
  void ScaleX(double factor, bool withRange);
  void ScaleY(double factor, bool withRange);
  void Offset(double dx, double dy, bool withRange);
  std::int32_t CountFlaggedPoints() const;
  void SelectAll();
  void DeselectAll();
  // Keeps selected points that are FixedX or FixedY.
  void DeleteSelectedPoints();
  bool IsConstant(double y) const;

  // Copies the first points into Snapshot, when the envelope keeps one.
  void RefreshSnapshot();
  // Makes Snapshot, refreshed from the points, when the envelope keeps none yet: what drives the
  // points live (point parameters) calls it when it is made. Allocates: set-up only, never a block.
  void KeepSnapshot();
  bool HasSnapshot() const { return Snapshot != nullptr; }
  // Moves ChangeStamp on; it never becomes NoStamp.
  void BumpChangeStamp();

  // Two-way store over the context's item; with update, loading ends with ClampAndSort, a refresh
  // and a bump. Takes Lock (shared when saving, exclusive when loading).
  void Store(const YStoreContext& context, bool update);
  // One child named key per point; loading (with replace: after deleting the points) appends a
  // point per child.
  void StorePoints(const YStoreContext& context, const YString& key, bool replace);

  std::int32_t GetCount() const { return Points.GetCount(); }
  YControlPoint& GetPoint(std::int32_t index) { return *Points[index]; }
  const YControlPoint& GetPoint(std::int32_t index) const { return *Points[index]; }

  YArray<YControlPoint*, 8> Points;
  std::int32_t ChangeStamp = 0;
  YLockable* Lock = nullptr;
  YEventOf<YEnvelopeChange> OnChange;
  YEventOf<YEnvelopeParameterChange> OnParameterChange;
  // The live records of the first SnapshotSize points, which point parameters drive; none until
  // KeepSnapshot, so an envelope that nothing drives (most of them) keeps no room for them.
  std::unique_ptr<YControlPoint[]> Snapshot;
  double MinX = 0.0;
  double MaxX = 1.0;
  double MinY = 0.0;
  double MaxY = 1.0;
  double BaseValue = 0.0;
  std::int32_t OverrideUnitsX = 0;
  std::int32_t OverrideUnitsY = 0;
  bool SnapToGridX = false;
  bool SnapToGridY = false;
  bool DrawingMode = false;
  bool Assignable = true;
  std::uint8_t Flags = DefaultFlags;

 private:
  // ScaleX and ScaleY: one coordinate of every point, and with withRange the axis's bounds.
  void ScaleAxis(double YControlPoint::*coordinate, double& minimum, double& maximum, double factor, bool withRange);
  void CopySettings(const YEnvelope& other);
  // The end of every load: the tidy-up asked for, duplicates merged, a bump.
  void FinishLoading(bool update);
  void CopyPoints(const YEnvelope& other);
};

// A fresh stamp from the shared random state.
std::int32_t DrawChangeStamp();
