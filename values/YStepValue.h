#pragma once

#include "foundation/text/YString.h"
#include "values/YDoubleRef.h"
#include "values/YDoubleValue.h"

// A continuous value that snaps to a multiple of its step after every change (the "stepdouble"
// value type), so its controls move in steps. The signal generator's shape mix is one over 0 to 15
// in hundredths, whose text names the two shapes it mixes.
class YStepValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YStepValue)
  // The text of a shape-mix position 0 to 15; the signal generator gives it.
  using ShapeText = YString (*)(double position);

  // Its own 0 over 0 to 1, in steps of 0.01.
  YStepValue() = default;
  // The shape mix: 0 to 15 in steps of 0.01 (0.1 at a time), kept where the binding says with
  // the bound number as its default. That number is limited to the range but not snapped.
  YStepValue(const YDoubleRef& binding, ShapeText shapeText);

  // Snaps half up to the step, then limits to the range; always marks the value changed.
  void Clamp() override;
  // The common attributes, then "step": a step that is not a positive number is ignored.
  void ReadDefinition(YXMLItem& item) override;
  // A shape mix shows the mix of 15 × x, whatever its range.
  YString GetTextForNormalized(double x) const override;

  double StepSize = 0.01;
  double InverseStepSize = 100.0;
  // Null for a plain stepped number.
  ShapeText MixText = nullptr;

 protected:
  YString TextOf(double value) const override;
};
