/*
 * Keeps a ring of display values for each channel. SetInput only stores the latest power; Push
 * smooths it, takes the square root and writes one entry, so the history advances with the pushes
 * and not with the blocks. Setup or Resize must come before the first Push, which needs rings that
 * are not empty.
 */
#include "modulation/meters/YHistorySourceBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/RelaxedAccess.h"

void YHistorySourceBase::Setup(std::int32_t, double rate) {
  // A rate that is not positive would make the smoothing grow without bound.
  const double b = rate > 0.0 && std::fabs(0.1 * rate) >= 1e-10 ? std::exp(-10.0 / rate) : 0.0;
  // The weights add up to 1, so a steady input is reached without gain. At a rate of 50, b is
  // exp(−0.2), about 0.82: each push covers 18% of the remaining distance, and the ring gets 100
  // entries.
  inputWeight = 1.0 - b;
  keepWeight = b;
  const double entries = std::isfinite(rate) ? std::rint(2.0 * rate) : 1.0;
  length = static_cast<std::int32_t>(std::clamp(entries, 1.0, 1048576.0));
  // Emptied first so that Resize refills each ring with StartValue even when the length stays the
  // same.
  for (Channel& channel : channels) channel.Ring.clear();
  Resize(length);
}

void YHistorySourceBase::Reset() {
  for (Channel& channel : channels) {
    channel.Current = StartValue;
    RelaxedStore(channel.Input, 0.0);
  }
}

void YHistorySourceBase::Clear() {
  for (Channel& channel : channels) {
    std::fill(channel.Ring.begin(), channel.Ring.end(), static_cast<float>(StartValue));
    channel.Position = 0;
  }
}

void YHistorySourceBase::Push() {
  for (Channel& channel : channels) {
    channel.Current = inputWeight * RelaxedLoad(channel.Input) + keepWeight * channel.Current;
    channel.Ring[channel.Position] = Map(std::sqrt(std::fmax(channel.Current, 0.0)));
    channel.Position = (channel.Position + 1) % static_cast<std::int32_t>(channel.Ring.size());
  }
}

void YHistorySourceBase::Resize(std::int32_t newLength) {
  length = std::max(newLength, 1);
  for (Channel& channel : channels) ResizeRing(channel, length);
}

void YHistorySourceBase::ResizeRing(Channel& channel, std::int32_t newLength) const {
  const std::int32_t old = static_cast<std::int32_t>(channel.Ring.size());
  if (old == newLength) return;
  // Growing drops the history and starts afresh.
  if (newLength > old) {
    channel.Ring.assign(newLength, static_cast<float>(StartValue));
    channel.Position = 0;
    return;
  }
  // The newest entry is the one before the write position; keep the last newLength of them.
  std::vector<float> kept(newLength);
  for (std::int32_t k = 0; k < newLength; ++k) {
    // Adding 2 * old keeps the dividend positive. With old = 5, Position = 2 and newLength = 3
    // this reads entries 4, 0 and 1, oldest first.
    kept[k] = channel.Ring[(channel.Position - newLength + k + 2 * old) % old];
  }
  channel.Ring = std::move(kept);
  // Entry 0 is now the oldest, so the next push overwrites it.
  channel.Position = 0;
}

void YHistorySourceBase::SetInput(std::int32_t channel, double power) {
  if (channel >= 0 && channel < GetChannelCount()) RelaxedStore(channels[channel].Input, power);
}

double YHistorySourceBase::GetInput(std::int32_t channel) const {
  return channel >= 0 && channel < GetChannelCount() ? RelaxedLoad(channels[channel].Input) : 0.0;
}
