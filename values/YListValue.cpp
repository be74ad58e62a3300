/*
 * Moves the chosen index of a named list. Texts, positions, steps and wheel turns all end in
 * Assign, which stores the index, raises Changed even for the same item, and then clamps.
 * GetItemName and NormalizedFor handle an index outside the list themselves.
 */
#include "values/YListValue.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/text/StringFolding.h"

bool YListValue::Assign(std::int32_t index) {
  const std::int32_t before = Get();
  RelaxedStore(*Target, index);
  Changed = true;
  Clamp();
  return Get() != before;
}

std::int32_t YListValue::FindItem(const YString& name) const {
  return Items == nullptr ? -1 : FindItemIndex(Items, Count, name);
}

YString YListValue::GetItemName(std::int32_t index) const {
  if (Items == nullptr || index < 0 || index >= Count) return YString();
  return YString::Literal(Items[index]);
}

// With 4 items, x = 0.6 gives 1.9 and so item 2. The lower limit is applied last, so an empty
// list, whose upper limit is -1, still gives 0.
std::int32_t YListValue::IndexFor(double x) const {
  // A position that is not a number rounds to the lowest integer, which the limit makes item 0.
  return std::max(0, std::min(RoundToInt32(Count * x - 0.5), Count - 1));
}

double YListValue::NormalizedFor(std::int32_t index) const {
  if (Count < 2) return 0.0;
  return static_cast<double>(std::clamp(index, 0, Count - 1)) / (Count - 1);
}

bool YListValue::SetFormattedText(const YString& text) {
  const std::int32_t index = FindItem(text);
  return index >= 0 && Assign(index);
}

void YListValue::Clamp() {
  const std::int32_t held = Get();
  std::int32_t index = held;
  // An empty list holds index 0, although no item has it.
  if (Count <= 0 || index < 0) {
    index = 0;
  } else if (index >= Count) {
    index = Count - 1;
  }
  if (index != held) {
    RelaxedStore(*Target, index);
    Changed = true;
  }
}

bool YListValue::Step(std::int32_t count, std::int32_t) {
  // Added in 64 bits so that a large count cannot overflow. The limits reach one past each end and
  // Assign's clamp brings the index back: one step up from the last of 4 items gives 4, then 3.
  return Assign(static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{Get()} + count, -1, Count)));
}

bool YListValue::WheelStep(std::int32_t delta) {
  const std::int64_t moved = std::int64_t{Get()} + WheelSteps(delta);
  return Assign(static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, -1, Count)));
}

double YListValue::ParseNormalized(const YString& text) const {
  const std::int32_t index = FindItem(text);
  // An unknown name reads as position 0, the same as the first item.
  return index < 0 ? 0.0 : NormalizedFor(index);
}
