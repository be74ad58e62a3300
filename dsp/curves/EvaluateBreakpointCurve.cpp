/*
 * Groups neighbouring positions that share a segment into one MapFloat call, so ordered input
 * needs few searches; an empty curve gives zeros.
 */
#include "dsp/curves/EvaluateBreakpointCurve.h"

#include <limits>

#include "dsp/curves/YEnvelopeCurve.h"

void EvaluateBreakpointCurve(const YEnvelopeCurve& curve, float* outputs, const float* positions, std::int32_t count) {
  if (curve.GetSegmentCount() == 0) {
    for (std::int32_t k = 0; k < count; ++k) outputs[k] = 0.0f;
    return;
  }
  std::int32_t segment = 0;
  std::int32_t k = 0;
  while (k < count) {
    segment = curve.FindSegment(segment, positions[k]);
    const double lower = segment > 0 ? curve.GetSegment(segment - 1).End : -std::numeric_limits<double>::infinity();
    const double upper = curve.GetSegment(segment).End;
    // The run begins with positions[k] already accepted, so a NaN, which fails both comparisons
    // below, still advances by one.
    std::int32_t end = k + 1;
    while (end < count && positions[end] >= lower && positions[end] < upper) ++end;
    curve.GetSegment(segment).MapFloat(outputs + k, positions + k, end - k);
    k = end;
  }
}
