#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"
#include "foundation/system/InterfaceOperations.h"

// What every kind of accumulator does. Fits tells whether Configure with these keeps the storage,
// and so allocates nothing.
#define Y_SPECTRUM_ACCUMULATOR_OPERATIONS(OPERATION)                                             \
  OPERATION(void, Configure, (std::int32_t frames, std::int32_t fftSize, double framesPerSecond)) \
  OPERATION(bool, Fits, (std::int32_t frames, std::int32_t fftSize) const)                       \
  OPERATION(void, Reset, (bool logAveraging))                                                    \
  OPERATION(void, Add, (const float* spectrum))                                                  \
  OPERATION(void, Read, (float* out))

// One running view of a channel's spectra (fftSize / 2 values each). Configure and Reset run off
// the audio thread and size everything; Add and Read allocate nothing.
class YSpectrumAccumulator {
 public:
  // ln 1e-10 as a float: what an average with no frame reads.
  static constexpr float kEmptyValue = -23.025850296020508f;
  // Where the peaks start.
  static constexpr float kFloor = -400.0f;

  virtual ~YSpectrumAccumulator() = default;
  Y_SPECTRUM_ACCUMULATOR_OPERATIONS(Y_PURE)

  std::int32_t GetBinCount() const { return bins; }

 protected:
  std::int32_t bins = 0;
};

// Kinds 1 to 4 (long-term average, decaying peak, peak hold, average peak); any other kind is the
// moving average, kind 0.
YSpectrumAccumulator* CreateSpectrumAccumulator(std::int32_t kind);
