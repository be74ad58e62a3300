#include "plugin/base/YHostValueCopy.h"

void YHostValueCopy::Reserve(std::int32_t count) {
  const Values* now = current.load(std::memory_order_relaxed);
  if (count <= 0 || (now != nullptr && now->count >= count)) return;
  auto values = std::make_unique<Values>(count);
  for (std::int32_t row = 0; row < count; ++row) {
    const double kept = now != nullptr && row < now->count ? now->values[row].load(std::memory_order_relaxed) : 0.0;
    values->values[row].store(kept, std::memory_order_relaxed);
  }
  made.push_back(std::move(values));
  current.store(made.back().get(), std::memory_order_release);
}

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
