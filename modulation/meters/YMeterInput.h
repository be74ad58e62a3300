#pragma once

#include <cstdint>

// What a meter feed hands its data source: single channels or a multi-channel block. Called on the
// audio thread; an implementation never allocates or waits there.
class YMeterInput {
 public:
  virtual ~YMeterInput() = default;
  virtual void AddBlock(std::int32_t channel, const float* samples, std::int32_t count) = 0;
  virtual void AddChannels(const float* const* channels, std::int32_t count, std::int32_t channelCount) = 0;
};
