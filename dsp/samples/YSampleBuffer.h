#pragma once

#include <cstdint>
#include <memory>

#include "dsp/samples/YWaveChunks.h"
#include "foundation/containers/YArray.h"
#include "foundation/text/YString.h"

// The framework's in-memory audio: channels of 32-bit float samples of one length, with the sample
// rate, the bit depth of the file they came from and a name. A buffer owns its channel blocks, or
// is a view of arrays somebody else keeps alive (SetChannels, ShareFrom), or is empty.
//
// Every owned channel block is 32-byte aligned and holds length + 4 floats; the channel starts one
// float in, and the samples at -1, length, length + 1 and length + 2 are zero, so filters and
// interpolators may read one sample before and three after the used range. The samples themselves
// are not cleared. Filled and changed on one thread; several threads may read it while nobody
// writes.
class YSampleBuffer {
 public:
  // The longest channel: its block of length + 4 floats must be counted in 32 bits.
  static constexpr std::int32_t kMaxFrames = 2147483647 - 4;

  YSampleBuffer() = default;
  YSampleBuffer(const YSampleBuffer&) = delete;
  YSampleBuffer& operator=(const YSampleBuffer&) = delete;
  ~YSampleBuffer();

  // Frees owned blocks and drops the chunks; the rate, the bits, the float flag and the name stay.
  void Clear();
  // Nothing when the buffer already owns exactly this shape (the samples stay); otherwise new,
  // uncleared channels. The rate is not touched. "Out of memory." (code 0) when a block cannot be
  // had, the buffer then empty.
  void Allocate(std::int32_t channels, std::int32_t frames);
  // The block of one channel of an owning buffer whose pointer lists have room for it.
  void AllocateChannel(std::int32_t channel, std::int32_t frames);
  // Reallocates when the channels, the length or the rate differ; with clear, every sample is 0.
  void Prepare(std::int32_t channels, double sampleRate, std::int32_t frames, bool clear);
  // A view of the caller's arrays from offset on; rate, bits and name stay.
  void SetChannels(float* const* arrays, std::int32_t channels, std::int32_t frames, std::int32_t offset);
  // A view of other's storage from offset on, at most maxFrames long, with its rate and name.
  void ShareFrom(const YSampleBuffer& other, std::int32_t maxFrames, std::int32_t offset);
  // Forgets the storage without freeing it, after another buffer took it over.
  void DetachStorage();
  // Takes over source's storage, shape, rate, bits, float flag, scale and chunks, freeing its own;
  // the name stays. Source is left empty. The one way a finished load replaces a buffer's content.
  void TakeOver(YSampleBuffer& source);

  std::int32_t GetChannelCount() const { return channelCount; }
  std::int32_t GetLength() const { return length; }
  std::int32_t GetAllocatedFrames() const { return allocatedFrames; }
  float* GetChannel(std::int32_t channel) { return channels[channel]; }
  const float* GetChannel(std::int32_t channel) const { return channels[channel]; }
  bool OwnsStorage() const { return (flags & kStorageNotOwned) == 0; }

  double GetSampleRate() const { return sampleRate; }
  void SetSampleRate(double rate) { sampleRate = rate; }
  std::int32_t GetBitsPerSample() const { return bitsPerSample; }
  void SetBitsPerSample(std::int32_t bits) { bitsPerSample = bits; }
  bool IsFloatSource() const { return (flags & kFloatSource) != 0; }
  void SetFloatSource(bool isFloat);
  // The scale of a YAF file; informational.
  float GetScale() const { return scale; }
  void SetScale(float value) { scale = value; }
  const YString& GetName() const { return name; }
  void SetName(const YString& text) { name = text; }

  YWaveChunks* GetChunks() { return chunks.get(); }
  const YWaveChunks* GetChunks() const { return chunks.get(); }
  void SetChunks(std::unique_ptr<YWaveChunks> record) { chunks = std::move(record); }

 private:
  static constexpr std::uint8_t kStorageNotOwned = 1;
  static constexpr std::uint8_t kFloatSource = 2;

  void FreeBlocks();

  YArray<float*, 2> channels;
  // What is freed: the start of each channel's block.
  YArray<float*, 2> blocks;
  std::int32_t length = 0;
  double sampleRate = 48000.0;
  std::int32_t channelCount = 0;
  float scale = 0.0f;
  std::int32_t allocatedFrames = 0;
  std::unique_ptr<YWaveChunks> chunks;
  std::int32_t bitsPerSample = 32;
  std::uint8_t flags = kFloatSource;
  YString name;
};
