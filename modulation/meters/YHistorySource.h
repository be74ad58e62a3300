#pragma once

#include "modulation/meters/YHistorySourceBase.h"

// The history of a mode's signal as two curves: the smallest and the largest magnitude of each
// block the feed hands it.
class YHistorySource : public YHistorySourceBase {
 public:
  YHistorySource() { channels.resize(2); }

  // Both values from the minimum and the maximum over all channels of the block: the smallest
  // magnitude (0 when the block crosses zero) and the largest one, each squared. A block without
  // samples gives 0 and 0.
  void AddChannels(const float* const* channelData, std::int32_t count, std::int32_t channelCount) override;
  void AddBlock(std::int32_t channel, const float* samples, std::int32_t count) override;
};
