/*
 * Keeps a frequency directly in Hz and converts it only for texts and tapped periods. A text or
 * period that gives no usable frequency returns false before the value is touched.
 */
#include "values/YFrequencyValue.h"

#include <cmath>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/ValueTexts.h"
#include "values/YValueEntryAids.h"

namespace {

constexpr double kShortestPeriod = 1e-10;
// The keyboard is offered while the range reaches into the audible notes.
constexpr double kLowestKeyboardHertz = kAudibleLowHertz;
constexpr double kHighestKeyboardHertz = kAudibleHighHertz;

}  // namespace

YFrequencyValue::YFrequencyValue() {
  Min = kAudibleLowHertz;
  Max = kAudibleHighHertz;
  Put(1000.0);
  Default = 1000.0;
  UpdateSteps();
}

YFrequencyValue::YFrequencyValue(double& variable, double min, double max) : YNormalizedDragValue(variable, min, max) {
  Format = YTinyString();
}

bool YFrequencyValue::SetFromTime(double seconds) {
  // The negated comparison also refuses a period that is not a number; 0.5 s passes and assigns 2
  // Hz.
  if (!(seconds - kShortestPeriod > 0.0)) return false;
  Assign(1.0 / seconds);
  return true;
}

void YFrequencyValue::AddEntryAids(YValueEntryAids& aids) {
  // Both comparisons are strict, so a range of 20 kHz to 30 kHz, which only touches the limit,
  // gets no keyboard.
  if (Max > kLowestKeyboardHertz && Min < kHighestKeyboardHertz) aids.AddNoteKeyboard(Min, Max);
}

YString YFrequencyValue::TextOf(double value) const { return FrequencyToText(value); }

bool YFrequencyValue::ParseFormatted(const YString& text, double& value) const {
  const double hertz = TextToFrequency(text);
  if (!std::isfinite(hertz)) return false;
  value = hertz;
  return true;
}
