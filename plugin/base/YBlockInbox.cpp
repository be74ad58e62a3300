#include "plugin/base/YBlockInbox.h"

#include <algorithm>

YChangeRing::YChangeRing(std::int32_t capacity) { Resize(capacity); }

void YChangeRing::Resize(std::int32_t capacity) {
  std::uint64_t size = 1;
  while (size < static_cast<std::uint64_t>(std::max(capacity, 1))) size <<= 1;
  if (slots && size == mask + 1) return;
  slots.reset(new Slot[size]);
  mask = size - 1;
  for (std::uint64_t i = 0; i < size; ++i) slots[i].sequence.store(i, std::memory_order_relaxed);
  tail.store(0, std::memory_order_relaxed);
  head = 0;
}

bool YChangeRing::TryPush(const YRowChange& change) {
  std::uint64_t position = tail.load(std::memory_order_relaxed);
  for (;;) {
    Slot& slot = slots[position & mask];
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

YAudioLane::Room::Room(std::int32_t capacity)
    : places(new Place[static_cast<std::size_t>(capacity)]),
      values(new double[static_cast<std::size_t>(capacity)]),
      kinds(new YRowChange::Kind[static_cast<std::size_t>(capacity)]),
      orders(new std::uint32_t[static_cast<std::size_t>(capacity)]),
      capacity(capacity) {}

void YAudioLane::Resize(std::int32_t wanted) {
  if (wanted == room.capacity || (wanted < room.capacity && count > wanted)) return;
  Room made(wanted);
  TakeRoom(made);
}

bool YAudioLane::TakeRoom(Room& made) {
  if (made.capacity < count) return false;
  std::copy(room.places.get(), room.places.get() + count, made.places.get());
  std::copy(room.values.get(), room.values.get() + count, made.values.get());
  std::copy(room.kinds.get(), room.kinds.get() + count, made.kinds.get());
  std::copy(room.orders.get(), room.orders.get() + count, made.orders.get());
  std::swap(room, made);
  return true;
}

std::optional<YRowChange> YAudioLane::Push(const YRowChange& change) {
  if (count < room.capacity) {
    Put(count++, change);
    return std::nullopt;
  }
  // Full: a pending change that a later one supersedes gives way. The set-up sizes the lane above
  // the row count, so a full lane holds two of some row: the row's own pending change if it has
  // one, else the oldest that a later change of its row replaces.
  std::int32_t at = -1;
  for (std::int32_t i = count - 1; i >= 0 && at < 0; --i) {
    if (room.places[i].row == change.row) at = i;
  }
  for (std::int32_t i = 0; i < count && at < 0; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      if (room.places[j].row == room.places[i].row) {
        at = i;
        break;
      }
    }
  }
  if (at < 0) at = count - 1;
  const YRowChange gone = Get(at);
  MoveDown(at + 1, at);
  Put(count - 1, change);
  return gone;
}
