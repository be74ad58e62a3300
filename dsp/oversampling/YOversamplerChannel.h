#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "dsp/fir/YFIRFilterState.h"
#include "dsp/primitives/AlignedFloats.h"

// One channel's share of the oversampler: the filter memory of both directions (the sections' of
// the normal mode, the convolver's of the high-quality mode) and the two buffers at the high rate. The processing reads the up buffer and writes or adds into the down
// buffer between YOversampler::Upsample and YOversampler::Downsample.
class YOversamplerChannel {
 public:
  static constexpr int kSectionCount = 10;

  YOversamplerChannel() = default;
  YOversamplerChannel(const YOversamplerChannel&) = delete;
  YOversamplerChannel& operator=(const YOversamplerChannel&) = delete;

  float* GetUp() { return up.GetData(); }
  float* GetDown() { return down.GetData(); }
  // High-rate samples the buffers hold (the sized block times the factor).
  int GetCapacity() const { return up.GetLength(); }

 private:
  friend class YOversampler;

  YFIRFilterState upFIR;
  YFIRFilterState downFIR;
  YFilterSectionState upStates[kSectionCount] = {};
  YFilterSectionState downStates[kSectionCount] = {};
  AlignedFloats up;
  AlignedFloats down;
};
