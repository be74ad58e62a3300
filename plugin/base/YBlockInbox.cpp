#include "plugin/base/YBlockInbox.h"

#include <algorithm>

YChangeRing::YChangeRing() : slots(new Slot[kCapacity]) {
  for (std::int32_t i = 0; i < kCapacity; ++i) slots[i].sequence.store(static_cast<std::uint64_t>(i), std::memory_order_relaxed);
}

bool YChangeRing::TryPush(const YRowChange& change) {
  std::uint64_t position = tail.load(std::memory_order_relaxed);
  for (;;) {
    Slot& slot = slots[position & kMask];
    const std::uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (sequence == position) {
      if (tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        slot.change = change;
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (sequence < position) {
      // The consumer has not freed this slot yet: the ring is full.
      return false;
    } else {
      position = tail.load(std::memory_order_relaxed);
    }
  }
}

void YAudioLane::Resize(std::int32_t wanted) {
  if (wanted == capacity || (wanted < capacity && count > wanted)) return;
  const auto size = static_cast<std::size_t>(wanted);
  std::unique_ptr<Place[]> madePlaces(new Place[size]);
  std::unique_ptr<double[]> madeValues(new double[size]);
  std::unique_ptr<YRowChange::Kind[]> madeKinds(new YRowChange::Kind[size]);
  std::unique_ptr<std::uint32_t[]> madeOrders(new std::uint32_t[size]);
  std::copy(places.get(), places.get() + count, madePlaces.get());
  std::copy(values.get(), values.get() + count, madeValues.get());
  std::copy(kinds.get(), kinds.get() + count, madeKinds.get());
  std::copy(orders.get(), orders.get() + count, madeOrders.get());
  places = std::move(madePlaces);
  values = std::move(madeValues);
  kinds = std::move(madeKinds);
  orders = std::move(madeOrders);
  capacity = wanted;
}

std::optional<YRowChange> YAudioLane::Push(const YRowChange& change) {
  if (count < capacity) {
    Put(count++, change);
    return std::nullopt;
  }
  // Full: a pending change that a later one supersedes gives way. The set-up sizes the lane above
  // the row count, so a full lane holds two of some row: the row's own pending change if it has
  // one, else the oldest that a later change of its row replaces.
  std::int32_t at = -1;
  for (std::int32_t i = count - 1; i >= 0 && at < 0; --i) {
    if (places[i].row == change.row) at = i;
  }
  for (std::int32_t i = 0; i < count && at < 0; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      if (places[j].row == places[i].row) {
        at = i;
        break;
      }
    }
  }
  if (at < 0) at = count - 1;
  const YRowChange gone = Get(at);
  for (std::int32_t i = at; i + 1 < count; ++i) Put(i, Get(i + 1));
  Put(count - 1, change);
  return gone;
}
