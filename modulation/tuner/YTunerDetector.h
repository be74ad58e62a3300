#pragma once

#include <cstdint>

#include "dsp/pitch/YPitchDetector.h"
#include "foundation/containers/YAlignedBuffer.h"

// The string tuner's spectral analysis: the pitch detector's magnitudes and measured bin
// frequencies, with room for the peaks of one window, so that analysing a window allocates nothing.
class YTunerDetector : public YPitchDetector {
 public:
  // The detector's own set-up, then the peak room for half a window.
  void Setup(double overlap, double rate, std::int32_t windowLength);
  // The bins of the local maxima of the last analysed window's magnitudes, in ascending order;
  // returns how many.
  std::int32_t FindPeaks();
  const std::int32_t* GetPeakBins() const { return peakBins.GetItems(); }

 private:
  YAlignedBuffer<std::int32_t> peakBins;
};
