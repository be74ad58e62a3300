/*
 * Writes silence until both the analyzer and the channel are set, then the analyzer's feed
 * spectrum of kind 0.
 */
#include "analyzer/layers/YSonogramLayer.h"

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "platform/vector/PlatformVector.h"

void YSonogramLayer::FillSpectrum(float* s) {
  if (analyzer == nullptr || channel == nullptr) {
    platform::VectorSet(0.0f, s, kPoints);
    return;
  }
  analyzer->GetFeedSpectrum(*channel, s, 0, display.GetDeharmonize());
}
