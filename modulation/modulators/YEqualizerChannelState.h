#pragma once

#include "dsp/filters/YFilterSection.h"
#include "foundation/containers/YArray.h"
#include "modulation/modulators/YEqualizerPass.h"

// The filter memories of one channel of an equalizer band set: one section state per band (room for
// four inside, powers of two above) and the states of the high-pass and low-pass cascades.
struct YEqualizerChannelState {
  // Zeroes every memory.
  void Reset();

  YArray<YFilterSectionState, 4> Bands;
  YFilterSectionState HighPass[YEqualizerPass::kMaximumSections] = {};
  YFilterSectionState LowPass[YEqualizerPass::kMaximumSections] = {};
};
