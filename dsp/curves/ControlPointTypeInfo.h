#pragma once

#include <cstdint>

// What the graph editor and the curve builder know of each control point type (index = type); the
// stored names are the keyword list ControlPointType.
struct ControlPointTypeInfo {
  static constexpr std::uint8_t UsesCurvatureX = 1;
  static constexpr std::uint8_t UsesCurvature = 2;
  // The editor shows the curvature handle on the curve at the middle x of the segment.
  static constexpr std::uint8_t HandleOnCurve = 4;

  // The 13 types; null for a number outside them.
  static const ControlPointTypeInfo* Find(std::int32_t type);
  // Neither curvature: the smooth types 6 and 7.
  bool IsSmooth() const { return (Flags & (UsesCurvatureX | UsesCurvature)) == 0; }

  std::uint8_t Flags;
  const char* Help;
};
