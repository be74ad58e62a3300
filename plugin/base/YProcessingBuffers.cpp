/*
 * Lays out three runs of samples one after another in a single scratch block and sizes the pointer
 * arrays used beside them.
 */
#include "plugin/base/YProcessingBuffers.h"

#include <algorithm>

namespace {

// Each run starts on a 64-byte boundary of the block, as a buffer of its own did.
constexpr std::int32_t kRunAlignment = 16;

// Rounds up to whole steps of 16 floats (64 bytes): 16 stays 16, 17 becomes 32.
std::int32_t Aligned(std::int32_t length) { return (length + kRunAlignment - 1) / kRunAlignment * kRunAlignment; }

}  // namespace

void YProcessingBuffers::Prepare(std::int32_t inputBuses, std::int32_t outputBuses, std::int32_t stride,
                                 std::int32_t channels, std::int32_t samplesPerBlock, std::int32_t factor,
                                 YModuleScratchSlot* shared) {
  const std::int32_t inputs = std::max(inputBuses, 0);
  const std::int32_t buses = std::max({inputs, outputBuses, 1});
  const std::int32_t slots = std::max(stride, 1);
  hostSamples = std::max(samplesPerBlock, 1);
  processingSamples = hostSamples * std::max(factor, 1);
  // The dry copy is sized at the host rate, the other two runs at the processing rate. With 2
  // inputs, 2 channels, 100 samples and factor 2, it takes 400 floats, the delayed run starts at
  // 400, the routed run at 608, and the block holds 1008.
  dryCopy.length = std::max(inputs * std::max(channels, 0) * hostSamples, 1);
  delayed.length = processingSamples;
  routedCopy.length = 2 * processingSamples;
  const std::int32_t delayedAt = Aligned(dryCopy.length);
  const std::int32_t routedAt = delayedAt + Aligned(delayed.length);
  const YModuleScratch::Size size{routedAt + routedCopy.length, 1, 0};
  samples = shared != nullptr ? shared->Take(size) : std::make_shared<YModuleScratch>(size);
  float* block = samples->FloatRow(0);
  dryCopy.data = block;
  delayed.data = block + delayedAt;
  routedCopy.data = block + routedAt;
  dryInputs.SetCount(buses * slots);
  oversampledInputs.SetCount(buses * slots);
  oversampledOutputs.SetCount(buses * slots);
  sliceInputs.SetCount(buses * slots);
  sliceOutputs.SetCount(buses * slots);
  routedInputs.SetCount(buses * slots);
  routedOutputs.SetCount(buses * slots);
}
