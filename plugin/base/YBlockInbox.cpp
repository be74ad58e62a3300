#include "plugin/base/YBlockInbox.h"

#include <algorithm>

#include "foundation/threads/YBackoffSleep.h"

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

YAudioLane::Room::Room(std::int32_t capacity, std::int32_t countedRows)
    : places(new Place[static_cast<std::size_t>(capacity)]),
      values(new double[static_cast<std::size_t>(capacity)]),
      kinds(new YRowChange::Kind[static_cast<std::size_t>(capacity)]),
      orders(new std::uint32_t[static_cast<std::size_t>(capacity)]),
      links(new Links[static_cast<std::size_t>(capacity)]),
      newest(new std::int32_t[static_cast<std::size_t>(std::max(countedRows, 0))]),
      capacity(capacity),
      countedRows(std::max(countedRows, 0)) {}

YAudioLane::Turn::Turn(YAudioLane& lane, Wait wait) : lane(lane), outer(heldHere) {
  if (heldHere == &lane) return;
  YBackoffSleep backoff;
  while (!(held = !lane.busy.exchange(true, std::memory_order_acquire)) && wait == Wait::Yes) backoff.Pause();
  if (held) heldHere = &lane;
}

YAudioLane::Turn::~Turn() {
  if (!held) return;
  heldHere = outer;
  lane.busy.store(false, std::memory_order_release);
}

void YAudioLane::Resize(std::int32_t wanted, std::int32_t countedRows) {
  const auto keeps = [&] {
    const Turn turn(*this, Turn::Wait::Yes);
    return !turn.IsHeld() || (wanted == room.capacity && countedRows == room.countedRows) || GetCount() > wanted;
  };
  if (keeps()) return;
  // Made without the turn: a block's points meanwhile go to the lane, not the ring, for as long
  // as the allocation takes.
  Room made(wanted, countedRows);
  const Turn turn(*this, Turn::Wait::Yes);
  if (turn.IsHeld()) MoveInto(made);
}

bool YAudioLane::TakeRoom(Room& made) {
  const Turn turn(*this, Turn::Wait::No);
  return turn.IsHeld() && MoveInto(made);
}

bool YAudioLane::MoveInto(Room& made) {
  if (made.capacity < GetCount()) return false;
  // Oldest first into the first slots, then linked anew over the new room.
  std::int32_t filled = 0;
  for (std::int32_t at = oldest; at != kNone; at = room.links[at].newer) {
    made.places[filled] = room.places[at];
    made.values[filled] = room.values[at];
    made.kinds[filled] = room.kinds[at];
    made.orders[filled] = room.orders[at];
    ++filled;
  }
  std::swap(room, made);
  Clear();
  for (std::int32_t at = room.capacity - 1; at >= filled; --at) Free(at);
  for (std::int32_t at = 0; at < filled; ++at) Append(at);
  return true;
}

void YAudioLane::Clear() {
  std::fill(room.newest.get(), room.newest.get() + room.countedRows, kNone);
  SetCount(0);
  oldest = kNone;
  newestAll = kNone;
  firstFree = kNone;
}

void YAudioLane::Append(std::int32_t at) {
  Links& link = room.links[at];
  link.older = newestAll;
  link.newer = kNone;
  if (newestAll != kNone) {
    room.links[newestAll].newer = at;
  } else {
    oldest = at;
  }
  newestAll = at;
  SetCount(GetCount() + 1);
  const std::int32_t row = room.places[at].row;
  if (IsCounted(row)) room.newest[row] = at;
}

void YAudioLane::Unlink(std::int32_t at) {
  const Links link = room.links[at];
  if (link.older != kNone) {
    room.links[link.older].newer = link.newer;
  } else {
    oldest = link.newer;
  }
  if (link.newer != kNone) {
    room.links[link.newer].older = link.older;
  } else {
    newestAll = link.older;
  }
  SetCount(GetCount() - 1);
  // A row's newest leaves as its last pending change (drained as the oldest, or the newest of a
  // lane where no row has two), or to a change of its row that is appended next.
  const std::int32_t row = room.places[at].row;
  if (IsCounted(row) && room.newest[row] == at) room.newest[row] = kNone;
}

bool YAudioLane::IsSuperseded(std::int32_t at) const {
  const std::int32_t row = room.places[at].row;
  if (IsCounted(row)) return room.newest[row] != at;
  for (std::int32_t later = room.links[at].newer; later != kNone; later = room.links[later].newer) {
    if (room.places[later].row == row) return true;
  }
  return false;
}

std::int32_t YAudioLane::FindGivingWay(std::int32_t row) const {
  // The row's own pending change if it has one, else the oldest that a later change of its row
  // replaces (a full lane holds two of some row), else the newest.
  if (IsCounted(row)) {
    if (room.newest[row] != kNone) return room.newest[row];
  } else {
    for (std::int32_t at = newestAll; at != kNone; at = room.links[at].older) {
      if (room.places[at].row == row) return at;
    }
  }
  for (std::int32_t at = oldest; at != kNone; at = room.links[at].newer) {
    if (IsSuperseded(at)) return at;
  }
  return newestAll;
}

std::optional<YRowChange> YAudioLane::Push(const YRowChange& change) {
  if (GetCount() < room.capacity) {
    const std::int32_t at = firstFree;
    firstFree = room.links[at].newer;
    Put(at, change);
    Append(at);
    return std::nullopt;
  }
  const std::int32_t at = FindGivingWay(change.row);
  const YRowChange gone = Get(at);
  Unlink(at);
  Put(at, change);
  Append(at);
  return gone;
}
