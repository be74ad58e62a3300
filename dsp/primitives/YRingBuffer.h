#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// A float history whose length can change; the position is the index of the oldest sample. The
// owner reads and writes the samples and moves the position itself.
class YRingBuffer {
 public:
  // Nothing happens when the length stays. With reset the samples keep their places (added ones at
  // the end of the storage, filled with fill) and the position is kept when still inside.
  // Without reset the newest samples are kept and added ones, filled with fill, become the
  // oldest; the oldest sample then sits at position 0. A negative length counts as 0.
  void SetLength(int newLength, bool reset, float fill);

  float* GetData() const { return storage.GetData(); }
  int GetLength() const { return storage.GetLength(); }
  std::int64_t GetPosition() const { return position; }
  void SetPosition(std::int64_t newPosition) { position = newPosition; }

 private:
  AlignedFloats storage;
  std::int64_t position = 0;
};
