#pragma once

#include <cstdint>

#include "dsp/curves/ControlPointTypeInfo.h"
#include "dsp/curves/YControlPoint.h"

// What the envelope view's hit tests, edits and painting ask of a point's type and flags.
namespace graph_points {

// The type's flags; 0 for an unknown type.
inline std::uint8_t TypeFlags(std::int32_t type) {
  const ControlPointTypeInfo* info = ControlPointTypeInfo::Find(type);
  return info != nullptr ? info->Flags : 0;
}

// Whether the type's curvature shows as a circle the user can drag.
inline bool HasCircle(std::int32_t type) {
  return (TypeFlags(type) & (ControlPointTypeInfo::UsesCurvatureX | ControlPointTypeInfo::UsesCurvature)) != 0;
}

inline bool IsLocked(const YControlPoint& point) { return (point.Flags & YControlPoint::Locked) != 0; }

}  // namespace graph_points
