/*
 * Keeps one level record per channel beside the overall values of the base class. Setup, Reset,
 * ClearHistory and AlignHistory run the base's step first and then the same step on the records.
 * ProcessBlock gets each channel's peak from BlockLevel, gives it to SetChannelLevel and passes
 * the largest to SetLevel. Setup alone allocates records, and the loops rely on there being at
 * least GetChannelCount of them.
 */
#include "modulation/meters/YMultiChannelLevelSource.h"

#include <algorithm>
#include <cmath>

void YMultiChannelLevelSource::Setup(std::int32_t channels, double timeConstant) {
  YLevelSource::Setup(channels, timeConstant);
  const std::int32_t count = GetChannelCount();
  // The array only grows: 5 channels take 8 records, and a later Setup with 3 keeps all 8. Growing
  // replaces the array, so the old records' contents are lost.
  if (count > recordCapacity) {
    recordCapacity = count <= 2 ? 2 : NextPowerOfTwo(count);
    records = std::make_unique<YLevelRecord[]>(recordCapacity);
  }
  // Records past the channel count stay allocated for a later, larger Setup, so their old levels
  // are cleared here.
  for (std::int32_t i = count; i < recordCapacity; ++i) records[i].ResetLevels(0.0);
  for (std::int32_t i = 0; i < recordCapacity; ++i) {
    records[i].SetBallistics(DecayFor(GetTimeConstant()), HoldLengthFor(GetTimeConstant()));
    records[i].DiscardHistory();
  }
}

void YMultiChannelLevelSource::Reset() {
  YLevelSource::Reset();
  for (std::int32_t i = 0; i < GetChannelCount(); ++i) records[i].ResetLevels(GetFloor());
}

void YMultiChannelLevelSource::ClearHistory() {
  YLevelSource::ClearHistory();
  for (std::int32_t i = 0; i < GetChannelCount(); ++i) records[i].ClearHistory(GetFloor());
}

void YMultiChannelLevelSource::AlignHistory(std::int32_t position) {
  YLevelSource::AlignHistory(position);
  for (std::int32_t i = 0; i < GetChannelCount(); ++i) records[i].AlignHistory(position);
}

double YMultiChannelLevelSource::HeldLevel() const {
  double held = 0.0;
  for (std::int32_t i = 0; i < GetChannelCount(); ++i) held = std::max(held, records[i].GetHeld());
  return held;
}

const YLevelRecord* YMultiChannelLevelSource::GetChannelRecord(std::int32_t channel) const {
  return channel >= 0 && channel < GetChannelCount() ? &records[channel] : nullptr;
}

YLevelRecord* YMultiChannelLevelSource::ChannelRecord(std::int32_t channel) {
  return channel >= 0 && channel < GetChannelCount() ? &records[channel] : nullptr;
}

double YMultiChannelLevelSource::ChannelLevel(std::int32_t channel) const {
  const YLevelRecord* record = GetChannelRecord(channel);
  // The record stores the square, so a level set from 0.5 is kept as 0.25 and read back as 0.5.
  return record != nullptr ? std::sqrt(record->GetLevelSquared()) : 0.0;
}

double YMultiChannelLevelSource::ChannelHeld(std::int32_t channel) const {
  const YLevelRecord* record = GetChannelRecord(channel);
  return record != nullptr ? record->GetHeld() : 0.0;
}

double YMultiChannelLevelSource::ChannelMaximum(std::int32_t channel) const {
  const YLevelRecord* record = GetChannelRecord(channel);
  return record != nullptr ? record->GetMaximum() : 0.0;
}

double YMultiChannelLevelSource::BlockLevel(std::int32_t, const float* samples, std::int32_t count) const {
  if (count < 1) return 0.0;
  if (samples == nullptr) return GetFloor();
  float peak = 0.0f;
  // A NaN compares false and is passed over.
  for (std::int32_t i = 0; i < count; ++i) {
    const float magnitude = std::fabs(samples[i]);
    if (magnitude > peak) peak = magnitude;
  }
  return peak;
}

double YMultiChannelLevelSource::SetChannelLevel(std::int32_t channel, double x) {
  const double squared = x * x;
  // A channel without a record is skipped here, but its x still raises the overall maximum.
  if (YLevelRecord* record = ChannelRecord(channel)) record->SetLevelSquared(squared);
  overall.RaiseMaximum(x);
  return squared;
}

void YMultiChannelLevelSource::ProcessBlock(const float* const* channels, std::int32_t count, std::int32_t channelCount) {
  double largest = 0.0;
  for (std::int32_t i = 0; i < channelCount; ++i) {
    const double x = BlockLevel(i, channels[i], count);
    SetChannelLevel(i, x);
    largest = std::max(largest, x);
  }
  // The overall level takes the largest x itself, not the square SetChannelLevel returns: peaks of
  // 0.2, 0.7 and 0.5 give 0.7.
  SetLevel(largest);
}
