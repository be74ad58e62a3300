/*
 * Sizes the list of peak bins at set-up, then fills it for each window, searching no more bins
 * than the list has room for.
 */
#include "modulation/tuner/YTunerDetector.h"

#include <algorithm>

#include "dsp/pitch/SpectrumPeaks.h"

void YTunerDetector::Setup(double overlap, double rate, std::int32_t windowLength) {
  YPitchDetector::Setup(overlap, rate, windowLength);
  peakBins.SetCount(std::max(windowLength / 2, 0));
}

std::int32_t YTunerDetector::FindPeaks() {
  const std::int32_t bins = std::min(GetBinCount(), peakBins.GetCount());
  return FindSpectralPeaks(GetMagnitudes(), bins, peakBins.GetItems(), nullptr, bins);
}
