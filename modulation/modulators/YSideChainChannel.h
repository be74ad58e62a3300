#pragma once

#include <memory>

#include "dsp/filters/YFilterSection.h"
#include "modulation/modulators/YEqualizerChannelState.h"

// The filter memories of one side-chain input channel.
struct YSideChainChannel {
  YFilterSectionState LowPass;
  YFilterSectionState HighPass;
  std::unique_ptr<YEqualizerChannelState> Equalizer;  // made at reset, or on first use
  YFilterSectionState Weighting[4] = {};
  YFilterSectionState Loudness[2] = {};
  YFilterSectionState AllPassA[4] = {};
  YFilterSectionState AllPassB[4] = {};
};
