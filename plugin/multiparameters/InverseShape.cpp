#include "plugin/multiparameters/InverseShape.h"

#include <cmath>

#include "dsp/curves/YEnvelopeCurve.h"

double InverseShape(double y, double low, double high, YEnvelopeCurve& curve, double yTolerance, double xTolerance) {
  double g = curve.GetValue(low);
  curve.GetValue(high);
  while (std::fabs(g - y) > yTolerance && low < high - xTolerance) {
    const double mid = (low + high) / 2.0;
    const double o = curve.GetValue(mid);
    // y lies between g and o exactly when the comparisons disagree, whichever way the curve runs.
    if ((y < o) != (y <= g)) {
      high = mid;
    } else {
      low = mid;
      g = o;
    }
  }
  return low;
}
