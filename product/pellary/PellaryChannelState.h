#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "product/pellary/PassFilterDesign.h"

// The processing memory of one channel of one processing instance: the pass filters' section
// memories, per band filter the memories of the sections it runs on this channel, and the
// channel's buffers. The band set sizes and resets it (its context operations); the block
// processing runs it.
struct PellaryChannelState {
  using SectionStates = YAlignedArray<YFilterSectionState, 0>;

  std::int32_t Channel = 0;
  YFilterSectionState HighPassStates[PassFilter::SectionCapacity] = {};
  YFilterSectionState LowPassStates[PassFilter::SectionCapacity] = {};
  // At the band filters' indexes.
  YArray<SectionStates, 0> FilterStates;
  YArray<YAlignedArray<float, 0>, 0> Buffers;
};
