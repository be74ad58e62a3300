#include "values/YStepValue.h"

#include <cmath>

#include "foundation/system/Diagnostics.h"
#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr double kLastShape = 15.0;

}  // namespace

YStepValue::YStepValue(const YDoubleRef& binding, ShapeText shapeText) : MixText(shapeText) {
  Bind(binding);
  Min = 0.0;
  Max = kLastShape;
  Inc = 0.01;
  MaxInc = 0.1;
  YDoubleValue::Clamp();
}

void YStepValue::Clamp() {
  // Snapped before the limits, so a minimum or maximum off the step stays reachable. fmin and
  // fmax turn a number that is no number into the maximum, as the plain value's limits do.
  const double snapped = std::floor(Get() * InverseStepSize + 0.5) * StepSize;
  Put(std::fmax(Min, std::fmin(snapped, Max)));
  MarkChanged();
}

void YStepValue::ReadDefinition(YXMLItem& item) {
  YDoubleValue::ReadDefinition(item);
  if (!item.HasAttribute("step")) return;
  const double step = item.GetAttribute().AsDouble();
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(1.0 / step)) {
    LogDiagnostic(StartFormat(YString("Stepped value \"{0}\": step {1} ignored."))
                      .ArgString(YString(Key))
                      .ArgDouble(step)
                      .GetResult());
    return;
  }
  StepSize = step;
  InverseStepSize = 1.0 / step;
  Clamp();
}

YString YStepValue::GetTextForNormalized(double x) const {
  if (MixText != nullptr) return MixText(kLastShape * LimitToUnit(x));
  return YDoubleValue::GetTextForNormalized(x);
}

YString YStepValue::TextOf(double value) const {
  return MixText != nullptr ? MixText(value) : YDoubleValue::TextOf(value);
}
