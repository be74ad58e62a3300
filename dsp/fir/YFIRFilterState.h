#pragma once

#include "dsp/fir/YFloatFifo.h"
#include "dsp/primitives/AlignedFloats.h"

// What one channel and direction keeps between YFIRFilter::Process calls: the samples waiting for
// a full block, the filtered samples not yet handed out and the tail of the last block's
// convolution. A state starts primed: its first Process call puts the convolver's block delay in
// front of the stream.
class YFIRFilterState {
 public:
  YFIRFilterState() = default;
  YFIRFilterState(const YFIRFilterState&) = delete;
  YFIRFilterState& operator=(const YFIRFilterState&) = delete;

  // Forgets the stream: the FIFOs empty, the tail silent, the next call primes again.
  void Reset();

  YFloatFifo input;
  YFloatFifo output;
  AlignedFloats overlap;
  bool first = true;
};
