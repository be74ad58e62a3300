#include "plugin/base/YHostValueCopy.h"

#include <algorithm>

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

bool YHostValueCopy::Hold(std::int32_t row, std::uint32_t order) {
  Values* values = current.load(std::memory_order_acquire);
  if (values == nullptr || row < 0 || row >= values->count) return false;
  // The order before the count, as the value before its count: a taker that sees the count reads
  // them or later ones.
  values->heldOrder[row].store(order, std::memory_order_relaxed);
  values->held[row].fetch_add(1, std::memory_order_release);
  holding.fetch_add(1, std::memory_order_release);
  return true;
}

std::optional<double> YHostValueCopy::TakeHeld(std::int32_t row, std::optional<std::uint32_t> before) {
  Values* values = current.load(std::memory_order_acquire);
  if (values == nullptr || row < 0 || row >= values->count) return std::nullopt;
  std::atomic<std::int32_t>& held = values->held[row];
  if (held.load(std::memory_order_acquire) == 0) return std::nullopt;
  if (before && static_cast<std::int32_t>(values->heldOrder[row].load(std::memory_order_relaxed) - *before) >= 0) {
    return std::nullopt;
  }
  // A larger copy made meanwhile may have taken the count over.
  const std::int32_t count = held.exchange(0, std::memory_order_acq_rel);
  if (count == 0) return std::nullopt;
  holding.fetch_sub(count, std::memory_order_release);
  std::atomic<std::int32_t>& waiting = values->waiting[row];
  std::int32_t now = waiting.load(std::memory_order_acquire);
  while (!waiting.compare_exchange_weak(now, std::max(now - (count - 1), 0), std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
  }
  return values->sent[row].load(std::memory_order_relaxed);
}
