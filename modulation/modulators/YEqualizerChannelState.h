#pragma once

#include "dsp/filters/StateVariableForm.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/containers/YArray.h"
#include "modulation/modulators/YEqualizerPass.h"

// The filter memories of one channel of an equalizer band set: one state-variable memory per band
// (room for four inside, powers of two above), as the bands' designs jump with automation, and the
// states of the high-pass and low-pass cascades.
struct YEqualizerChannelState {
  // Zeroes every memory.
  void Reset();

  YArray<YStateVariableState, 4> Bands;
  YFilterSectionState HighPass[YEqualizerPass::kMaximumSections] = {};
  YFilterSectionState LowPass[YEqualizerPass::kMaximumSections] = {};
};
