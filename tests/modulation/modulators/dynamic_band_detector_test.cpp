/*
 * Checks how the band detector turns a level shape into gain factors and precomputed products.
 * Settings builds the common shape, ApplySettings takes it over, and the gains are then read from
 * the detector's curves as shape(level) / level. ApplySettings also writes into the settings it is
 * given, so two of the tests inspect the settings object afterwards.
 */
#include "modulation/modulators/YDynamicBandDetector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

YDynamicBandDetectorSettings Settings(std::int32_t mode) {
  YDynamicBandDetectorSettings s;
  s.SampleRate = 48000.0;
  s.ShapeMode = mode;
  // Full gain at silence falling to half gain at full scale: shape(x) = x × (1 - x / 2).
  s.Shape.DeletePoints();
  for (int i = 0; i <= 20; ++i) {
    const double x = i / 20.0;
    s.Shape.AddPoint(x, x * (1.0 - x / 2.0))->Type = 0;
  }
  return s;
}

TEST(DynamicBandDetector, GainShapesInTheirThreeForms) {
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    YDynamicBandDetectorSettings s = Settings(mode);
    YDynamicBandDetector detector;
    detector.ApplySettings(s);
    EXPECT_EQ(detector.ShapeMode, mode);
    for (double level : {0.1, 0.5, 0.9}) {
      const double gain = detector.FirstGain(detector.FirstCurve, level);
      // At level 0.5 the shape is 0.375, so the gain is 0.375 / 0.5 = 0.75. Modes 1 and 2 are held
      // to a wider tolerance than mode 0.
      EXPECT_NEAR(gain, 1.0 - level / 2.0, mode == 0 ? 1e-3 : 0.03) << "mode " << mode << " at " << level;
      EXPECT_EQ(detector.SecondGain(detector.SecondCurve, level), gain) << "mode " << mode;
    }
    // Silence has no quotient: unit gain.
    EXPECT_EQ(detector.FirstGain(detector.FirstCurve, 0.0), 1.0) << mode;
  }
  YDynamicBandDetectorSettings s = Settings(2);
  YDynamicBandDetector detector;
  detector.ApplySettings(s);
  // Mode 2 leaves the shape on a logarithmic axis. The point at level 0 has no logarithm, so it
  // sits at ln(1e-30), about -69.08.
  EXPECT_EQ(s.Shape.MinX, -690.0);
  EXPECT_NEAR(s.Shape.GetPoint(0).X, std::log(1e-30), 1e-9);
}

TEST(DynamicBandDetector, ProductsOfTheGainBlock) {
  YDynamicBandDetectorSettings s = Settings(0);
  s.ShapeAmount = 0.25;
  s.LevelScale = 2.0;
  s.OutputGain = 3.0;
  s.ShapeGain = 0.5;
  s.ShapeNormalize = 1.0;
  s.InvertShape = true;
  YDynamicBandDetector detector;
  detector.ApplySettings(s);
  EXPECT_EQ(detector.Amount, 0.25);
  EXPECT_EQ(detector.OneMinusAmount, 0.75);
  // Normalised to the shape's value at full scale, 0.5: the shape gain doubles.
  EXPECT_NEAR(detector.ShapeGain, 1.0, 1e-9);
  // LevelScale × OutputGain is 2 × 3 = 6, and the inverted shape supplies the minus sign.
  EXPECT_NEAR(detector.SignedProduct, -0.25 * 6.0, 1e-9);
  EXPECT_NEAR(detector.InverseProduct, 1.0 / 6.0, 1e-9);
  // The level detector was prepared too.
  EXPECT_DOUBLE_EQ(detector.AttackCoefficient, std::exp(-1.0 / 48.0));
}

TEST(DynamicBandDetector, ASeparateSecondShapeStartsAsACopy) {
  YDynamicBandDetectorSettings s = Settings(1);
  s.SeparateSecondShape = true;
  s.SecondShape.DeletePoints();
  YDynamicBandDetector detector;
  detector.ApplySettings(s);
  EXPECT_EQ(s.SecondShape.GetCount(), s.Shape.GetCount());
  EXPECT_EQ(detector.SecondGain(detector.SecondCurve, 0.5), detector.FirstGain(detector.FirstCurve, 0.5));
}

}  // namespace
