/*
 * Both texts come from FrequencyToText; a normalised position is first converted through the
 * value's own range.
 */
#include "modulation/parameters/YLinearFrequencyParameter.h"

#include "foundation/text/ValueTexts.h"

YString YLinearFrequencyParameter::GetText() const { return FrequencyToText(Value.Get()); }

YString YLinearFrequencyParameter::GetTextForNormalized(double x) const {
  return FrequencyToText(Value.FromNormalized(x));
}
