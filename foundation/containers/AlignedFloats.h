#pragma once

// The sample block that vector kernels read (delay lines, rings, FFT work, filter scratch): a float
// block of some capacity from the vector library's allocator, on the same 64-byte boundaries as
// YAlignedHeap, of which the first length samples are in use. It reallocates only when asked for more than its capacity or for another capacity, and
// unlike YAlignedBuffer<float> it neither zeroes grown samples nor shrinks on its own.
class AlignedFloats {
 public:
  AlignedFloats() = default;
  AlignedFloats(const AlignedFloats&) = delete;
  AlignedFloats& operator=(const AlignedFloats&) = delete;
  // A move hands the block over by exchange, so a record of buffers swaps whole without allocating.
  AlignedFloats(AlignedFloats&& other) noexcept { Swap(other); }
  AlignedFloats& operator=(AlignedFloats&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~AlignedFloats() { Free(); }

  float* GetData() const { return data; }
  int GetLength() const { return length; }
  int GetCapacity() const { return capacity; }

  // Keeps the first samples up to the smaller length; samples added at the end are left as the
  // block holds them. Grows the capacity to the next power of two at or above length when needed.
  void SetLength(int newLength);
  // Moves the samples in use to a block of exactly this capacity (not below the length).
  void SetCapacity(int newCapacity);
  void Free();
  // Exchanges the blocks of two buffers; nothing is taken or freed.
  void Swap(AlignedFloats& other) noexcept;

 private:
  float* data = nullptr;
  int length = 0;
  int capacity = 0;
};

// The smallest power of two at or above n (1 for n ≤ 1), for lengths that fit in 31 bits.
int NextPowerOfTwo(int n);
