#include "modulation/parameters/YGeneratorParameter.h"

#include <cmath>

#include "modulation/generator/YSignalGenerator.h"

void YGeneratorParameter::Clamp() {
  const double step = Value.Inc;
  if (step > 0.0) {
    // Half a step rounds up, as floor(v / step + 0.5) gives.
    Value.Put(std::floor(Value.Get() / step + 0.5) * step);
    Value.MarkChanged();
  }
  Value.Clamp();
}

YString YGeneratorParameter::GetTextForNormalized(double x) const { return YSignalGenerator::GetShapeName(x * 15.0); }
