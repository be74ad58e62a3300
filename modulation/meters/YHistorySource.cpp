/*
 * Reduces each block to its smallest and largest magnitude and stores their squares as inputs,
 * which the base class smooths and turns back into magnitudes on each push.
 */
#include "modulation/meters/YHistorySource.h"

#include <algorithm>
#include <cmath>

#include "platform/vector/PlatformVectorAnalysis.h"

void YHistorySource::AddChannels(const float* const* channelData, std::int32_t count, std::int32_t channelCount) {
  float minimum = 0.0f;
  float maximum = 0.0f;
  bool any = false;
  for (std::int32_t c = 0; c < channelCount && count > 0; ++c) {
    float low = 0.0f;
    float high = 0.0f;
    platform::VectorMinMax(channelData[c], count, &low, &high);
    // The first channel replaces the zero start values, which would otherwise pull the minimum of
    // an all-positive block down to 0.
    minimum = any ? std::min(minimum, low) : low;
    maximum = any ? std::max(maximum, high) : high;
    any = true;
  }
  // Samples from −0.5 to −0.2 give 0.2 and 0.5; samples from −0.5 to 0.3 cross zero and give 0 and
  // 0.5.
  double smallest = 0.0;
  if (minimum >= 0.0f) {
    smallest = minimum;
  } else if (maximum < 0.0f) {
    smallest = -maximum;
  }
  const double largest = maximum >= 0.0f && maximum > -minimum ? maximum : -minimum;
  // A sample that is not a number says nothing about the block's magnitudes.
  if (!std::isfinite(smallest) || !std::isfinite(largest)) return;
  SetInput(0, smallest * smallest);
  SetInput(1, largest * largest);
}

void YHistorySource::AddBlock(std::int32_t, const float* samples, std::int32_t count) {
  AddChannels(&samples, count, 1);
}
