#include "plugin/base/YProcessingBuffers.h"

#include <algorithm>

void YProcessingBuffers::Prepare(std::int32_t inputBuses, std::int32_t outputBuses, std::int32_t stride,
                                 std::int32_t channels, std::int32_t samples, std::int32_t factor) {
  const std::int32_t inputs = std::max(inputBuses, 0);
  const std::int32_t buses = std::max({inputs, outputBuses, 1});
  const std::int32_t slots = std::max(stride, 1);
  hostSamples = std::max(samples, 1);
  processingSamples = hostSamples * std::max(factor, 1);
  dryCopy.SetLength(std::max(inputs * std::max(channels, 0) * hostSamples, 1));
  dryInputs.SetCount(buses * slots);
  oversampledInputs.SetCount(buses * slots);
  oversampledOutputs.SetCount(buses * slots);
  delayed.SetLength(processingSamples);
  sliceInputs.SetCount(buses * slots);
  sliceOutputs.SetCount(buses * slots);
  routedInputs.SetCount(buses * slots);
  routedOutputs.SetCount(buses * slots);
  routedCopy.SetLength(2 * processingSamples);
}
