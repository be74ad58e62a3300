/*
 * Manages the channel blocks behind an audio buffer, either allocated here with guard samples or
 * borrowed from elsewhere. One flag bit tells the two apart, and FreeBlocks releases memory only
 * while that bit is clear. Allocate, SetChannels and ShareFrom drop the old storage through Clear
 * before installing new pointers. TakeOver builds on the borrowing path: it first becomes a view
 * of the source, then claims the blocks, so samples change hands without being copied.
 */
#include "dsp/samples/YSampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/system/YException.h"

namespace {

// The guard samples around a channel: one before, three after.
constexpr std::int32_t kGuardBefore = 1;
constexpr std::int32_t kGuardSamples = 4;
constexpr std::align_val_t kBlockAlignment{32};

void FreeBlock(float* block) { ::operator delete[](block, kBlockAlignment); }

}  // namespace

YSampleBuffer::~YSampleBuffer() { Clear(); }

void YSampleBuffer::FreeBlocks() {
  if (!OwnsStorage()) return;
  for (std::int32_t i = 0; i < blocks.GetCount(); ++i) {
    if (blocks[i] != nullptr) FreeBlock(blocks[i]);
  }
}

void YSampleBuffer::Clear() {
  // Freeing must come first: DetachStorage empties the block list and resets the ownership flag
  // that FreeBlocks reads.
  FreeBlocks();
  DetachStorage();
  chunks.reset();
}

void YSampleBuffer::Allocate(std::int32_t channelTotal, std::int32_t frames) {
  if (OwnsStorage() && channelCount == channelTotal && length == frames && allocatedFrames == frames &&
      blocks.GetCount() == channelTotal) {
    return;
  }
  // Also resets the view flag, so the blocks made below count as owned.
  Clear();
  if (channelTotal <= 0) return;
  channels.SetCount(channelTotal);
  blocks.SetCount(channelTotal);
  channelCount = channelTotal;
  length = frames;
  try {
    for (std::int32_t channel = 0; channel < channelTotal; ++channel) AllocateChannel(channel, frames);
  } catch (...) {
    // A buffer never has channels without samples.
    Clear();
    throw;
  }
  allocatedFrames = length;
}

void YSampleBuffer::AllocateChannel(std::int32_t channel, std::int32_t frames) {
  float*& blockSlot = blocks[channel];
  float*& channelSlot = channels[channel];
  // Checked before the size is computed, so a negative count never turns into a huge unsigned one;
  // the channel's old block is still untouched when this throws.
  if (frames < 0 || frames > kMaxFrames) throw YException(YString("Out of memory."));
  const std::size_t count = static_cast<std::size_t>(frames) + kGuardSamples;
  auto* block = static_cast<float*>(::operator new[](count * sizeof(float), kBlockAlignment, std::nothrow));
  if (block == nullptr) throw YException(YString("Out of memory."));
  if (OwnsStorage() && blockSlot != nullptr) FreeBlock(blockSlot);
  blockSlot = block;
  channelSlot = block + kGuardBefore;
  // With 100 frames the block has 104 floats: the samples fill 1 to 100, and the zeros sit at 0,
  // 101, 102 and 103.
  block[0] = 0.0f;
  block[count - 3] = 0.0f;
  block[count - 2] = 0.0f;
  block[count - 1] = 0.0f;
}

void YSampleBuffer::Prepare(std::int32_t channelTotal, double rate, std::int32_t frames, bool clear) {
  // A changed rate alone also replaces the blocks, because Clear runs before Allocate could find
  // the shape unchanged.
  if (channelTotal != channelCount || frames != length || std::fabs(rate - sampleRate) >= 1e-10) {
    Clear();
    sampleRate = rate;
    Allocate(channelTotal, frames);
  }
  if (!clear) return;
  for (std::int32_t channel = 0; channel < channelCount; ++channel) {
    std::fill_n(channels[channel], length, 0.0f);
  }
}

void YSampleBuffer::SetChannels(float* const* arrays, std::int32_t channelTotal, std::int32_t frames,
                                std::int32_t offset) {
  Clear();
  channels.SetCount(channelTotal);
  blocks.SetCount(channelTotal);
  for (std::int32_t channel = 0; channel < channelTotal; ++channel) {
    blocks[channel] = arrays[channel];
    channels[channel] = arrays[channel] + offset;
  }
  channelCount = channelTotal;
  length = frames;
  allocatedFrames = frames;
  flags |= kStorageNotOwned;
}

void YSampleBuffer::ShareFrom(const YSampleBuffer& other, std::int32_t maxFrames, std::int32_t offset) {
  Clear();
  channels.SetCount(other.channelCount);
  blocks.SetCount(other.channelCount);
  for (std::int32_t channel = 0; channel < other.channelCount; ++channel) {
    channels[channel] = other.channels[channel] + offset;
    blocks[channel] = other.blocks[channel] + offset;
  }
  channelCount = other.channelCount;
  sampleRate = other.sampleRate;
  allocatedFrames = other.allocatedFrames;
  length = std::min(other.length, maxFrames);
  name = other.name;
  flags |= kStorageNotOwned;
}

void YSampleBuffer::DetachStorage() {
  channels.Clear();
  blocks.Clear();
  channelCount = 0;
  length = 0;
  allocatedFrames = 0;
  flags &= static_cast<std::uint8_t>(~kStorageNotOwned);
}

void YSampleBuffer::TakeOver(YSampleBuffer& source) {
  const YString ownName = name;
  // Read now, because DetachStorage resets the source's flag.
  const bool sourceOwns = source.OwnsStorage();
  ShareFrom(source, source.length, 0);
  // The source forgets the blocks before this buffer claims them, so they never have two owners;
  // if the source was a view, this buffer stays one too.
  source.DetachStorage();
  if (sourceOwns) flags &= static_cast<std::uint8_t>(~kStorageNotOwned);
  name = ownName;
  bitsPerSample = source.bitsPerSample;
  SetFloatSource(source.IsFloatSource());
  scale = source.scale;
  chunks = std::move(source.chunks);
}

void YSampleBuffer::SetFloatSource(bool isFloat) {
  flags = static_cast<std::uint8_t>(isFloat ? flags | kFloatSource : flags & ~kFloatSource);
}
