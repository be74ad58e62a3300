#include "plugin/base/YHostValueCopy.h"

void YHostValueCopy::Keep(std::int32_t row, double value) {
  Values* values = current.load(std::memory_order_acquire);
  if (values != nullptr && row >= 0 && row < values->count) values->values[row].store(value, std::memory_order_relaxed);
}

bool YHostValueCopy::Read(std::int32_t row, double& value) const {
  const Values* values = current.load(std::memory_order_acquire);
  if (values == nullptr || row < 0 || row >= values->count) return false;
  value = values->values[row].load(std::memory_order_relaxed);
  return true;
}
