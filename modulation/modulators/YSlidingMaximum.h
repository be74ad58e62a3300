#pragma once

#include <cstdint>
#include <memory>


// The exact maximum of the last L samples at a constant cost per sample: a queue of the window's
// candidates (each with its position in the window's cycle of L) whose values fall from front to
// back, so the front always holds the maximum of the window. Each entry keeps its value beside its
// position, so a sample costs no lookup of a stored window.
class YSlidingMaximum {
 public:
  YSlidingMaximum();
  YSlidingMaximum(const YSlidingMaximum&) = delete;
  YSlidingMaximum& operator=(const YSlidingMaximum&) = delete;

  // A window of max(length, 1) samples, cleared; with the same length and no force nothing happens.
  // Allocates only for a window longer than any it had: call it from set-up.
  void SetLength(std::int32_t length, bool force);
  // Empties the window: a window of zeros, of which the one at position 0 alone is queued.
  void Clear();
  // Replaces every sample by the maximum of the window that ends at it.
  void Process(float* samples, std::int32_t count);

  std::int32_t GetLength() const { return length; }
  // Frees the queue; the window is then one sample long.
  void Free();

 private:
  // The queue's capacity is a power of two: positions wrap with the mask.
  std::int32_t length = 1;
  std::int32_t writePosition = 0;
  float lastQueued = -3.4e38f;
  std::int32_t queueCount = 1;
  std::int32_t queueHead = 0;
  std::int32_t queueMask = 0;
  std::unique_ptr<std::int32_t[]> queue;
  std::unique_ptr<float[]> queueValues;
};
