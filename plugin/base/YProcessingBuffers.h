#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/YArray.h"
#include "plugin/base/YModuleScratch.h"

// The scratch of the processing road, sized by the set-up for the prepared block length so that
// no block allocates: the dry copy of the inputs and its pointer array, the pointer arrays at the
// oversampled rate, the delayed dry signal of the bypass mix, the arrays of a block's slices, and
// the routed arrays and input copy of the channel modes.
//
// The three runs of samples hold nothing from one call to the next: each call writes what it
// reads first. A module's lie in a block it shares with the other modules of its container (its
// container's own stay apart), as a container runs its modules one after another, never two at
// once; a module's nested modules share their own container's block, not this one.
struct YProcessingBuffers {
  // A run of samples in the block the buffers took.
  class Samples {
   public:
    float* GetData() const { return data; }
    std::int32_t GetLength() const { return length; }

   private:
    friend struct YProcessingBuffers;
    float* data = nullptr;
    std::int32_t length = 0;
  };

  // Sizes everything for blocks of up to hostSamples at the factor, the runs of samples in
  // shared's block when the plug-in is a module of a container (shared is the container's slot),
  // in a block of their own otherwise. Allocates.
  void Prepare(std::int32_t inputBuses, std::int32_t outputBuses, std::int32_t stride, std::int32_t channels,
               std::int32_t hostSamples, std::int32_t factor, YModuleScratchSlot* shared);
  std::int32_t GetHostSamples() const { return hostSamples; }
  std::int32_t GetProcessingSamples() const { return processingSamples; }

  Samples dryCopy;
  YArray<float*, 0> dryInputs;
  YArray<float*, 0> oversampledInputs;
  YArray<float*, 0> oversampledOutputs;
  Samples delayed;
  YArray<float*, 0> sliceInputs;
  YArray<float*, 0> sliceOutputs;
  YArray<float*, 0> routedInputs;
  YArray<float*, 0> routedOutputs;
  Samples routedCopy;
  // The channel mode the routing of the block in progress applied (0: the arrays are the caller's).
  std::int32_t routedMode = 0;

 private:
  std::int32_t hostSamples = 0;
  std::int32_t processingSamples = 0;
  std::shared_ptr<YModuleScratch> samples;
};
