/*
 * Joins two quartic halves at the midpoint of P and Q; GetValue picks the half by x, with the
 * split itself belonging to the second.
 */
#include "dsp/curves/YDoubleQuarticSegment.h"

#include "dsp/curves/YQuarticSegment.h"

YDoubleQuarticSegment::YDoubleQuarticSegment(YCurvePoint p, YCurvePoint q, double curvature) : YTwoPieceSegment(q.x) {
  const YCurvePoint middle{(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
  Parameters.first = YQuarticSegment::Compute(p, middle, curvature);
  // The opposite sign mirrors the first half's bend.
  Parameters.second = YQuarticSegment::Compute(middle, q, -curvature);
  Parameters.split = middle.x;
}

double YDoubleQuarticSegment::GetValue(double x) const {
  return YQuarticSegment::Evaluate(x < Parameters.split ? Parameters.first : Parameters.second, x);
}
