#pragma once

#include <cstdint>

#include "foundation/containers/AlignedFloats.h"
#include "foundation/containers/YArray.h"

// The scratch of the processing road, sized by the set-up for the prepared block length so that
// no block allocates: the dry copy of the inputs and its pointer array, the pointer arrays at the
// oversampled rate, the delayed dry signal of the bypass mix, the arrays of a block's slices, and
// the routed arrays and input copy of the channel modes.
struct YProcessingBuffers {
  // Sizes everything for blocks of up to hostSamples at the factor. Allocates.
  void Prepare(std::int32_t inputBuses, std::int32_t outputBuses, std::int32_t stride, std::int32_t channels,
               std::int32_t hostSamples, std::int32_t factor);
  std::int32_t GetHostSamples() const { return hostSamples; }
  std::int32_t GetProcessingSamples() const { return processingSamples; }

  AlignedFloats dryCopy;
  YArray<float*, 0> dryInputs;
  YArray<float*, 0> oversampledInputs;
  YArray<float*, 0> oversampledOutputs;
  AlignedFloats delayed;
  YArray<float*, 0> sliceInputs;
  YArray<float*, 0> sliceOutputs;
  YArray<float*, 0> routedInputs;
  YArray<float*, 0> routedOutputs;
  AlignedFloats routedCopy;
  // The channel mode the routing of the block in progress applied (0: the arrays are the caller's).
  std::int32_t routedMode = 0;

 private:
  std::int32_t hostSamples = 0;
  std::int32_t processingSamples = 0;
};
