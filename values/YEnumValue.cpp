/*
 * Turns names, positions and steps into an index of the fixed list and stores it through Put,
 * which marks the value changed even when the index stays the same. IndexOf and IndexFor find the
 * index, and PositionOf maps it back to 0 to 1. The bool results tell whether the index moved, not
 * whether a name was known.
 */
#include "values/YEnumValue.h"

#include <algorithm>
#include <cmath>

#include "storage/tree/YXMLItem.h"

std::int32_t YEnumValue::IndexOf(const YString& name) const {
  if (name.IsEmpty()) return Default;
  const std::int32_t index = List.find(name);
  return index < 0 ? Default : index;
}

std::int32_t YEnumValue::IndexFor(double x) const {
  // Index i owns the positions from i / N to (i + 1) / N; a tie goes to the even index.
  const double index = std::nearbyint(LimitToUnit(x) * List.count - 0.5);
  // The top position needs the limit: x = 1 with 4 names gives 3.5, which rounds to 4 and is held
  // to 3.
  return static_cast<std::int32_t>(std::clamp(index, 0.0, static_cast<double>(List.count - 1)));
}

double YEnumValue::PositionOf(std::int32_t index) const {
  if (List.count < 2) return 0.0;
  // Index 3 of 5 names sits at 3 / 4 = 0.75; IndexFor turns that into 3.25 and so back into 3.
  return static_cast<double>(std::clamp(index, 0, List.count - 1)) / (List.count - 1);
}

bool YEnumValue::Put(std::int32_t index) {
  const std::int32_t before = Get();
  RelaxedStore(*Target, index);
  RelaxedStore(Changed, true);
  return index != before;
}

void YEnumValue::SetText(const YString& text) {
  SetFormattedText(text);
  Clamp();
}

bool YEnumValue::SetDefault() {
  const std::int32_t before = Get();
  Put(Default);
  Clamp();
  return Get() != before;
}

void YEnumValue::ReadDefinition(YXMLItem& item) {
  YValue::ReadDefinition(item);
  const bool hasDefault = item.HasAttribute("default");
  if (hasDefault) {
    // GetAttribute takes no name, so it has to follow the HasAttribute call for the same
    // attribute.
    Default = IndexOf(item.GetAttribute().AsString());
    Put(Default);
  }
  // Read after "default", because an empty or unknown name here falls back to the default just
  // set.
  if (item.HasAttribute("value")) {
    Put(IndexOf(item.GetAttribute().AsString()));
    if (!hasDefault) Default = Get();
  }
  Clamp();
}

bool YEnumValue::SetFormattedText(const YString& text) { return Put(IndexOf(text)); }

void YEnumValue::Clamp() {
  const std::int32_t index = Get();
  const std::int32_t limited = std::clamp(index, 0, std::max(List.count - 1, 0));
  // Stores only a corrected index, so clamping a valid one does not mark the value changed.
  if (limited != index) Put(limited);
}

bool YEnumValue::MoveBy(std::int64_t steps) {
  const std::int32_t before = Get();
  // Summed in 64 bits, then limited, so no count overflows the index.
  const std::int64_t moved = std::clamp<std::int64_t>(std::int64_t{before} + steps, 0, std::max(List.count - 1, 0));
  Put(static_cast<std::int32_t>(moved));
  Clamp();
  return Get() != before;
}

bool YEnumValue::Step(std::int32_t count, std::int32_t) { return MoveBy(count); }

bool YEnumValue::WheelStep(std::int32_t delta) { return MoveBy(WheelSteps(delta)); }

double YEnumValue::GetNormalized() const { return PositionOf(Get()); }

bool YEnumValue::SetNormalized(double x) {
  const std::int32_t before = Get();
  Put(IndexFor(x));
  return Get() != before;
}

double YEnumValue::ParseNormalized(const YString& text) const { return PositionOf(IndexOf(text)); }
