#pragma once

#include "dsp/primitives/AlignedFloats.h"

// A first-in first-out queue of samples on a ring whose length is a power of two. The filled
// region starts at the read index and may wrap past the end of the ring; the ring grows only when
// a push does not fit, so a queue reserved for its largest fill never allocates.
class YFloatFifo {
 public:
  YFloatFifo() = default;
  YFloatFifo(const YFloatFifo&) = delete;
  YFloatFifo& operator=(const YFloatFifo&) = delete;

  void Push(const float* source, int n);
  void PushConstant(float value, int n);
  // Takes the n oldest samples; a request beyond the count gets zeros for the missing ones.
  void Pop(float* destination, int n);
  // Moves the filled region to the start of the ring, in order.
  void Linearize();
  // Grows the ring so that n samples fit without a further allocation.
  void Reserve(int n);
  // Empties the queue; the ring stays.
  void Clear();

  int GetCount() const { return count; }
  int GetRingLength() const { return ringLength; }
  bool IsWrapped() const { return wrapped; }

 private:
  // Makes room for n more samples and hands write(ring index, offset in the samples, length) the
  // one or two runs they go to: after the filled region, then from the start of the ring.
  template <typename Writer>
  void Write(int n, Writer write);
  void Grow(int length);

  AlignedFloats buffer;
  int ringLength = 0;
  int count = 0;
  int readIndex = 0;
  bool wrapped = false;
};
