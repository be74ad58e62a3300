#pragma once

#include <cstdint>
#include <memory>

// The exact maximum of the last L samples at a constant cost per sample, without a branch that
// depends on the signal: the stream is cut into blocks of L, and the window that ends at a sample
// is the tail of the block before (whose maxima from each position to its end are kept) and the
// head of its own block (whose running maximum is kept). Each finished block's tail maxima take one
// backward pass over it. A cleared window holds nothing: the first outputs are the maxima of the
// samples so far.
class YSlidingMaximum {
 public:
  YSlidingMaximum();
  YSlidingMaximum(const YSlidingMaximum&) = delete;
  YSlidingMaximum& operator=(const YSlidingMaximum&) = delete;

  // A window of max(length, 1) samples, cleared; with the same length and no force nothing happens.
  // Allocates only for a window longer than any it had (room for n up to 2, else the next power
  // of two): call it from set-up.
  void SetLength(std::int32_t length, bool force);
  // Blocks for windows of up to longest samples exactly, so that a later SetLength within them
  // allocates nothing; the window itself (length, content) stays. Call it from set-up.
  void Reserve(std::int32_t longest);
  // When room has larger blocks (made by its SetLength off the owner's lock), the window moves
  // into them and room takes the old ones, to be freed with it; allocates nothing, so the owner can
  // do it under its lock. Length and content stay.
  void TakeStorage(YSlidingMaximum& room) noexcept;
  std::int32_t GetCapacity() const { return capacity; }
  // Empties the window.
  void Clear();
  // Replaces every sample by the maximum of the window that ends at it.
  void Process(float* samples, std::int32_t count);

  std::int32_t GetLength() const { return length; }
  // Frees the blocks; the window is then one sample long.
  void Free();

 private:
  // Moves the window into blocks of room samples each, which take the old ones back.
  void MoveInto(std::unique_ptr<float[]>& blocks, std::int32_t& room) noexcept;

  std::int32_t length = 1;
  std::int32_t capacity = 0;
  std::int32_t position = 0;  // in the current block
  float running = 0.0f;       // the maximum of the current block so far
  std::unique_ptr<float[]> storage;
  float* current = nullptr;   // the samples of the current block so far
  float* tail = nullptr;      // per position of the block before: the maximum from there to its end
};
