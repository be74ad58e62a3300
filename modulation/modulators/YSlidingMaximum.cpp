#include "modulation/modulators/YSlidingMaximum.h"

#include <algorithm>
#include <limits>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformVector.h"

namespace {
constexpr float kNothing = -std::numeric_limits<float>::infinity();

// Room for a window of n samples: n itself up to 2, else the next power of two, so that a window
// that keeps growing a little is not given new blocks every time.
std::int32_t CapacityFor(std::int32_t n) {
  if (n <= 2) return n;
  std::int32_t capacity = 4;
  while (capacity < n && capacity < (1 << 30)) capacity *= 2;
  return capacity < n ? n : capacity;
}

// Left as the allocator gives them: a window reads only what Clear or Process wrote, and pages
// never touched cost nothing.
std::unique_ptr<float[]> BlocksFor(std::int32_t room) {
  return std::make_unique_for_overwrite<float[]>(2 * static_cast<std::size_t>(room));
}
}  // namespace

YSlidingMaximum::YSlidingMaximum() { SetLength(1, true); }

void YSlidingMaximum::SetLength(std::int32_t newLength, bool force) {
  newLength = std::max(newLength, 1);
  if (newLength == length && !force && storage) return;
  // A window that fits the blocks it has keeps them: a shorter hold needs no new memory.
  if (!storage || newLength > capacity) {
    const std::int32_t room = CapacityFor(newLength);
    storage = BlocksFor(room);
    capacity = room;
  }
  current = storage.get();
  tail = storage.get() + capacity;
  length = newLength;
  Clear();
}

void YSlidingMaximum::Reserve(std::int32_t longest) {
  if (longest <= capacity) return;
  // Exactly: the owner reserves the longest window it will set.
  std::int32_t room = longest;
  std::unique_ptr<float[]> blocks = BlocksFor(room);
  MoveInto(blocks, room);
}

void YSlidingMaximum::TakeStorage(YSlidingMaximum& room) noexcept {
  if (room.capacity <= capacity) return;
  MoveInto(room.storage, room.capacity);
  // The room keeps the old blocks for its owner to free, as an empty window of 1.
  room.current = room.storage.get();
  room.tail = room.current + room.capacity;
  room.length = 1;
  room.Clear();
}

void YSlidingMaximum::MoveInto(std::unique_ptr<float[]>& blocks, std::int32_t& room) noexcept {
  float* block = blocks.get();
  float* before = block + room;
  // The current block so far and the tail maxima of the one before are all a window reads.
  std::copy(current, current + position, block);
  std::copy(tail, tail + length, before);
  storage.swap(blocks);
  std::swap(capacity, room);
  current = block;
  tail = before;
}

void YSlidingMaximum::Clear() {
  position = 0;
  running = kNothing;
  platform::VectorSet(kNothing, tail, length);
}

void YSlidingMaximum::Free() {
  storage.reset();
  capacity = 0;
  length = 1;
  SetLength(1, true);
}

void YSlidingMaximum::Process(float* samples, std::int32_t count) {
  auto* const heads = SimdKernelTable::Get<KernelSlot::RunningMaximumFloat>();
  auto* const tails = SimdKernelTable::Get<KernelSlot::TrailingMaximumFloat>();
  const std::int32_t window = length;
  std::int32_t r = position;
  float m = running;
  float* block = current;
  float* before = tail;
  std::int32_t i = 0;
  while (i < count) {
    // The window is the block before from r + 1 on and this block up to r.
    const std::int32_t n = std::min(count - i, window - 1 - r);
    if (n > 0) {
      m = heads(samples + i, before + r + 1, block + r, samples + i, n, m);
      i += n;
      r += n;
      if (i == count) break;
    }
    // The block's last position is its window: the block becomes the one before.
    block[r] = samples[i];
    m = std::max(m, samples[i]);
    samples[i] = m;
    ++i;
    tails(block, window);
    std::swap(block, before);
    r = 0;
    m = kNothing;
  }
  position = r;
  running = m;
  current = block;
  tail = before;
}
