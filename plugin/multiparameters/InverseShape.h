#pragma once

class YEnvelopeCurve;

// The input x in [low, high] at which a monotonic shape curve gives y, by bisection: it stops when
// the curve's value at the lower end lies within yTolerance of y or the interval is narrower than
// xTolerance, and returns the lower end. Rising and falling curves both work. The curve's segment
// cache moves.
double InverseShape(double y, double low, double high, YEnvelopeCurve& curve, double yTolerance, double xTolerance);
