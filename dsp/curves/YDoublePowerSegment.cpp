#include "dsp/curves/YDoublePowerSegment.h"

#include <algorithm>
#include <cmath>

#include "dsp/curves/YPowerSegment.h"

namespace {

// ln 2 / ln(1 / share): the exponent that puts the half's middle at that share of its rise.
double HalfExponent(double share) {
  return std::log(2.0) / std::max(std::log(1.0 / std::max(share, 1e-10)), 1e-10);
}

}  // namespace

YDoublePowerSegment::YDoublePowerSegment(YCurvePoint p, YCurvePoint q, double curvature) : YTwoPieceSegment(q.x) {
  const YCurvePoint middle{(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
  Parameters.first = YPowerSegment::Compute(p, middle, HalfExponent((curvature + 1.0) * 0.5));
  Parameters.second = YPowerSegment::Compute(middle, q, HalfExponent(0.5 - curvature * 0.5));
  Parameters.split = middle.x;
}

double YDoublePowerSegment::GetValue(double x) const {
  return YPowerSegment::Evaluate(x < Parameters.split ? Parameters.first : Parameters.second, x);
}
