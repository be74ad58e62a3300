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

void YHostValueCopy::Queue(std::int32_t row, double value) {
  Values* values = current.load(std::memory_order_acquire);
  if (values == nullptr || row < 0 || row >= values->count) return;
  // The value before the count: a reader that sees the count reads this value or a later one.
  values->sent[row].store(value, std::memory_order_relaxed);
  values->waiting[row].fetch_add(1, std::memory_order_release);
}

void YHostValueCopy::Taken(std::int32_t row) {
  Values* values = current.load(std::memory_order_acquire);
  if (values == nullptr || row < 0 || row >= values->count) return;
  // Producers only raise the count and there is one taker, so it never goes below 0: a value
  // queued before the copy had room was never counted.
  std::atomic<std::int32_t>& waiting = values->waiting[row];
  if (waiting.load(std::memory_order_acquire) > 0) waiting.fetch_sub(1, std::memory_order_release);
}

bool YHostValueCopy::IsWaiting(std::int32_t row) const {
  const Values* values = current.load(std::memory_order_acquire);
  return values != nullptr && row >= 0 && row < values->count && values->waiting[row].load(std::memory_order_acquire) > 0;
}

bool YHostValueCopy::ReadWaiting(std::int32_t row, double& value) const {
  if (!IsWaiting(row)) return false;
  const Values* values = current.load(std::memory_order_acquire);
  value = values->sent[row].load(std::memory_order_relaxed);
  return true;
}
