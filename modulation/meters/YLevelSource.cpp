/*
 * Cuts the incoming samples into analysis blocks, hands each to the virtual ProcessBlock and adds
 * one history entry per finished block. SetChannelInput gathers the channels one by one and ends
 * in Process, which carries an unfinished block from call to call in the accumulation buffers and
 * fillPosition. Setup discards the history, so entries are written again only after
 * SetHistoryLength has given the ring a length. ProcessBlock is expected to report through
 * SetLevel, whose result PushHistory reads back.
 */
#include "modulation/meters/YLevelSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/text/ValueTexts.h"
#include "foundation/threads/YLockable.h"
#include "modulation/meters/YLevelSourceOwner.h"

YLevelSource::YLevelSource(YLevelSourceOwner& sourceOwner, float floorValue) : owner(sourceOwner), floor(floorValue) {}

YLevelSource::~YLevelSource() = default;

double YLevelSource::DecayFor(double timeConstant) {
  // The negated comparison sends NaN to the zero path too. A time constant of 2560 gives exp(−10 /
  // 2560), about 0.9961.
  if (!(timeConstant > 0.0) || std::fabs(0.1 * timeConstant) < 1e-10) return 0.0;
  return std::exp(-10.0 / timeConstant);
}

std::int32_t YLevelSource::HoldLengthFor(double timeConstant) {
  if (!(timeConstant > 0.0)) return 0;
  // The cap comes before the cast because converting an out-of-range double to an integer is
  // undefined. A time constant of 128 gives 256.
  return static_cast<std::int32_t>(std::min(2.0 * timeConstant, 2147483647.0));
}

void YLevelSource::Setup(std::int32_t channels, double newTimeConstant) {
  channelCount = std::max(channels, 0);
  timeConstant = newTimeConstant > 0.0 ? newTimeConstant : 0.0;
  overall.SetBallistics(DecayFor(timeConstant), HoldLengthFor(timeConstant));
  overall.DiscardHistory();
  // Process reads this copy of the length, so zero keeps it on the history-free path until a
  // positive length is published.
  RelaxedStore(historyLength, 0);
  RelaxedStore(fillPosition, 0);
  // The buffers only grow; a later setup with fewer channels keeps the larger arrays and uses
  // their first entries.
  if (channelCount > bufferCount) {
    const std::int32_t capacity = channelCount <= 2 ? channelCount : NextPowerOfTwo(channelCount);
    auto grown = std::make_unique<ChannelBuffers[]>(capacity);
    for (std::int32_t i = 0; i < bufferCount; ++i) {
      grown[i].input.Swap(buffers[i].input);
      grown[i].accumulation.Swap(buffers[i].accumulation);
    }
    buffers = std::move(grown);
    inputPointers = std::make_unique<const float*[]>(capacity);
    blockPointers = std::make_unique<const float*[]>(capacity);
    bufferCount = capacity;
    // The new entries have no storage yet. Applying the remembered capacities again sizes them, so
    // Setup and Reserve may come in either order; it also zeroes the buffers that were swapped
    // over.
    Reserve(inputCapacity, analysisCapacity);
  }
}

void YLevelSource::Reserve(std::int32_t maximumInput, std::int32_t maximumAnalysis) {
  inputCapacity = std::max(maximumInput, 0);
  analysisCapacity = std::max(maximumAnalysis, 0);
  for (std::int32_t i = 0; i < bufferCount; ++i) {
    for (auto [buffer, length] : {std::pair{&buffers[i].input, inputCapacity}, std::pair{&buffers[i].accumulation, analysisCapacity}}) {
      buffer->SetLength(length);
      if (length > 0) std::fill(buffer->GetData(), buffer->GetData() + length, 0.0f);
    }
  }
}

void YLevelSource::Reset() { overall.ResetLevels(floor); }

void YLevelSource::ClearHistory() { overall.ClearHistory(floor); }

void YLevelSource::AlignHistory(std::int32_t position) {
  RelaxedStore(fillPosition, 0);
  overall.AlignHistory(position);
  // Aligning can empty the ring, so the length that Process checks is published again.
  RelaxedStore(historyLength, overall.GetHistoryLength());
}

void YLevelSource::SetHistoryLength(std::int32_t length) {
  overall.History.SetLength(length, owner.HistoryScrolls(), floor);
  RelaxedStore(historyLength, overall.GetHistoryLength());
}

void YLevelSource::SetChannelInput(std::int32_t channel, const float* samples, std::int32_t count) {
  if (channel < 0 || channel >= channelCount) return;
  count = std::clamp(count, 0, inputCapacity);
  ChannelBuffers& buffer = buffers[channel];
  // A pointer that stays null marks the channel as silent for this round.
  buffer.inputPointer = nullptr;
  if (samples != nullptr && count > 0) {
    std::memcpy(buffer.input.GetData(), samples, sizeof(float) * static_cast<std::size_t>(count));
    buffer.inputPointer = buffer.input.GetData();
  }
  // The other channels need their calls before this one, and with the same count, since the count
  // of the last call is applied to all of them.
  if (channel != channelCount - 1) return;
  for (std::int32_t i = 0; i < channelCount; ++i) blockPointers[i] = buffers[i].inputPointer;
  Process(blockPointers.get(), count, channelCount);
}

void YLevelSource::Process(const float* const* channels, std::int32_t count, std::int32_t givenChannels) {
  if (count <= 0 || channelCount == 0) return;
  givenChannels = channels == nullptr ? 0 : std::clamp(givenChannels, 0, channelCount);
  // The pointers are copied before any measuring because SetChannelInput passes blockPointers
  // itself, which the loop below refills. The copy can also be advanced without changing the
  // caller's array.
  for (std::int32_t i = 0; i < channelCount; ++i) inputPointers[i] = i < givenChannels ? channels[i] : nullptr;

  const std::int32_t length = owner.GetAnalysisBlockLength();
  if (RelaxedLoad(historyLength) < 1 || length < 1 || length > analysisCapacity) {
    ProcessBlock(inputPointers.get(), count, channelCount);
    return;
  }
  // A partial block of another length is not finished.
  std::int32_t fill = RelaxedLoad(fillPosition);
  if (length != seenBlockLength || fill < 0 || fill >= length) fill = 0;
  seenBlockLength = length;

  // With a block length of 256, a fill of 100 and 500 new samples, the parts are 156, which
  // completes the stored block, 256, which is measured in place without copying, and 88, which
  // stay stored as the next fill.
  for (std::int32_t consumed = 0; consumed < count;) {
    const std::int32_t part = std::max(1, std::min(count - consumed, length - fill));
    const bool whole = part == length;
    if (!whole) {
      for (std::int32_t i = 0; i < channelCount; ++i) {
        float* target = buffers[i].accumulation.GetData() + fill;
        if (inputPointers[i] != nullptr) {
          std::memcpy(target, inputPointers[i], sizeof(float) * static_cast<std::size_t>(part));
        } else {
          std::fill(target, target + part, floor);
        }
      }
    }
    fill += part;
    if (fill >= length) {
      if (whole) {
        ProcessBlock(inputPointers.get(), length, channelCount);
      } else {
        for (std::int32_t i = 0; i < channelCount; ++i) blockPointers[i] = buffers[i].accumulation.GetData();
        ProcessBlock(blockPointers.get(), length, channelCount);
      }
      // The block has been measured by now, so a busy lock costs one history entry but not the
      // level.
      if (TryLockHistory()) {
        PushHistory();
        UnlockHistory();
      }
      fill = 0;
    }
    for (std::int32_t i = 0; i < channelCount; ++i) {
      if (inputPointers[i] != nullptr) inputPointers[i] += part;
    }
    consumed += part;
  }
  RelaxedStore(fillPosition, fill);
}

YString YLevelSource::FormatValue(double value, bool withUnit) {
  return withUnit ? GainToDecibelText(value) : GainToDecibelNumber(value);
}

double YLevelSource::Level() const { return std::sqrt(overall.GetLevelSquared()); }

bool YLevelSource::CopyHistory(std::vector<float>& out, std::int32_t& writePosition) {
  if (!TryLockHistory()) return false;
  const std::int32_t length = overall.GetHistoryLength();
  out.assign(overall.History.GetData(), overall.History.GetData() + length);
  // Read under the same lock as the entries so that the two match; the owner is told after
  // unlocking, which keeps the lock short.
  const std::int32_t position = overall.GetWritePosition();
  UnlockHistory();
  if (owner.HistoryScrolls()) {
    owner.SetScrollPosition(position);
    writePosition = 0;
  } else {
    writePosition = position;
  }
  return true;
}

// The level is kept as a power but the maximum is not squared: an x of 0.5 stores 0.25 and raises
// the maximum to at least 0.5.
double YLevelSource::SetLevel(double x) {
  const double squared = x * x;
  overall.SetLevelSquared(squared);
  overall.RaiseMaximum(x);
  return squared;
}

// The curve is applied on writing, so entries already in the ring keep the values of the curve
// they were written with.
void YLevelSource::PushHistory() { overall.PushHistory(static_cast<float>(HistoryCurve(Level()))); }

// Without a lock the ring counts as acquired, and UnlockHistory then does nothing.
bool YLevelSource::TryLockHistory() { return HistoryLock == nullptr || HistoryLock->Lock(false, true); }

void YLevelSource::UnlockHistory() {
  if (HistoryLock != nullptr) HistoryLock->Unlock(true);
}
