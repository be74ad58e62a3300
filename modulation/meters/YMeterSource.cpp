/*
 * Reduces audio blocks to a per-channel maximum, decaying level and held value. AddChannels hands
 * each channel to AddBlock, which passes the block's peak to AddValue, where the three values are
 * updated together. Calls with a channel outside 0 to 7 change nothing and read 0.
 */
#include "modulation/meters/YMeterSource.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/RelaxedAccess.h"
#include "platform/vector/PlatformVectorAnalysis.h"

void YMeterSource::AddValue(std::int32_t channel, double x, std::int32_t count) {
  if (!IsChannel(channel) || std::isnan(x)) return;
  Channel& c = channels[channel];
  RelaxedStore(c.Maximum, std::max(RelaxedLoad(c.Maximum), x));
  // The level is a power, so x² competes with it. One pow applies the per-sample factor count
  // times: after 256 samples a level of 0.5 has fallen to about 0.18.
  const double decayed = std::pow(c.Decay, std::max(count, 0)) * RelaxedLoad(c.Level);
  RelaxedStore(c.Level, std::max(x * x, decayed));
  c.HoldCounter += std::max(count, 0);
  // The counter already includes this block: with a length of 1000 and blocks of 400, the third
  // block replaces the held value even if it is smaller.
  if (x > RelaxedLoad(c.Held) || c.HoldCounter >= RelaxedLoad(c.HoldLength)) {
    RelaxedStore(c.Held, x);
    c.HoldCounter = 0;
  }
}

void YMeterSource::AddBlock(std::int32_t channel, const float* samples, std::int32_t count) {
  if (count <= 0) return;
  float peak = 0.0f;
  platform::VectorMaxAbs(samples, count, &peak);
  AddValue(channel, peak, count);
}

void YMeterSource::AddChannels(const float* const* channelData, std::int32_t count, std::int32_t channelCount) {
  for (std::int32_t c = 0; c < std::min(channelCount, kChannels); ++c) AddBlock(c, channelData[c], count);
}

double YMeterSource::GetMaximum(std::int32_t channel) const {
  return IsChannel(channel) ? RelaxedLoad(channels[channel].Maximum) : 0.0;
}

double YMeterSource::GetLevel(std::int32_t channel) const {
  return IsChannel(channel) ? RelaxedLoad(channels[channel].Level) : 0.0;
}

double YMeterSource::GetHeld(std::int32_t channel) const {
  return IsChannel(channel) ? RelaxedLoad(channels[channel].Held) : 0.0;
}

void YMeterSource::ResetMaximum(std::int32_t channel) {
  if (IsChannel(channel)) RelaxedStore(channels[channel].Maximum, 0.0);
}

void YMeterSource::SetHoldLength(std::int32_t channel, std::int32_t samples) {
  if (IsChannel(channel)) RelaxedStore(channels[channel].HoldLength, std::max(samples, 0));
}
