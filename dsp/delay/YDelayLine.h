#pragma once

#include "dsp/primitives/AlignedFloats.h"

// A float delay whose length can change while it keeps its content, stretched over the new length
// (latency compensation, the bypass path). The ring holds the last length inputs; the position is
// the oldest, the next to be overwritten. The storage is kept across length changes below
// 1,250,000 samples, so a latency change on the audio thread allocates only when the line grows
// beyond its capacity.
class YDelayLine {
 public:
  YDelayLine();

  // Stores the request; the length is max(delay, 1). Returns false when the length stays.
  bool SetLength(int delay);
  // SetLength for a line that starts again from silence: a new length stretches nothing and
  // silences the ring; a length that stays keeps the content (false).
  bool SetLengthSilenced(int delay);
  // destination = source delayed by the length; a request of 0 or less copies.
  void Process(const float* source, float* destination, int count);
  void ProcessInPlace(float* samples, int count);
  // Stores count inputs without reading the delayed ones: the line then holds the latest input.
  void Write(const float* source, int count);
  // Silences the ring; the length stays.
  void Clear();
  // Storage for lengths up to n, so that setting one allocates nothing; length and content stay.
  void Reserve(int n);
  // When room has more storage (made by its Reserve off the owner's lock), the ring moves into it
  // and room takes the old storage, to be freed with it; allocates nothing, so the owner can do it
  // under its lock. Length, position and content stay.
  void TakeStorage(YDelayLine& room) noexcept;
  int GetCapacity() const { return storage.GetCapacity(); }
  // Turns the ring so the oldest sample comes first, at position 0.
  void Linearize();

  int GetLength() const { return length; }
  int GetRequestedDelay() const { return requestedDelay; }
  int GetPosition() const { return position; }
  const float* GetSamples() const { return storage.GetData(); }

 private:
  // Reads count ≤ length delayed samples into output and stores count inputs in their place.
  void Exchange(const float* input, float* output, int count);
  void ProcessSampleBySample(const float* input, float* output, int count);
  // The storage of a shorter length, giving memory back from ReleaseLength on.
  void ShrinkStorage(int newLength);

  AlignedFloats storage;
  int length = 1;
  int requestedDelay = 0;
  int position = 0;
};
