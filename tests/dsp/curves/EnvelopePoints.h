#pragma once

#include <cstdint>
#include <initializer_list>

#include "dsp/curves/YControlPoint.h"
#include "dsp/curves/YEnvelope.h"

// A control point as the tests write it: position, type and curvatures, then the rest.
struct PointSpec {
  double x;
  double y;
  std::int32_t type = 1;
  double curvature = 0.0;
  double curvatureX = 0.0;
  std::uint8_t flags = YControlPoint::DefaultFlags;
  double smoothX1 = 0.0;
  double smoothX2 = 0.0;
  std::int32_t smoothingType = 0;
};

// Replaces the envelope's points and bumps its stamp.
inline void SetPoints(YEnvelope& envelope, std::initializer_list<PointSpec> points) {
  envelope.DeletePoints();
  for (const PointSpec& spec : points) {
    YControlPoint* point = envelope.AddPoint(spec.x, spec.y, spec.curvature);
    point->Type = spec.type;
    point->CurvatureX = spec.curvatureX;
    point->Flags = spec.flags;
    point->SmoothX1 = spec.smoothX1;
    point->SmoothX2 = spec.smoothX2;
    point->SmoothingType = spec.smoothingType;
  }
  envelope.RefreshSnapshot();
  envelope.BumpChangeStamp();
}
