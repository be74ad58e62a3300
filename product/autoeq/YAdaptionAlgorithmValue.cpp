/*
 * Keeps an index into a two-entry name table in a variable that may belong to someone else. Texts
 * reach it through Lookup(), while steps, wheel moves and normalized values go through
 * PutClamped(), which stores, limits and reports whether the variable moved.
 */
#include "product/autoeq/YAdaptionAlgorithmValue.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YKeywordTable.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr const char* kNames[YAdaptionAlgorithmValue::kItemCount] = {"Default", "Optimized"};
YKeywordTable<YAdaptionAlgorithmValue::kItemCount> algorithmNames(kNames);

}  // namespace

std::int32_t YAdaptionAlgorithmValue::Lookup(const YString& text) {
  if (text.IsEmpty()) return 0;
  // The table's negative result for an unknown name becomes 0.
  return std::max(algorithmNames.Lookup(text), 0);
}

const char* YAdaptionAlgorithmValue::GetItemName(std::int32_t index) {
  return kNames[std::clamp(index, 0, kItemCount - 1)];
}

bool YAdaptionAlgorithmValue::SetIndex(std::int32_t index) {
  Changed = true;
  // The index is stored as given, without a clamp; Lookup() delivers only 0 or 1.
  if (index == *Target) return false;
  *Target = index;
  return true;
}

bool YAdaptionAlgorithmValue::SetDefault() { return PutClamped(Default); }

bool YAdaptionAlgorithmValue::PutClamped(std::int32_t index) {
  const std::int32_t before = *Target;
  *Target = index;
  Changed = true;
  Clamp();
  // Compared after the clamp, so a step past the end reports no move: from 1, a step up stores 2,
  // is clamped to 1 and returns false.
  return *Target != before;
}

void YAdaptionAlgorithmValue::ReadDefinition(YXMLItem& item) {
  YValue::ReadDefinition(item);
  const bool hasDefault = item.HasAttribute("default");
  if (hasDefault) {
    Default = Lookup(item.GetAttribute().AsString());
    *Target = Default;
    Changed = true;
  }
  if (item.HasAttribute("value")) {
    *Target = Lookup(item.GetAttribute().AsString());
    Changed = true;
    if (!hasDefault) Default = *Target;
  }
  Clamp();
}

void YAdaptionAlgorithmValue::Clamp() {
  if (*Target < 0) {
    *Target = 0;
    Changed = true;
  } else if (*Target >= kItemCount) {
    *Target = kItemCount - 1;
    Changed = true;
  }
}

bool YAdaptionAlgorithmValue::MoveBy(std::int64_t delta) {
  // The sum is formed in 64 bits and limited to one beyond either end, so the narrowing cast
  // cannot wrap and PutClamped() does the final limiting.
  return PutClamped(static_cast<std::int32_t>(std::clamp<std::int64_t>(*Target + delta, -1, kItemCount)));
}

bool YAdaptionAlgorithmValue::Step(std::int32_t count, std::int32_t) { return MoveBy(count); }

bool YAdaptionAlgorithmValue::WheelStep(std::int32_t delta) { return MoveBy(WheelSteps(delta)); }

bool YAdaptionAlgorithmValue::SetNormalized(double x) { return PutClamped(std::rint(2.0 * x - 0.5) > 0.0 ? 1 : 0); }

YString YAdaptionAlgorithmValue::GetTextForNormalized(double x) const {
  return YString::Literal(GetItemName(std::rint(2.0 * x - 0.5) >= 1.0 ? 1 : 0));
}
