#pragma once

#include <cstdint>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "modulation/modulators/YLevelDetector.h"

// The settings of a dynamic equalizer band's detector: the level detector's, then its gain shape, a
// curve from detected level to gain.
struct YDynamicBandDetectorSettings : YLevelDetectorSettings {
  enum ShapeModes : std::int32_t { ShapeLinear, ShapeSquared, ShapeLogarithmic };

  double ShapeAmount = 1.0;
  double LevelScale = 1.0;
  double ShapeGain = 1.0;
  double OutputGain = 1.0;
  double ShapeNormalize = 0.0;
  bool InvertShape = false;
  std::int32_t ShapeMode = ShapeSquared;
  bool SeparateSecondShape = false;
  YEnvelope Shape;
  YEnvelope SecondShape;
};

// The gain factor of a compiled shape curve at a detected level x.
using GainShapeFunction = double(YEnvelopeCurve& curve, double x);

// curve(x) / x; 1 at levels of 1e-10 and below, where the quotient has no finite value.
double GainShapeLinear(YEnvelopeCurve& curve, double x);
// curve(√x)² / x, for shapes whose points were replaced by their square roots; 1 at 1e-10 and below.
double GainShapeSquared(YEnvelopeCurve& curve, double x);
// exp(curve(ln x)) / x, for shapes drawn in logarithms; 1 at 1e-10 and below.
double GainShapeLog(YEnvelopeCurve& curve, double x);

// The detector of a dynamic equalizer band: a level detector with the band's gain shape.
class YDynamicBandDetector : public YLevelDetector {
 public:
  // Prepare, then the gain shape. Rewrites the points of both shapes in the record it is given:
  // pass a copy. Without a separate second shape, both curves follow the first.
  void ApplySettings(YDynamicBandDetectorSettings& settings);

  double Amount = 1.0;
  double OneMinusAmount = 0.0;
  double LevelScale = 1.0;
  double ShapeGain = 1.0;
  double SignedProduct = 1.0;   // ±a × e, negated for an inverted shape
  double InverseProduct = 1.0;  // 1 / e
  std::int32_t ShapeMode = YDynamicBandDetectorSettings::ShapeSquared;
  YEnvelopeCurve FirstCurve;
  YEnvelopeCurve SecondCurve;
  GainShapeFunction* FirstGain = GainShapeSquared;
  GainShapeFunction* SecondGain = GainShapeSquared;
};
