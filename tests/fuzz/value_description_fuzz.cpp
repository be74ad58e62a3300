// Value descriptions come from GUI description files and their typed texts from the user: whatever
// a description holds, every value type built from it keeps finite positions within 0 to 1 and
// finite numbers, whatever is then typed, stepped or dragged.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"
#include "values/DescribedValueTypes.h"
#include "values/EnumerationLists.h"
#include "values/YNumericValue.h"

namespace {

// Both ends are allowed, so 0.0 and 1.0 pass, while NaN and infinities fail.
bool IsPosition(double x) { return std::isfinite(x) && x >= 0.0 && x <= 1.0; }

// The centre only has to be finite and may lie outside 0 to 1. The last block applies to
// double-based numbers alone, where FromNormalized may give any result but NaN.
void CheckPositions(const YValue& value) {
  FuzzCheck(IsPosition(value.GetNormalized()));
  FuzzCheck(IsPosition(value.GetSteppedNormalized()));
  FuzzCheck(std::isfinite(value.GetCentreNormalized()));
  FuzzCheck(value.GetStepCount() >= 0);
  if (const auto* number = dynamic_cast<const YNumericValue<double>*>(&value)) {
    FuzzCheck(std::isfinite(number->Get()));
    for (const double x : {0.0, 0.5, 1.0}) FuzzCheck(!std::isnan(number->FromNormalized(x)));
  }
}

// Each change starts from the state the previous one left, and the check after it shows which call
// broke the value.
void Exercise(YValue& value, const YString& typed) {
  CheckPositions(value);
  FuzzCheck(std::isfinite(value.ParseNormalized(typed)));
  value.GetTextForNormalized(value.ParseNormalized(typed));
  value.SetFormattedText(typed);
  CheckPositions(value);
  value.SetText(typed);
  CheckPositions(value);
  // The extremes catch overflow when a delta is added or negated. The mask keeps the second
  // argument within 0 to 63: the four deltas give 63, 63, 16 and 0.
  for (const std::int32_t delta :
       {std::numeric_limits<std::int32_t>::max(), -1, 400, std::numeric_limits<std::int32_t>::min()}) {
    value.Step(delta, delta & 63);
    value.WheelStep(delta);
    CheckPositions(value);
  }
  // NaN and positions on both sides of the range must still leave a valid position behind.
  for (const double x : {std::numeric_limits<double>::quiet_NaN(), -1.0, 0.5, 2.0}) {
    value.SetNormalized(x);
    CheckPositions(value);
  }
  value.SetFromTime(value.ParseNormalized(typed));
  value.SetDefault();
  CheckPositions(value);
  const std::int32_t steps = value.GetStepCount();
  // Without steps the last index would be -1; with 5 steps it is 4.
  if (steps > 0) {
    value.SetIndex(steps - 1);
    value.GetCaptionForIndex(steps - 1);
    CheckPositions(value);
  }
}

// Every type is created anew from the same item, so no value inherits state from another type.
void ExerciseEveryType(YXMLItem& item, const YString& typed) {
  for (const YValueTypeCreator& entry : DescribedValueTypes::NumericTypes) {
    std::unique_ptr<YValue> value = DescribedValueTypes::Create(YString::Literal(entry.typeName), item);
    Exercise(*value, typed);
  }
  for (const YEnumList* list : EnumerationLists::DescriptionLists) {
    std::unique_ptr<YValue> value = DescribedValueTypes::Create(YString::Literal(list->typeName), item);
    Exercise(*value, typed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes are typed as a text of their own too, so texts the tree reader would refuse reach
  // the parsers.
  std::vector<char16_t> units(size / 2);
  // Copying avoids reading the bytes through a misaligned pointer. An odd last byte is dropped, so
  // 7 bytes give 3 units, and unpaired surrogates can occur.
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const YString typed = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) {
    YXMLItem none;
    // Bytes that form no tree still test the parsers, against values described by an empty item.
    ExerciseEveryType(none, typed);
    return 0;
  }
  // Visits the root, then its direct children through their sibling links; deeper items are not
  // visited.
  for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
    const YString attributeText =
        item->GetAttributes().GetFirst() != nullptr ? item->GetAttributes().GetFirst()->GetValue().AsString() : typed;
    ExerciseEveryType(*item, attributeText);
  }
  return 0;
}
