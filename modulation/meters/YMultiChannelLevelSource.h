#pragma once

#include <cstdint>
#include <memory>

#include "modulation/meters/YLevelSource.h"

// A level source that measures every channel: per analysis block each channel's peak becomes its
// level and the largest peak the overall level.
class YMultiChannelLevelSource : public YLevelSource {
 public:
  using YLevelSource::YLevelSource;

  void Setup(std::int32_t channels, double timeConstant) override;
  void Reset() override;
  void ClearHistory() override;
  void AlignHistory(std::int32_t position) override;

  // The largest held level of the channels.
  double HeldLevel() const override;
  // A channel outside the source reads 0.
  double ChannelLevel(std::int32_t channel) const override;
  double ChannelHeld(std::int32_t channel) const override;
  double ChannelMaximum(std::int32_t channel) const override;

  // The largest magnitude of the block, samples that are not a number counting as 0; the floor
  // value without samples, 0 for a count below 1.
  double BlockLevel(std::int32_t channel, const float* samples, std::int32_t count) const;
  // The channel's level squared becomes x², the overall maximum follows; returns x². Sources with
  // ballistics replace it.
  virtual double SetChannelLevel(std::int32_t channel, double x);

  const YLevelRecord* GetChannelRecord(std::int32_t channel) const;

 protected:
  void ProcessBlock(const float* const* channels, std::int32_t count, std::int32_t channelCount) override;
  YLevelRecord* ChannelRecord(std::int32_t channel);

 private:
  std::unique_ptr<YLevelRecord[]> records;
  std::int32_t recordCapacity = 0;
};
