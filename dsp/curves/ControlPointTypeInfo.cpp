/*
 * Finds the flags and help text of a control point type by using its number as a checked index
 * into a constant table.
 */
#include "dsp/curves/ControlPointTypeInfo.h"

namespace {

constexpr const char* kSmoothHelp = "Fast, no curvature, provides smooth connection between neighbouring segments.";

// Rows stand in type order. Flags 6 are UsesCurvature plus HandleOnCurve, 3 is both curvatures,
// and 4 is the handle alone, which makes IsSmooth() true.
constexpr ControlPointTypeInfo kTypes[] = {
    {6, "Fastest, minimal curvature freedom."},
    {6, "Fast, average curvature freedom."},
    {6, "Very slow, very high curvature freedom."},
    {3, "Normal speed, curvature adjustable in both axes."},
    {6, "Double curved shape."},
    {6, "Double curved shape with high curvature."},
    {4, kSmoothHelp},
    {4, kSmoothHelp},
    {2, "Stairs-like image, curvature controls the number of stairs."},
    {2, "Pulses, curvature controls the number of pulses."},
    {2, "Saw, curvature controls the number of saw teeth."},
    {2, "Triangles, curvature controls the number of triangles."},
    {2, "Sines, curvature controls the number of waves."},
};

}  // namespace

const ControlPointTypeInfo* ControlPointTypeInfo::Find(std::int32_t type) {
  return type >= 0 && type < static_cast<std::int32_t>(sizeof kTypes / sizeof kTypes[0]) ? &kTypes[type] : nullptr;
}
