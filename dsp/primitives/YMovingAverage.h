#pragma once

#include "dsp/primitives/AlignedFloats.h"

// A running mean over a ring of the last length samples (RMS windows, smoothing). The sum runs in
// double so drift stays small; outputs below 0, the rounding residue of windows of squared or
// rectified values, are raised to 0. Rings of up to 8 samples live inside the record.
class YMovingAverage {
 public:
  YMovingAverage() = default;
  YMovingAverage(const YMovingAverage&) = delete;
  YMovingAverage& operator=(const YMovingAverage&) = delete;

  // Releases the ring; the average is then a new one of length 1.
  void Free();
  // Zeroes index, sum and ring.
  void Reset();
  // Every sample of the window becomes value, as if it had held it all along.
  void Fill(float value);
  // Length max(1, trunc(length)); a new length starts from an empty, zeroed window.
  void SetLength(double newLength);
  // Makes the ring's block hold windows of up to length samples, so that a later SetLength or
  // SetLengthKeep within it allocates nothing; the window itself (length, content) stays.
  void Reserve(double longest);
  // A new length that keeps the window's content, stretched over it; unless keep, negative
  // samples are raised to 0.
  void SetLengthKeep(double newLength, bool keep);
  // Exchanges everything, window and storage, with other; allocates nothing.
  void Swap(YMovingAverage& other) noexcept;
  // When room has a larger block (made by its Reserve off the owner's lock), the window moves into
  // it and room takes the old block, to be freed with it; allocates nothing, so the owner can do it
  // under its lock. Length and content stay.
  void TakeStorage(YMovingAverage& room) noexcept;
  int GetCapacity() const { return ring == inlineRing ? InlineLength : heapRing.GetCapacity(); }
  // Adds samples to the window without output.
  void Push(const float* samples, int count);
  // destination[i] = the mean of the window after samples[i] entered it, raised to 0 where the
  // rounding left it below; destination may be source.
  void Process(const float* source, float* destination, int count);

  // The window walked one sample at a time, for a caller that runs it beside other work from
  // sample to sample (its chain of additions then waits on nothing else): the sum and the place
  // are kept in the walker, and go back to the window with Finish. Each step is Process's for one
  // sample.
  class Walker {
   public:
    explicit Walker(YMovingAverage& window)
        : window(window), ring(window.ring), sum(window.sum), scale(static_cast<float>(window.inverseLength)),
          index(window.index), length(window.length) {}
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    float Step(float x) {
      sum += static_cast<double>(x) - ring[index];
      ring[index] = x;
      if (++index == length) index = 0;
      // Scaled in float and floored as max(0, v): a NaN and -0 stay as they are.
      const float mean = static_cast<float>(sum) * scale;
      return 0.0f > mean ? 0.0f : mean;
    }
    void Finish() {
      window.sum = sum;
      window.index = index;
    }

   private:
    YMovingAverage& window;
    float* const ring;
    double sum;
    const float scale;
    int index;
    const int length;
  };

  // Puts x in place of the oldest sample and returns the new sum, for callers that combine the
  // window with other per-sample work.
  double PushOne(float x) {
    sum += static_cast<double>(x) - ring[index];
    ring[index] = x;
    if (++index == length) index = 0;
    return sum;
  }

  int GetLength() const { return length; }
  double GetInverseLength() const { return inverseLength; }
  double GetSum() const { return sum; }
  const float* GetRing() const { return ring; }
  int GetIndex() const { return index; }

 private:
  static constexpr int InlineLength = 8;

  // Gives the ring the new length, keeping the first samples up to the smaller length.
  void Resize(int newLength);
  void RecomputeSum();

  int index = 0;
  double sum = 0.0;
  double inverseLength = 1.0;
  int length = 1;
  float inlineRing[InlineLength] = {};
  float* ring = inlineRing;
  AlignedFloats heapRing;
};
