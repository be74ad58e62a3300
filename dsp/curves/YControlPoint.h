#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

struct YStoreContext;

// One point of an envelope, with the shape of the segment that starts at it. A plain record: the
// compiled curve copies points by value.
struct YControlPoint {
  // Flag bits.
  static constexpr std::uint8_t FixedX = 0x01;     // ordering passes and point parameters keep X
  static constexpr std::uint8_t FixedY = 0x02;     // mirroring in y and point parameters keep Y
  static constexpr std::uint8_t LockSides = 0x04;  // SmoothX2 follows SmoothX1
  static constexpr std::uint8_t Proportional = 0x08;  // the smoothing area is set by the nearer side
  static constexpr std::uint8_t Selected = 0x10;
  static constexpr std::uint8_t Locked = 0x40;  // not moved or changed; ordering treats it like FixedX
  static constexpr std::uint8_t IntegralCurvature = 0x80;  // repeated-item types use whole counts
  static constexpr std::uint8_t DefaultFlags = IntegralCurvature | Proportional | LockSides;

  // Control point types: 0 "Mode 1" ... 12 "Sines" (the keyword list ControlPointType).
  static constexpr std::int32_t TypeCount = 13;
  static constexpr std::int32_t DefaultType = 1;

  void Init(double x, double y, double curvature);
  // Takes Type, SmoothingType and the bits LockSides, Proportional and IntegralCurvature.
  void CopyShape(const YControlPoint& other);
  // The percent, the two percents of type 3, or the item count of the repeating types.
  YString GetCurvatureText() const;
  // The number of repeated items of types 8 to 12 set by Curvature: a whole number of at least 1
  // with IntegralCurvature, else at least 0.5.
  double GetItemCount() const;
  bool IsPinned() const { return (Flags & (FixedX | Locked)) != 0; }
  bool HasFixedXY() const { return (Flags & (FixedX | FixedY)) == (FixedX | FixedY); }
  bool HasAnyFlag(std::uint8_t flags) const { return (Flags & flags) != 0; }

  void Store(const YStoreContext& context);

  double X = 0.0;
  double Y = 0.0;
  std::uint8_t Flags = DefaultFlags;
  double CurvatureX = 0.0;
  double Curvature = 0.0;
  double SmoothX1 = 0.0;
  double SmoothX2 = 0.0;
  std::int32_t Type = DefaultType;
  std::int32_t SmoothingType = 0;
};
