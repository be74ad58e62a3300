#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// A float ring whose capacity is a power of two (1 or 2 below 3), with the length in use, the
// length last asked for and a position the owner moves. A new ring holds no block. The content is
// never cleared here; the owner clears what it reads.
class YSampleRing {
 public:
  // The longest length whose power of two still fits in 31 bits.
  static constexpr std::int32_t kLongestLength = 1 << 30;

  // False when n is the length already (a new ring has none yet), or above kLongestLength (the
  // ring then stays as it was).
  // Otherwise the length becomes max(n, 1) and the position 0: a longer ring reallocates only
  // beyond its capacity and keeps its samples, a shorter one moves to the smaller power of two.
  // The new block is taken before anything changes: when the heap has none, "Out of memory." is
  // raised and the ring stays as it was.
  bool SetLength(std::int32_t n);

  float* GetSamples() const { return block.GetData(); }
  std::int32_t GetCapacity() const { return block.GetCapacity(); }
  std::int32_t GetSize() const { return size; }
  std::int32_t GetLength() const { return length; }
  std::int32_t GetRequested() const { return requested; }
  std::int32_t GetPosition() const { return position; }
  void SetPosition(std::int32_t newPosition) { position = newPosition; }

 private:
  // Moves the samples to a block of exactly newCapacity, keeping as many as both hold.
  void Reallocate(std::int32_t newCapacity);

  AlignedFloats block;
  std::int32_t size = 0;
  std::int32_t length = 0;
  std::int32_t requested = 0;
  std::int32_t position = 0;
};
