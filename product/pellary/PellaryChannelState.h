#pragma once

#include <cstdint>

#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "modulation/modulators/YLevelDetectorState.h"
#include "product/pellary/PassFilterDesign.h"

// The processing memory of one channel of one processing instance: the pass filters' section
// memories, per band filter the memories of the sections it runs on this channel and of its level
// detector. The band set sizes and resets it (its context operations) off the audio thread or in
// its design step; the block processing only runs it.
struct PellaryChannelState {
  using SectionStates = YAlignedArray<YFilterSectionState, 0>;

  // The detector path of one filter on this channel.
  struct DetectorState {
    YLevelDetectorState follower;
    YDelayLine delay;
    SectionStates cascade;
  };

  std::int32_t Channel = 0;
  YFilterSectionState HighPassStates[PassFilter::SectionCapacity] = {};
  YFilterSectionState LowPassStates[PassFilter::SectionCapacity] = {};
  // At the band filters' indexes.
  YArray<SectionStates, 0> FilterStates;
  YOwnedPointerArray<DetectorState> DetectorStates;
  // The side-chain sections of the filter being run; every filter starts them again.
  YFilterSectionState SideChainHighPassState;
  YFilterSectionState SideChainLowPassState;
  // The listen filter's sections.
  SectionStates ListenStates;
  // The soft saturation's anti-aliasing memory on this channel.
  YSaturatorState SaturationState;
  YArray<YAlignedArray<float, 0>, 0> Buffers;
};
