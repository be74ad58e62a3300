/*
 * Converts two end points and their slopes into the cubic record, highest power first, that
 * GetValue and the kernels evaluate.
 */
#include "dsp/curves/YCubicSegment.h"

YCubicSegment::YCubicSegment(YCurvePoint p0, double s0, YCurvePoint p1, double s1) : YKernelSegment(p1.x) {
  YCubicCoefficients coefficients;
  ComputeCubicSegment(coefficients, p0, s0, p1, s1);
  Parameters = CubicCurve{coefficients.a3, coefficients.a2, coefficients.a1, coefficients.a0};
}
