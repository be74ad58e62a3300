/*
 * Edits a byte, the caller's or its own, through text, steps and a normalized position. Changes go
 * through Assign, which limits them to the range and reports whether the byte moved.
 */
#include "gui/editors/plugin/YByteValue.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "values/YNumericValue.h"

// Swapped bounds are put in order. The widest range gives 255 * 0.00025, which truncates to 0, so
// the step is 1 and the large step 10. An outside byte must outlive this value.
YByteValue::YByteValue(std::uint8_t* byte, std::uint8_t low, std::uint8_t high)
    : target(byte != nullptr ? byte : &own),
      minimum(std::min(low, high)),
      maximum(std::max(low, high)),
      step(std::uint8_t(std::max(1, std::int32_t((maximum - minimum) * 0.00025)))),
      largeStep(std::uint8_t(std::min(255, 10 * step))) {
  Discrete = maximum - minimum <= 32;
  Assign(*target);
}

bool YByteValue::Assign(std::int64_t value) {
  // Callers add in 64 bits, so 250 plus a large step arrives as 260 and is limited, not wrapped.
  const std::uint8_t limited = std::uint8_t(std::clamp<std::int64_t>(value, minimum, maximum));
  if (limited == *target) return false;
  *target = limited;
  return true;
}

YString YByteValue::GetText() const { return FormatInteger(Get(), 10, 0, u' '); }

void YByteValue::SetText(const YString& text) { Assign(ReadSaturatedInteger(text)); }

bool YByteValue::SetFormattedText(const YString& text) {
  // Empty text is refused and changes nothing; other text counts as accepted even if the byte
  // stays the same.
  if (text.IsEmpty()) return false;
  Assign(ReadSaturatedInteger(text));
  return true;
}

bool YByteValue::Step(std::int32_t count, std::int32_t shift) {
  return Assign(std::int64_t{Get()} + std::int64_t{count} * (shift > 0 ? largeStep : step));
}

bool YByteValue::WheelStep(std::int32_t delta) { return Assign(std::int64_t{Get()} + WheelSteps(delta) * step); }

double YByteValue::ToNormalized(double plain) const {
  if (minimum == maximum) return 0.0;
  return LimitToUnit((plain - minimum) / double(maximum - minimum));
}

std::int64_t YByteValue::AtNormalized(double x) const {
  // A NaN position keeps the current byte. Otherwise halves round up: 0.5 in 0 to 255 is 127.5 and
  // gives 128.
  if (std::isnan(x)) return Get();
  return minimum + std::llround(LimitToUnit(x) * (maximum - minimum));
}

bool YByteValue::SetNormalized(double x) { return Assign(AtNormalized(x)); }

YString YByteValue::GetTextForNormalized(double x) const { return FormatInteger(AtNormalized(x), 10, 0, u' '); }

double YByteValue::ParseNormalized(const YString& text) const { return ToNormalized(ReadSaturatedInteger(text)); }
