/*
 * Spaces step positions evenly over 0 to 1 and reads a value's key.
 */
#include "values/YValue.h"

#include "storage/tree/YXMLItem.h"

// With 5 steps, index 2 gives 2 / 4 = 0.5; one step would divide by zero.
double YValue::GetIndexNormalized(std::int32_t index) const {
  const std::int32_t count = GetStepCount();
  return count < 2 ? 0.0 : static_cast<double>(index) / (count - 1);
}

void YValue::ReadDefinition(YXMLItem& item) {
  if (item.HasAttribute("id")) Key = item.GetAttribute().AsString();
}
