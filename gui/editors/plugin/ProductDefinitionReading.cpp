#include "gui/editors/plugin/ProductDefinitionReading.h"

#include <algorithm>

namespace product_definition {

bool IsNumberTarget(const YString& target) {
  if (target.IsEmpty()) return false;
  for (std::int32_t i = 0; i < target.GetLength(); ++i) {
    const auto unit = target[i];
    if (unit != '-' && (unit < '0' || unit > '9')) return false;
  }
  return true;
}

std::int64_t NumberOf(const YString& target) {
  std::int32_t i = 0;
  const bool negative = target.GetLength() > 0 && target[0] == '-';
  if (negative) ++i;
  std::int64_t value = 0;
  for (; i < target.GetLength() && target[i] >= '0' && target[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (target[i] - '0'), std::int64_t{1} << 40);
  }
  return negative ? -value : value;
}

}  // namespace product_definition
