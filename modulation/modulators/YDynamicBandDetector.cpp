/*
 * Turns a band's settings into gain factors and two compiled curves. ApplySettings prepares the
 * level detector, then moves the shape points into the domain of the chosen mode and picks the
 * gain function that undoes that change, so mode, curves and functions must always be set
 * together.
 */
#include "modulation/modulators/YDynamicBandDetector.h"

#include <algorithm>
#include <cmath>

namespace {

void TransformPoints(YEnvelope& shape, double (*transform)(double)) {
  for (std::int32_t i = 0; i < shape.GetCount(); ++i) {
    YControlPoint& point = shape.GetPoint(i);
    point.X = transform(point.X);
    point.Y = transform(point.Y);
  }
  shape.BumpChangeStamp();
}

double SquareRoot(double value) { return std::sqrt(std::max(value, 0.0)); }
// The floor keeps the logarithm finite: a point at 0 becomes about -69.
double Logarithm(double value) { return std::log(std::max(value, 1e-30)); }

void MakeLogarithmic(YEnvelope& shape) {
  TransformPoints(shape, Logarithm);
  // Widened before ClampAndSort, because levels below 1 have negative logarithms: 0.01 becomes
  // about -4.6.
  shape.MinX = shape.MinY = -690.0;
  shape.MaxX = shape.MaxY = 690.0;
  shape.ClampAndSort();
}

}  // namespace

double GainShapeLinear(YEnvelopeCurve& curve, double x) { return x <= 1e-10 ? 1.0 : curve.GetValue(x) / x; }

double GainShapeSquared(YEnvelopeCurve& curve, double x) {
  if (x <= 1e-10) return 1.0;
  // A shape point (0.25, 0.0625) is held as (0.5, 0.25); at x = 0.25 this gives 0.25² / 0.25 =
  // 0.25.
  const double root = curve.GetValue(std::sqrt(x));
  return root * root / x;
}

double GainShapeLog(YEnvelopeCurve& curve, double x) { return x <= 1e-10 ? 1.0 : std::exp(curve.GetValue(std::log(x))) / x; }

void YDynamicBandDetector::ApplySettings(YDynamicBandDetectorSettings& settings) {
  Prepare(settings);
  Amount = settings.ShapeAmount;
  OneMinusAmount = 1.0 - Amount;
  LevelScale = settings.LevelScale;
  ShapeGain = settings.ShapeGain;
  if (settings.ShapeNormalize > 1e-8 && settings.Shape.GetCount() > 0) {
    // Read before the switch below rewrites the points, while the shape still maps plain levels.
    const double y = std::max(EvaluateEnvelopeAt(settings.Shape, 1.0), 0.00001);
    // Blends from no change at 0 to a full 1 / y at 1: with y = 0.25, a setting of 0.5 gives 2.5.
    ShapeGain *= settings.ShapeNormalize / y + 1.0 - settings.ShapeNormalize;
  }
  const double e = LevelScale * settings.OutputGain * ShapeGain;
  SignedProduct = settings.InvertShape ? -Amount * e : Amount * e;
  InverseProduct = 1.0 / e;
  ShapeMode = settings.ShapeMode;
  const bool separate = settings.SeparateSecondShape;
  switch (ShapeMode) {
    case YDynamicBandDetectorSettings::ShapeLinear:
      FirstGain = SecondGain = GainShapeLinear;
      break;
    case YDynamicBandDetectorSettings::ShapeLogarithmic:
      MakeLogarithmic(settings.Shape);
      if (separate) MakeLogarithmic(settings.SecondShape);
      FirstGain = SecondGain = GainShapeLog;
      break;
    default:
      TransformPoints(settings.Shape, SquareRoot);
      if (separate) TransformPoints(settings.SecondShape, SquareRoot);
      FirstGain = SecondGain = GainShapeSquared;
      break;
  }
  FirstCurve.Build(settings.Shape, false, true);
  // The first shape is already transformed here, so the copy needs no transform of its own.
  if (separate && settings.SecondShape.GetCount() == 0) settings.SecondShape.Assign(settings.Shape);
  SecondCurve.Build(separate ? settings.SecondShape : settings.Shape, false, true);
}
