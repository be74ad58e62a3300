/*
 * Stores a frequency as its decimal logarithm, so the range limits are logarithms too. Texts,
 * periods and the keyboard range are converted between that form and Hz here.
 */
#include "values/YLogFrequencyValue.h"

#include <cmath>
#include <numbers>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/ValueTexts.h"
#include "values/YValueEntryAids.h"

// Equals 10 to the power of value: 2 gives 100 Hz.
double YLogFrequencyValue::ToHertz(double value) { return std::exp(value * std::numbers::ln10); }

bool YLogFrequencyValue::SetFromPeriod(double seconds) {
  // Written as a negation so that a period that is not a number is refused too.
  if (!(seconds - 1e-10 > 0.0)) return false;
  // A period of 0.01 s is 100 Hz, assigned as 2.
  Assign(std::log10(1.0 / seconds));
  return true;
}

void YLogFrequencyValue::AddEntryAids(YValueEntryAids& aids) {
  const double lowest = ToHertz(Min);
  const double highest = ToHertz(Max);
  if (highest > kAudibleLowHertz && lowest < kAudibleHighHertz) aids.AddNoteKeyboard(lowest, highest);
}

YString YLogFrequencyValue::TextOf(double value) const { return FrequencyToText(ToHertz(value)); }

bool YLogFrequencyValue::ParseFormatted(const YString& text, double& value) const {
  const double hertz = TextToFrequency(text);
  // The logarithm of anything else is no number.
  if (!(hertz > 0.0) || !std::isfinite(hertz)) return false;
  value = std::log10(hertz);
  return true;
}
