#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// One running view of a channel's spectra (fftSize / 2 values each). Configure and Reset run off
// the audio thread and size everything; Add and Read allocate nothing.
class YSpectrumAccumulator {
 public:
  // ln 1e-10 as a float: what an average with no frame reads.
  static constexpr float kEmptyValue = -23.025850296020508f;
  // Where the peaks start.
  static constexpr float kFloor = -400.0f;

  virtual ~YSpectrumAccumulator() = default;
  virtual void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) = 0;
  // Whether Configure with these keeps the storage, and so allocates nothing.
  virtual bool Fits(std::int32_t frames, std::int32_t fftSize) const = 0;
  virtual void Reset(bool logAveraging) = 0;
  virtual void Add(const float* spectrum) = 0;
  virtual void Read(float* out) = 0;

  std::int32_t GetBinCount() const { return bins; }

 protected:
  std::int32_t bins = 0;
};

// Kinds 1 to 4 (long-term average, decaying peak, peak hold, average peak); any other kind is the
// moving average, kind 0.
YSpectrumAccumulator* CreateSpectrumAccumulator(std::int32_t kind);
