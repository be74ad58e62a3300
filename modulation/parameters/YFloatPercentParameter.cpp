#include "modulation/parameters/YFloatPercentParameter.h"

#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/YFormattedParameterMembers.h"
#include "values/TypedNumber.h"

// Supplies the instantiation that the header declares extern, so including files share this one.
template class YFormattedParameterOf<YFloatValue>;

YString YFloatPercentParameter::GetText() const { return PercentToText(Value.Get()); }

YString YFloatPercentParameter::GetTextForNormalized(double x) const { return PercentToText(Value.FromNormalized(x)); }

double YFloatPercentParameter::ParseNormalized(const YString& text) const {
  double percent = 0.0;
  // Unreadable text gives position 0, the bottom of the range, not the current value.
  if (!ReadTypedNumber(text, percent)) return 0.0;
  return Value.ToNormalized(static_cast<float>(percent * 0.01));
}
