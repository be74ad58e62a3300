#pragma once

#include "analyzer/engine/SpectrumAccumulator.h"

// The five kinds of accumulator, in kind order.

class YSpectrumAverage : public YSpectrumAccumulator {
 public:
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_OVERRIDE)

  // The frames the ring averages over.
  std::int32_t GetRingFrames() const { return frameCount; }

 protected:
  AlignedFloats sum;
  AlignedFloats ring;
  std::int32_t frameCount = 0;
  std::int32_t filled = 0;
  std::int32_t index = 0;
};

class YSpectrumLongTermAverage : public YSpectrumAccumulator {
 public:
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_OVERRIDE)

  // The frames averaged since the last reset; quiet frames are not counted.
  std::int64_t GetFrameCount() const { return count; }

 private:
  AlignedFloats sum;
  std::int64_t count = 0;
};

class YSpectrumDecayingPeak : public YSpectrumAccumulator {
 public:
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_OVERRIDE)

 private:
  AlignedFloats held;
  float step = 0.0f;
};

class YSpectrumPeakHold : public YSpectrumAccumulator {
 public:
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_OVERRIDE)

 private:
  AlignedFloats held;
};

class YSpectrumAveragePeak : public YSpectrumAverage {
 public:
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_OVERRIDE)

 private:
  AlignedFloats average;
  AlignedFloats held;
};
