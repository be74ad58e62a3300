#include "modulation/modulators/SmallValueParts.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"

YSignedIntValue::YSignedIntValue() {
  Changed = true;
  Format = "{+0}";
}

YUnitValue::YUnitValue() { Format = "{0.2}"; }

double YSquareRootPositionValue::ToCurve(double x) const { return x > 0.0 ? std::sqrt(x) : 0.0; }

void YSquareRootPositionValue::FromCurveBlock(double* values, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) values[i] *= values[i];
}

void YSquareRootPositionValue::FromCurveBlockFloat(float* values, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) values[i] *= values[i];
}

// Pan texts are made from the single-precision value, as the meters that show them hold it.
YString YPanValue::TextOf(double value) const { return PanToText(static_cast<float>(value)); }
